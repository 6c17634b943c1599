/*
 * Reads and writes the four printer codes of a report template in table prndef, keyed by the
 * template name in column rpt. ApplyPrinterDefaults starts from the default PrinterCodes and keeps
 * them when no row matches or the read fails. SavePrinterDefaults updates first and inserts only
 * when the update changed no row, both inside one transaction.
 */
#include "reports/PrinterDefaults.h"

#include "platform/db/Database.h"
#include "platform/db/RecordSet.h"
#include "platform/runtime/VbRuntime.h"

namespace {

// The column is read as text with "0" as the fallback, then turned into a number with vb::Val, so
// a stored "9" gives 9.
int codeOf(const db::RecordSet& rs, const char* column) {
    return static_cast<int>(vb::Val(db::FieldText(rs, QString::fromLatin1(column), QStringLiteral("0"))));
}

}  // namespace

void ApplyPrinterDefaults(db::Database& db, report::Report& report, const QString& name) {
    report::PrinterCodes codes;  // 0, 1, 7, 0
    try {
        db::RecordSet rs;
        rs.open(db, QStringLiteral("SELECT * FROM prndef WHERE rpt = ?"), {name});
        if (rs.recordCount() >= 1) {
            codes.paperSize = codeOf(rs, "psz");
            codes.orientation = codeOf(rs, "por");
            codes.paperSource = codeOf(rs, "psr");
            codes.duplex = codeOf(rs, "pdx");
        }
    } catch (const db::Error&) {
        // A table that cannot be read gives the defaults, as a template never set up does.
        codes = report::PrinterCodes{};
    }
    report.printerCodes() = codes;
}

void SavePrinterDefaults(db::Database& db, const report::Report& report, const QString& name) {
    const report::PrinterCodes& c = report.printerCodes();
    db::Transaction tx(db);
    const int changed = db.exec(QStringLiteral("UPDATE prndef SET psz = ?, por = ?, psr = ?, pdx = ? WHERE rpt = ?"),
                                {c.paperSize, c.orientation, c.paperSource, c.duplex, name});
    // A count of zero means no row carries this rpt yet, so the insert adds one; both statements
    // share the transaction committed below.
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO prndef (rpt, psz, por, psr, pdx) VALUES (?, ?, ?, ?, ?)"),
                {name, c.paperSize, c.orientation, c.paperSource, c.duplex});
    tx.commit();
}
