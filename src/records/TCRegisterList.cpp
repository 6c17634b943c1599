/*
 * Reads the certificate register table for the register window. It gives the distinct issue years
 * of one register kind for a year chooser, the certificate rows joined to their students for the
 * list (optionally only one year), and the deletion of one student's certificates. Each function
 * prepares its own statement on the given database, so they share no state and need no order of
 * calls.
 */
#include "records/TCRegisterList.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

namespace records {

QStringList TCRegisterYears(db::Database& db, qint32 registerKind) {
    db::Statement st = db.prepare(QStringLiteral(
        "SELECT DISTINCT Year(fld14) AS y FROM regTC WHERE ext=? AND Year(fld14) IS NOT NULL ORDER BY y DESC"));
    // The one placeholder takes the kind; the query drops rows whose issue date gives no year, so
    // an empty list means no dated certificate of that kind.
    st.bind(1, registerKind);
    QStringList years;
    while (st.step()) years << st.text(0);
    return years;
}

QVector<TCListRow> TCRegisterRows(db::Database& db, qint32 year) {
    QString sql = QStringLiteral(
        "SELECT regTC.TCNo, regTC.fld14, Students.AdmitNo, Students.Name, Students.fName, Students.sid "
        "FROM Students INNER JOIN regTC ON Students.sid = regTC.StudentID");
    if (year != 0) sql += QStringLiteral(" WHERE Year(regTC.fld14) = ?");
    // By number as text: 001/2017-18 before 002/2016-17.
    sql += QStringLiteral(" ORDER BY regTC.TCNo COLLATE NOCASE, regTC.ID");
    db::Statement st = db.prepare(sql);
    if (year != 0) st.bind(1, year);
    QVector<TCListRow> rows;
    while (st.step()) {
        TCListRow row;
        row.tcNo = st.text(0);
        // Only the first ten characters are parsed, so a stored value carrying a time after the
        // date still reads as a date.
        const QDate issued = QDate::fromString(st.text(1).left(10), Qt::ISODate);
        row.tcDate = vb::FormatDate(issued, u"dd-MMM-yyyy");
        row.admitNo = st.text(2);
        row.name = st.text(3);
        row.fatherName = st.text(4);
        // The id is read as a 64-bit number and narrowed to 32 bits.
        row.studentId = static_cast<qint32>(st.value(5).toLongLong());
        rows << row;
    }
    return rows;
}

void DeleteTCOf(db::Database& db, qint32 studentId) {
    db.exec(QStringLiteral("DELETE FROM regTC WHERE StudentID=?"), {studentId});
}

}  // namespace records
