#pragma once
// The stored examination time table (table timetable: one row per subject code and year of study
// with the date and the start and end times) and the downloaded one, as the time-table window
// lists them, and Save, which replaces the stored table by the downloaded records.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <vector>

namespace db {
class Database;
}

namespace exams {

// One line of the list: code, subject, date "dd-mm-yyyy", from and to "hh:mm", the row's id.
struct TimeTableLine {
    QString code;
    QString subject;
    QString date;
    QString from;
    QString to;
    QString id;
};

// The stored time table of the year (1 or 2): every subject of the catalogue whose title is not
// "-", in code order. A subject without a row for the year gets an empty one, so that the table
// holds a row for each of them; the rows are added in one transaction.
std::vector<TimeTableLine> StoredTimeTable(db::Database& cn, int year);

// The downloaded records as they stand: code and title, and the year's date and times formatted
// when they read as such (an empty cell otherwise). No id.
std::vector<TimeTableLine> DownloadedTimeTable(const std::vector<QStringList>& records, int year);

// What Save says when there was nothing to write.
inline const QString kNothingDownloaded =
    QStringLiteral("No time table was downloaded; the stored time table is kept.");

// Replaces the stored time table of both years by the downloaded records, in one transaction.
// Fields are taken without surrounding blanks and line breaks; a record whose code is not a
// two-digit code of the catalogue is skipped; a code named twice keeps the later record's values;
// a missing or unreadable date or time leaves its column empty. Returns the number of records
// written: with none usable the stored table is kept as it was and 0 returned. Throws db::Error.
int SaveTimeTable(db::Database& cn, const std::vector<QStringList>& records);

// Stored values: dates as ISO text, times as "HH:MM:SS" (a date before the time is ignored).
QDate StoredDate(const QVariant& value);
QTime StoredTime(const QVariant& value);

}  // namespace exams
