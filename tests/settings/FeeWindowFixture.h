#pragma once
// The settings window opened on a test college, for the fee tabs: finding controls by name,
// pressing grid cells, waiting for the window to go.

#include "SettingsFixture.h"

#include "settings/frmSchoolInfo.h"
#include "shell/UserSettings.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace settings_test {

inline constexpr int kFeeHeadsTab = 4;
inline constexpr int kFeeCodesTab = 5;

class FeeWindowTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM Info"));
        db().exec(QStringLiteral("INSERT INTO Info (D1, D2, D3, D4, AC, ph, bk) VALUES "
                                 "('2012-06-01', '2012-09-30', '2012-10-15', '2013-03-15', '2012-13', 'Photo', 'Backup')"));
        settings::setText(QStringLiteral("ACYEAR"), QStringLiteral("2012-13"));
    }
    void TearDown() override {
        if (window_) delete window_;
    }

    frmSchoolInfo* open(int tab = kFeeHeadsTab) {
        window_ = frmSchoolInfo::showWindow(app_);
        child<QTabWidget>("SSTab1")->setCurrentIndex(tab);
        return window_;
    }
    template <typename T>
    T* child(const char* name) {
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // A mouse press on a cell of a grid, as the user gives it.
    void pressCell(QTableWidget* grid, int row, int column) {
        const QModelIndex index = grid->model()->index(row, column);
        grid->scrollTo(index);
        QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(index).center());
    }
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window_.isNull();
    }
    static QString cell(const QTableWidget* grid, int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text() : QString();
    }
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

    QPointer<frmSchoolInfo> window_;
};

}  // namespace settings_test
