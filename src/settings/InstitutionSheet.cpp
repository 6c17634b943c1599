/*
 * Reads the institution row (ID 1) of MSSysInfo, turns its columns into display texts and writes
 * them as the one row of tmprp3, then has the report shown. SheetSource wraps the open record set
 * and the cipher key, so each field number can be read as plain text, deciphered text or a date.
 * FillInstitutionSheet collects (tmprp3 position, text) pairs and builds a single parameterised
 * INSERT from them inside a transaction. ShowInstitutionSheet calls it and opens the report only
 * when a row was written.
 */
#include "settings/InstitutionSheet.h"

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "reports/ReportLaunchers.h"
#include "common/AppState.h"
#include "common/CryptText.h"

#include <QStringList>
#include <QVariant>

namespace schoolinfo {

namespace {

// MSSysInfo is read by position: position k (1 to 41) is the column F followed by k - 1.
int position(int fieldNumber) { return fieldNumber + 1; }

// Keeps a reference to the record set, so it is used only while the RecordSet in
// FillInstitutionSheet is still open.
class SheetSource {
public:
    SheetSource(const db::RecordSet& rs, const QString& key) : rs_(rs), key_(key) {}

    bool isNull(int f) const { return rs_.field(position(f)).isNull(); }
    QString plain(int f) const { return db::FieldText(rs_, position(f), QString()); }
    // An enciphered column; an empty one, or one that does not decipher, reads as empty.
    QString deciphered(int f) const {
        const QVariant v = rs_.field(position(f));
        if (v.isNull()) return QString();
        const QByteArray bytes =
            v.typeId() == QMetaType::QByteArray ? v.toByteArray() : TextToUnitBytes(v.toString());
        if (bytes.isEmpty()) return QString();
        // A failed decipher returns an empty optional, which reads as the empty text instead of
        // raising an error.
        return DecipherBytes(bytes, key_).value_or(QString());
    }
    QString date(int f) const {
        const QString text = plain(f);
        // Only the first ten characters are parsed, so anything after the date part is ignored;
        // text that does not parse is shown as it is.
        const QDate d = vb::ParseDate(text.left(10));
        return d.isValid() ? vb::FormatDate(d, u"dd-MMM-yyyy") : text;
    }

private:
    const db::RecordSet& rs_;
    QString key_;
};

}  // namespace

bool FillInstitutionSheet(AppState& app) {
    db::Database& cn = app.db();
    db::RecordSet rs;
    rs.open(cn, QStringLiteral("SELECT * FROM MSSysInfo WHERE ID=1"));
    if (!rs.hasCurrent()) return false;
    const SheetSource src(rs, app.gCipherKey);

    // position in tmprp3 -> value; positions left out stay Null.
    QVector<QPair<int, QString>> values;
    // Some sheet positions join two fields; for example, position 11 is field 9, ", ", then field
    // 8. The separator appears even when a part is empty.
    values << qMakePair(3, src.deciphered(0)) << qMakePair(4, src.date(1)) << qMakePair(5, src.deciphered(2))
           << qMakePair(6, src.deciphered(3)) << qMakePair(7, src.plain(4)) << qMakePair(8, src.deciphered(5))
           << qMakePair(9, src.deciphered(6)) << qMakePair(10, src.plain(7))
           << qMakePair(11, src.deciphered(9) + QStringLiteral(", ") + src.deciphered(8))
           << qMakePair(12, src.deciphered(10) + QStringLiteral(", ") + src.plain(13))
           << qMakePair(13, src.deciphered(11) + QStringLiteral(", ") + src.plain(12))
           << qMakePair(14, src.plain(14) + QStringLiteral(" - ") + src.plain(15))
           << qMakePair(15, src.plain(19) + QStringLiteral("/ ") + src.plain(20));
    // Fields 16 to 20 keep their own positions, and fields 23 to 40 move down by two, so field 40
    // lands at position 38. Null fields are skipped, which leaves that tmprp3 column Null instead
    // of empty.
    for (int f = 16; f <= 20; ++f)
        if (!src.isNull(f)) values << qMakePair(f, src.plain(f));
    for (int f = 23; f <= 40; ++f)
        if (!src.isNull(f)) values << qMakePair(f - 2, src.plain(f));

    const QStringList columns = cn.tableColumns(QStringLiteral("tmprp3"));
    // Position 38 is the highest used, so columns.at needs at least 39 entries. This check throws
    // before tmprp3 is touched.
    if (columns.size() <= 38) throw db::Error(QStringLiteral("tmprp3 has too few columns for the sheet"), 1);
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto& [pos, value] : values) {
        names << columns.at(pos);
        marks << QStringLiteral("?");
        bound << value;
    }
    // The delete and the insert share one transaction; if either throws, commit is never reached.
    db::Transaction tx(cn);
    cn.exec(QStringLiteral("DELETE FROM tmprp3"));
    // The column names come from the table itself, never from outside input.
    cn.exec(QStringLiteral("INSERT INTO tmprp3 (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')), bound);
    tx.commit();
    return true;
}

}  // namespace schoolinfo

void ShowInstitutionSheet(AppState& app, QWidget* parent) {
    bool filled = false;
    try {
        filled = schoolinfo::FillInstitutionSheet(app);
    } catch (const db::Error& e) {
        ui::msgBox(QStringLiteral("The institution information sheet could not be prepared:\r\n") + e.message(),
                   ui::Buttons::Ok, ui::Icon::Exclamation, ui::kAppTitle, parent);
        return;
    }
    if (!filled) return;
    app.gReportName = QStringLiteral("SchoolInfo.rpt");
    ShowReport(app, app.gReportName, QString(), parent);
}
