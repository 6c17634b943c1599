#pragma once
// The settings window opened on its fee tabs: the distribution ticks and extra fee heads.

#include "SchoolInfoWindowFixture.h"

#include <QTreeWidget>

namespace settings_test {

inline constexpr int kFeeHeadsTab = 4;
inline constexpr int kFeeCodesTab = 5;

class FeeWindowTest : public SchoolInfoWindowTest {
protected:
    frmSchoolInfo* open(int tab = kFeeHeadsTab) { return SchoolInfoWindowTest::open(tab); }
    // The ids of the ticked heads of the distribution list.
    QStringList ticked() {
        QStringList ids;
        auto* list = child<QTreeWidget>("lstFeeDistro");
        for (int n = 0; n < list->topLevelItemCount(); ++n)
            if (list->topLevelItem(n)->checkState(0) == Qt::Checked) ids << list->topLevelItem(n)->text(0);
        return ids;
    }
    void setTicks(const QStringList& ids) {
        auto* list = child<QTreeWidget>("lstFeeDistro");
        for (int n = 0; n < list->topLevelItemCount(); ++n)
            list->topLevelItem(n)->setCheckState(0, ids.contains(list->topLevelItem(n)->text(0)) ? Qt::Checked
                                                                                                : Qt::Unchecked);
    }
    // Heads 25 .. last, named "Extra <id>", so the table holds last heads.
    void addHeadsUpTo(int last) {
        for (int id = 25; id <= last; ++id)
            db().exec(QStringLiteral("INSERT INTO heads (id, Head, Note, fee) VALUES (?, ?, '', ?)"),
                      {id, QStringLiteral("Extra %1").arg(id), id * 10});
    }
    QVariant fee(int id) { return scalar(QStringLiteral("SELECT fee FROM heads WHERE id=?"), {id}); }
};

}  // namespace settings_test
