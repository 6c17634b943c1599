#pragma once
// The two bulk fills of the class grid: a month of attendance counted from the daily attendance
// (the lessons held up to the month's last day become the maximum, each student's lessons
// attended the student's value), and the copy of the annual examination's marks into the
// supplementary examination of its candidates. Each stores everything in one transaction.

#include "common/MarkRows.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// The lessons of a subject of a class held from the start of the academic year up to the last
// day, and per student the lessons attended among them.
struct MonthAttendance {
    int held = 0;
    QHash<qint64, int> attended;  // students without a lesson attended are missing
};

MonthAttendance CountMonthAttendance(db::Database& cn, const QString& year, int course, const QString& cls,
                                     const QString& subjectCode, const QDate& lastDay);

// A count as the grid shows and stores it: at least two digits (7 -> "07", 123 -> "123").
QString AttendedText(int count);

// One student's value to store: the row, its column (nothing stored without one) and the text.
struct ImportedValue {
    qint64 iaoId = 0;
    std::optional<int> column;
    QString value;
};

// Stores the maximum of the part and every value, in one transaction. Throws db::Error (and then
// stores nothing).
void StoreMonthAttendance(db::Database& cn, const marks::MaxKey& key, bool practical, int held,
                          const std::vector<ImportedValue>& values);

// Copies the annual examination's marks (item 6) of every supplementary candidate of the course
// ("S" and the year in the key list) into the candidate's supplementary row (item 7), made when
// missing: class, s1..s6 and s13..s16, empty values included. One transaction; returns the number
// of rows copied. Throws db::Error (and then changes nothing).
int CopyAnnualToSupplementary(db::Database& cn, const QString& year, int course);

}  // namespace attendance
