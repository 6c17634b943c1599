/*
 * Builds the certificates window's lists: the distinct non-empty texts of one-column queries, and
 * display rows for found students with serial numbers and "*" placeholders.
 */
#include "records/CertificateLists.h"

#include "common/NameHelpers.h"
#include "platform/db/Database.h"

namespace records {

namespace {

// Keeps column 0 of each row in query order and drops empty texts, so a Null year from a missing
// admission date adds no entry.
QStringList certificateListTexts(db::Database& db, const QString& sql) {
    db::Statement st = db.prepare(sql);
    QStringList texts;
    while (st.step()) {
        const QString t = st.text(0);
        if (!t.isEmpty()) texts << t;
    }
    return texts;
}

QString orStar(const QString& text) { return text.isEmpty() ? QStringLiteral("*") : text; }

}  // namespace

QStringList AllAdmissionYears(db::Database& db) {
    return certificateListTexts(
        db, QStringLiteral("SELECT DISTINCT Year(AdmitDate) FROM Students ORDER BY Year(AdmitDate) DESC"));
}

QStringList KeyListYears(db::Database& db) {
    return certificateListTexts(db, QStringLiteral("SELECT DISTINCT AcYear FROM KeyList ORDER BY AcYear"));
}

QVector<CertificateListRow> CertificateListRows(const QVector<FoundStudent>& found) {
    QVector<CertificateListRow> rows;
    rows.reserve(found.size());
    // n counts from 1 in input order, so the first student's serial is SerialText(1). The father's
    // name gets no "*" placeholder.
    int n = 0;
    for (const FoundStudent& f : found) {
        CertificateListRow r;
        r.serial = SerialText(++n);
        r.admitNo = orStar(f.admitNo);
        r.name = orStar(ProperCase(f.name));
        r.father = ProperCase(f.father);
        r.sid = f.sid;
        rows.push_back(r);
    }
    return rows;
}

}  // namespace records
