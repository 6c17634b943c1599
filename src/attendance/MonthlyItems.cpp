/*
 * Reads an academic year's four term dates from the Info table and turns them into month items for
 * the class grid, plus the fixed examination list. A month item is a number that MonthItemNumber
 * builds from a date and yearAndMonth decodes, so MonthItemText and LastDate depend on that one
 * encoding. MonthItems walks each term a month at a time through addTermMonths, appending items in
 * date order.
 */
#include "attendance/MonthlyItems.h"

#include "attendance/DailyRoll.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

namespace attendance {

namespace {

// The year and month of an item number, read with floor division so that the months before 2000
// (negative numbers) read back too.
std::pair<int, int> yearAndMonth(int item) {
    int years = item / 100;
    // C++ division truncates toward zero, so a negative remainder means one year too many: item
    // -88 (December 1999) gives -88 / 100 = 0, the remainder -88 is below zero, years becomes -1,
    // and the month is -88 + 100 = 12.
    if (item % 100 < 0) --years;
    return {2000 + years, item - years * 100};
}

void addTermMonths(std::vector<ListItem>& items, QDate day, const QDate& last) {
    // The do-while appends the starting month before any comparison, so a term whose start lies
    // after its end still yields one item.
    do {
        const int item = MonthItemNumber(day);
        items.push_back({MonthItemText(item), item});
        day = day.addMonths(1);
    } while (day <= last);
}

}  // namespace

std::optional<TermDates> ReadTermDates(db::Database& cn, const QString& year) {
    db::Statement st = cn.prepare(QStringLiteral("SELECT D1, D2, D3, D4 FROM Info WHERE AC=? ORDER BY ID LIMIT 1"));
    st.bind(1, year);
    if (!st.step()) return std::nullopt;
    TermDates terms{StoredDay(st.value(0)), StoredDay(st.value(1)), StoredDay(st.value(2)), StoredDay(st.value(3))};
    // An invalid date in any of the four columns rejects the whole row, so callers never get a
    // partly filled term.
    if (!terms.d1.isValid() || !terms.d2.isValid() || !terms.d3.isValid() || !terms.d4.isValid()) return std::nullopt;
    return terms;
}

int MonthItemNumber(const QDate& date) { return (date.year() - 2000) * 100 + date.month(); }

QString MonthItemText(int item) {
    const auto [year, month] = yearAndMonth(item);
    return vb::MonthName(month) + QStringLiteral(", ") + QString::number(year);
}

QDate LastDate(int item) {
    const auto [year, month] = yearAndMonth(item);
    if (month < 1 || month > 12) return {};
    // The first day of the next month, less one day: 1202 gives 1 March 2012, so the result is 29
    // February 2012.
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

std::vector<ListItem> MonthItems(const TermDates& terms) {
    std::vector<ListItem> items;
    addTermMonths(items, terms.d1, terms.d2);
    // This compares the first term's start with the second term's end, not the two terms' own
    // dates.
    const bool oneMonth = terms.d1.year() == terms.d4.year() && terms.d1.month() == terms.d4.month();
    if (!oneMonth) addTermMonths(items, terms.d3, terms.d4);
    return items;
}

std::vector<ListItem> TestItems() {
    const char* const names[] = {"First Test", "Second Test", "Mid Term Exam",    "Third Test",
                                 "Fourth Test", "Final Exam",  "Supplimentry Exam"};
    std::vector<ListItem> items;
    int number = 0;
    // Items are numbered 1 to 7 in list order.
    for (const char* name : names) items.push_back({QString::fromLatin1(name), ++number});
    return items;
}

}  // namespace attendance
