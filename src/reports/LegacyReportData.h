#pragma once
// The data behind the report window's older reports: the monthly attendance statement of one
// class (tmprp1 and its header row in tmprp2) and the marks of the older layout (table ML) made
// whole before the progress report prints them. Plain C++ over the open database; failures are
// thrown (db::Error, or std::runtime_error for data that is not there).

#include <QString>
#include <QVariant>

struct AppState;

namespace legacy {

// At most this many months of a class are printed for each student.
inline constexpr int kAttendanceMonths = 11;
// The header names this many of them.
inline constexpr int kAttendanceHeadMonths = 10;

// Empties tmprp1 and tmprp2 and writes the statement of the class in gAcademicYear, in one
// transaction: the header row (FillAttendanceHeader, group 1) and one row per student in roll
// order. Each student's F<k> is his figure for the class's k-th month (empty when he has none);
// the columns beyond the class's months up to F10 are empty texts. Returns the student rows.
int FillAttendanceStatement(AppState& app, const QString& classCode);

// Adds the header row of tmprp2: RF the group, T1 the college, T2 its place, T3 the title with
// the academic year, T4 the class, SL1..SL10 the month names and M1..M10 the classes held.
void FillAttendanceHeader(AppState& app, const QString& classCode, qint16 group);

// The English name of the month in the last two characters of a month number (1206: June);
// empty when they hold no month.
QString AttendanceMonthName(const QVariant& month);

// In the first ML row (items 3 or 6) of every key-list student of gAcademicYear, each of the
// marks S01..S16 that is Null or empty becomes "0". One transaction; a student without such a
// row stops the work (std::runtime_error) and nothing is changed.
void FillEmptyLegacyMarks(AppState& app);

// A date as the month number of its year's last two digits and month (2013-03-31: 1303).
// Throws std::runtime_error when the value is no date.
qint16 ReportMonthOf(const QVariant& date);

}  // namespace legacy
