/*
 * Reads, shows and rewrites the examination time table held in table timetable. StoredTimeTable
 * walks the subject catalogue in code order, looks up each subject's row for the year by its
 * two-digit code and adds an empty row when there is none. DownloadedTimeTable only formats the
 * downloaded records' fields for the chosen year. SaveTimeTable filters the records against the
 * catalogue first, then empties the table and writes each record twice, once per year. Dates and
 * times move between the display forms below and the stored ISO date and "HH:mm:ss" text.
 */
#include "exams/TimeTable.h"

#include "exams/TimeTableFile.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QRegularExpression>

namespace exams {

namespace {

const QString kDateForm = QStringLiteral("dd-mm-yyyy");
const QString kTimeForm = QStringLiteral("hh:nn");

// QStringList::value gives an empty string for a position past the end, so a short record reads as
// blank fields instead of failing.
QString timeTableField(const QStringList& record, int position) { return record.value(position); }

// The stored form of a field, or NULL when it does not read.
QVariant storedDateOf(const QString& field) {
    // An empty or unreadable field gives an invalid date, stored as NULL; a field read as 5 June
    // 2024 is stored as "2024-06-05".
    const QDate date = ReadExamDate(field);
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}
QVariant storedTimeOf(const QString& field) {
    const QTime time = ReadExamTime(field);
    return time.isValid() ? QVariant(time.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
}

// A subject code written with two digits, as the rows are looked up by it.
QString twoDigitCode(const QString& code) {
    bool number = false;
    const int n = code.trimmed().toInt(&number);
    // Example: "5" and " 5 " give "05", "12" stays "12" and "123" stays "123", since the width is
    // only a minimum; a code that is not a non-negative number, such as "A1", is returned
    // unchanged.
    return number && n >= 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : code;
}

}  // namespace

QDate StoredDate(const QVariant& value) {
    // Only the first ten characters are parsed, so "2024-06-05 00:00:00" and "2024-06-05" both
    // give 5 June 2024; anything else gives an invalid date.
    return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

QTime StoredTime(const QVariant& value) {
    const QString text = value.toString().trimmed();
    // Takes the text after the last blank, so "2024-06-05 09:30:00" gives 09:30; with no blank,
    // lastIndexOf is -1 and the whole text is read. "H" also accepts a one-digit hour such as
    // "9:30:00".
    return QTime::fromString(text.mid(text.lastIndexOf(u' ') + 1), QStringLiteral("H:mm:ss"));
}

std::vector<TimeTableLine> StoredTimeTable(db::Database& cn, int year) {
    std::vector<TimeTableLine> lines;
    // The added rows are committed together, once every subject has been handled.
    db::Transaction transaction(cn);
    db::Statement subjects = cn.prepare(QStringLiteral("select code,title from subjects where title<>'-' order by code"));
    db::Statement find = cn.prepare(
        QStringLiteral("SELECT id,edate,etime1,etime2,puc,code from timetable where puc=? and code=? ORDER BY id"));
    db::Statement add = cn.prepare(QStringLiteral("INSERT INTO timetable (code, puc) VALUES (?, ?)"));
    while (subjects.step()) {
        TimeTableLine line;
        line.code = subjects.text(0);
        line.subject = subjects.text(1);
        find.reset();
        // The year is bound to puc and the code in its two-digit form; when several rows match,
        // the one with the lowest id is shown.
        find.bindAll({year, twoDigitCode(line.code)});
        if (find.step()) {
            line.id = find.text(0);
            line.date = vb::FormatDate(StoredDate(find.value(1)), kDateForm);
            line.from = vb::FormatTime(StoredTime(find.value(2)), kTimeForm);
            line.to = vb::FormatTime(StoredTime(find.value(3)), kTimeForm);
        } else {
            add.reset();
            add.bindAll({line.code, year});
            add.run();
            line.id = QString::number(cn.lastInsertId());
        }
        lines.push_back(line);
    }
    transaction.commit();
    return lines;
}

std::vector<TimeTableLine> DownloadedTimeTable(const std::vector<QStringList>& records, int year) {
    // k is 2 for year 1 and 5 otherwise; the year's date, start and end are fields k, k+1 and k+2.
    const int k = FirstFieldOfYear(year);
    std::vector<TimeTableLine> lines;
    lines.reserve(records.size());
    for (const QStringList& r : records) {
        lines.push_back({timeTableField(r, 0), timeTableField(r, 1),
                         vb::FormatDate(ReadExamDate(timeTableField(r, k)), kDateForm),
                         vb::FormatTime(ReadExamTime(timeTableField(r, k + 1)), kTimeForm),
                         vb::FormatTime(ReadExamTime(timeTableField(r, k + 2)), kTimeForm), QString()});
    }
    return lines;
}

int SaveTimeTable(db::Database& cn, const std::vector<QStringList>& records) {
    static const QRegularExpression twoDigits(QStringLiteral("^\\d{2}$"));
    db::Statement known = cn.prepare(QStringLiteral("SELECT 1 FROM Subjects WHERE Code=?"));
    std::vector<QStringList> usable;
    for (const QStringList& record : records) {
        const QString code = timeTableField(record, 0).trimmed();
        // Only codes of exactly two digits that the Subjects table holds are kept. The filtering
        // runs before anything is deleted, so a download with no usable record leaves the stored
        // table as it was.
        if (!twoDigits.match(code).hasMatch()) continue;
        known.reset();
        known.bind(1, code);
        if (known.step()) usable.push_back(record);
    }
    if (usable.empty()) return 0;

    db::Transaction transaction(cn);
    // Every stored row goes, both years included, so the table then holds only the rows written
    // below.
    cn.exec(QStringLiteral("delete from timetable"));
    db::Statement find = cn.prepare(QStringLiteral("SELECT id FROM timetable WHERE code=? AND puc=?"));
    db::Statement update =
        cn.prepare(QStringLiteral("UPDATE timetable SET edate=?, etime1=?, etime2=? WHERE id=?"));
    db::Statement insert =
        cn.prepare(QStringLiteral("INSERT INTO timetable (code, puc, edate, etime1, etime2) VALUES (?, ?, ?, ?, ?)"));
    for (const QStringList& record : usable) {
        const QString code = timeTableField(record, 0).trimmed();
        for (int year = 1; year <= 2; ++year) {
            const int k = FirstFieldOfYear(year);
            const QVariant date = storedDateOf(timeTableField(record, k));
            const QVariant start = storedTimeOf(timeTableField(record, k + 1));
            const QVariant end = storedTimeOf(timeTableField(record, k + 2));
            find.reset();
            // Because the table was just emptied, a match here can only be a row written earlier
            // in this loop by a record with the same code; its values are overwritten, so the
            // later record wins.
            find.bindAll({code, year});
            if (find.step()) {
                update.reset();
                update.bindAll({date, start, end, find.value(0)});
                update.run();
            } else {
                insert.reset();
                insert.bindAll({code, year, date, start, end});
                insert.run();
            }
        }
    }
    transaction.commit();
    // The count is of records, not rows: each usable record writes two rows, one per year.
    return static_cast<int>(usable.size());
}

}  // namespace exams
