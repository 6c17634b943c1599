/*
 * Fills the report work tables for a class's attendance statement, and rewrites legacy mark rows.
 * FillAttendanceStatement empties tmprp1 and tmprp2 in one transaction and has
 * FillAttendanceHeader write one header row into tmprp2. It then writes one tmprp1 row per student
 * of the class in gAcademicYear, holding each month's cumulative attendance. FillEmptyLegacyMarks
 * rewrites one mark row per student with empty marks as "0". ReportMonthOf turns a date into a
 * two-digit-year-and-month number.
 */
#include "reports/LegacyReportData.h"

#include "common/AppState.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QLocale>

#include <stdexcept>
#include <vector>

namespace legacy {

namespace {

// The students of the class in the year joined with their monthly attendance rows.
const QString kAttendanceFrom = QStringLiteral(
    " FROM (KeyList k INNER JOIN Attend a ON k.StudentID = a.STD) INNER JOIN Students s ON k.StudentID = s.sid"
    " WHERE k.cClass = :class AND k.AcYear = :year");

// A figure as the program shows numbers: whole numbers without a decimal part.
QVariant attendanceFigure(const QVariant& v) {
    // Null or invalid values give empty text. Numbers print with up to 15 significant digits, so
    // 12.0 shows as "12" and 12.5 as "12.5". Anything that is not a number is shown as its text.
    if (v.isNull() || !v.isValid()) return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString();
}

QString attendanceColumns(const char* prefix, int from, int to) {
    QStringList names;
    // For example ("SL", 1, 3) gives "SL1, SL2, SL3".
    for (int k = from; k <= to; ++k) names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(k);
    return names.join(QStringLiteral(", "));
}

QString placeholders(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

}  // namespace

QString AttendanceMonthName(const QVariant& month) {
    const QString text = month.toString();
    bool ok = false;
    // The last two characters are the month number, so "202306" gives 6 and then "June". A
    // non-numeric or out-of-range value gives empty text.
    const int m = text.right(2).toInt(&ok);
    if (!ok || m < 1 || m > 12) return QString();
    return QLocale(QLocale::English).standaloneMonthName(m, QLocale::LongFormat);
}

void FillAttendanceHeader(AppState& app, const QString& classCode, qint16 group) {
    db::Database& db = app.db();
    // One line per month, whatever the students' rows hold for it.
    db::Statement months = db.prepare(QStringLiteral("SELECT a.MON, max(a.CMX)") + kAttendanceFrom +
                                      QStringLiteral(" GROUP BY a.MON ORDER BY a.MON"));
    months.bind(QStringLiteral(":class"), classCode).bind(QStringLiteral(":year"), app.gAcademicYear);
    QVariantList names, held;
    // At most kAttendanceHeadMonths months are read. The loop below pads with empty strings, so
    // there is always one value for each SL and M column.
    while (names.size() < kAttendanceHeadMonths && months.step()) {
        names << AttendanceMonthName(months.value(0));
        // The figure shown for a month is the largest CMX among the class's rows for it.
        held << attendanceFigure(months.value(1));
    }
    while (names.size() < kAttendanceHeadMonths) names << QString(), held << QString();
    // The order matches the column list: group into RF, college name into T1, place into T2, title
    // into T3, class into T4, then the month names into SL and the figures into M.
    QVariantList values = {group, app.gCollegeName, app.gCollegePlace,
                           QStringLiteral("Attendance Statement (") + app.gAcademicYear + u')', classCode};
    values << names << held;
    // Columns and placeholders come from the same constant and from values.size(), 5 + 2 ×
    // kAttendanceHeadMonths each, so they always agree.
    db.exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1, T2, T3, T4, %1, %2) VALUES (%3)")
                .arg(attendanceColumns("SL", 1, kAttendanceHeadMonths), attendanceColumns("M", 1, kAttendanceHeadMonths),
                     placeholders(static_cast<int>(values.size()))),
            values);
}

int FillAttendanceStatement(AppState& app, const QString& classCode) {
    db::Database& db = app.db();
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM tmprp1"));
    db.exec(QStringLiteral("DELETE FROM tmprp2"));

    // The class's months in order: the k-th is the student's F<k>.
    std::vector<QVariant> months;
    db::Statement monthList = db.prepare(QStringLiteral("SELECT DISTINCT a.MON") + kAttendanceFrom +
                                         QStringLiteral(" ORDER BY a.MON"));
    monthList.bind(QStringLiteral(":class"), classCode).bind(QStringLiteral(":year"), app.gAcademicYear);
    while (monthList.step()) months.push_back(monthList.value(0));
    const int monthCount = static_cast<int>(months.size());
    // Only the first kAttendanceMonths months of the class get an F column; later months are not
    // written.
    const int printed = std::min(monthCount, kAttendanceMonths);

    // The header row is written inside the same transaction, with group 1 in RF.
    FillAttendanceHeader(app, classCode, 1);

    db::Statement rows = db.prepare(QStringLiteral("SELECT k.StudentID, k.RollNo, s.Hesaru, a.MON, a.CUM") +
                                    kAttendanceFrom + QStringLiteral(" ORDER BY k.RollNo, k.StudentID, a.MON"));
    rows.bind(QStringLiteral(":class"), classCode).bind(QStringLiteral(":year"), app.gAcademicYear);
    db::Statement insert = db.prepare(QStringLiteral("INSERT INTO tmprp1 (RF, NO, NM, %1) VALUES (%2)")
                                          .arg(attendanceColumns("F", 1, kAttendanceMonths),
                                               placeholders(3 + kAttendanceMonths)));
    int written = 0;
    QVariant student;
    QVariantList row;
    // Writes the row being built, if there is one, and clears it, so calling it twice writes
    // nothing the second time.
    auto store = [&] {
        if (row.isEmpty()) return;
        insert.reset();
        insert.bindAll(row);
        insert.run();
        ++written;
        row.clear();
    };
    while (rows.step()) {
        // A new student begins when no row is being built or when StudentID differs from the
        // previous row's.
        if (row.isEmpty() || rows.value(0) != student) {
            store();
            student = rows.value(0);
            row = {1, rows.value(1), rows.value(2)};
            // His months not found stay empty; beyond the class's months up to F10 too, and F11
            // is left out unless the class has eleven months.
            for (int k = 1; k <= kAttendanceMonths; ++k)
                row << (k <= printed || k <= kAttendanceHeadMonths ? QVariant(QString()) : QVariant());
        }
        // The attendance row's CUM goes into the F column at its month's position among the
        // class's months.
        for (int k = 0; k < printed; ++k)
            if (months[static_cast<size_t>(k)] == rows.value(3)) row[3 + k] = attendanceFigure(rows.value(4));
    }
    // The last student's row is still open after the loop and is written here.
    store();
    tx.commit();
    return written;
}

void FillEmptyLegacyMarks(AppState& app) {
    db::Database& db = app.db();
    db::Transaction tx(db);
    // Gives S01 to S09 and then S10 to S16, sixteen mark columns in all.
    const QString marks = attendanceColumns("S0", 1, 9) + QStringLiteral(", ") + attendanceColumns("S", 10, 16);
    db::Statement students =
        db.prepare(QStringLiteral("SELECT StudentID FROM KeyList WHERE AcYear = ? ORDER BY cClass, RollNo"));
    students.bind(1, app.gAcademicYear);
    // Item 3 sorts before item 6 and only one row is taken, so the item 3 row is used when a
    // student has both.
    db::Statement first = db.prepare(QStringLiteral("SELECT rowid, %1 FROM ML WHERE StudentID = ? AND AccYear = ? AND "
                                                    "(Item = 3 OR Item = 6) ORDER BY Item LIMIT 1")
                                         .arg(marks));
    QStringList sets;
    for (const QString& m : marks.split(QStringLiteral(", "))) sets << m + QStringLiteral(" = ?");
    db::Statement update = db.prepare(QStringLiteral("UPDATE ML SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))));
    while (students.step()) {
        first.reset();
        first.bind(1, students.value(0)).bind(2, app.gAcademicYear);
        // A student with no item 3 or 6 row stops the whole run with an exception before the
        // commit below.
        if (!first.step())
            throw std::runtime_error(QStringLiteral("No marks of the mid-term or final examination for the student %1")
                                         .arg(students.text(0))
                                         .toStdString());
        QVariantList values;
        // Column 0 is the rowid, so the marks start at column 1. Empty text becomes "0", and every
        // other mark is written back as its text. The rowid is appended last for the WHERE clause.
        for (int c = 1; c < first.columnCount(); ++c) {
            const QString text = first.text(c);
            values << (text.isEmpty() ? QStringLiteral("0") : text);
        }
        values << first.value(0);
        update.reset();
        update.bindAll(values);
        update.run();
    }
    tx.commit();
}

qint16 ReportMonthOf(const QVariant& date) {
    QDate d = date.toDate();
    // Values that are not already dates are parsed from their first ten characters, so "2024-03-31
    // 00:00:00" is read as 31 March 2024.
    if (!d.isValid()) d = QDate::fromString(date.toString().left(10), Qt::ISODate);
    if (!d.isValid()) throw std::runtime_error("Type mismatch: the end of the term is not a date");
    // For example 2024-03-31 gives 24 × 100 + 3 = 2403.
    return static_cast<qint16>((d.year() % 100) * 100 + d.month());
}

}  // namespace legacy
