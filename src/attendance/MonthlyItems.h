#pragma once
// The items of the class grid: the months of the academic year's two terms (attendance) and the
// seven examinations (marks). A month's item number is (year - 2000) * 100 + month, so June 2012
// is 1206; its text and its last day are worked out from that number.

#include "attendance/ClassSelection.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace db {
class Database;
}

namespace attendance {

// Start and end of the first term, start and end of the second (Info.D1 .. D4).
struct TermDates {
    QDate d1, d2, d3, d4;
};

// The year's term dates; nullopt when the year has no Info row or a date is missing.
std::optional<TermDates> ReadTermDates(db::Database& cn, const QString& year);

// The month item of a date, and its text ("June, 2012") and last day read back from the number.
int MonthItemNumber(const QDate& date);
QString MonthItemText(int item);
// The last day of the month of an item (1206: 30 June 2012); invalid when the month is not 1..12.
QDate LastDate(int item);

// The months of the two terms: from D1 a month at a time (the day kept, or the month's last day
// when shorter, each step from the moved date) while not after D2, the first month always; then
// the same from D3 to D4 unless D1 and D4 lie in one month.
std::vector<ListItem> MonthItems(const TermDates& terms);

// The seven examinations with their numbers.
std::vector<ListItem> TestItems();

}  // namespace attendance
