// The items of the class grid: the months of the two terms, the examinations, and a month's text
// and last day read back from its number.
#include "AttendanceFixture.h"

#include "attendance/MonthlyItems.h"
#include "platform/db/Database.h"

namespace {

using attendance_test::AttendanceTest;

// Joins each item as "data=text" with "; " between them, so a whole list compares as one string
// and an empty list gives an empty string. For example, item 1206 with the text "June, 2012"
// becomes "1206=June, 2012".
QString itemsText(const std::vector<attendance::ListItem>& items) {
    QStringList parts;
    for (const attendance::ListItem& item : items) parts << QStringLiteral("%1=%2").arg(item.data).arg(item.text);
    return parts.join(QStringLiteral("; "));
}

TEST(MonthItems, TermsToMonths) {
    // d1 to d4 bound the two terms. The expected items are the months stepped from D1 up to D2 and
    // then from D3 up to D4. The item number is (year − 2000) × 100 + month, so June 2012 gives
    // 1206, January 2100 gives 10001 and December 1999 gives −100 + 12 = −88.
    struct Case {
        const char* name;
        QDate d1, d2, d3, d4;
        const char* items;
    } cases[] = {
        {"terms across the new year; 15 October lies after 10 October", QDate(2012, 6, 15), QDate(2012, 10, 10),
         QDate(2012, 11, 1), QDate(2013, 3, 31),
         "1206=June, 2012; 1207=July, 2012; 1208=August, 2012; 1209=September, 2012; 1211=November, 2012; "
         "1212=December, 2012; 1301=January, 2013; 1302=February, 2013; 1303=March, 2013"},
        {"a long month followed by short ones: 31 Jan, 28 Feb, 28 Mar, 28 Apr", QDate(2013, 1, 31), QDate(2013, 4, 27),
         QDate(2013, 5, 1), QDate(2013, 5, 1),
         "1301=January, 2013; 1302=February, 2013; 1303=March, 2013; 1305=May, 2013"},
        {"D1 after D2 lists D1's month alone", QDate(2016, 7, 10), QDate(2016, 6, 1), QDate(2016, 11, 1),
         QDate(2016, 12, 31), "1607=July, 2016; 1611=November, 2016; 1612=December, 2016"},
        {"D1 and D4 in one month: the first term only", QDate(2016, 6, 1), QDate(2016, 8, 31), QDate(2016, 9, 1),
         QDate(2016, 6, 30), "1606=June, 2016; 1607=July, 2016; 1608=August, 2016"},
        {"a month in both terms is listed twice; 21 December lies after 5 December", QDate(2012, 6, 15),
         QDate(2012, 10, 20), QDate(2012, 10, 21), QDate(2012, 12, 5),
         "1206=June, 2012; 1207=July, 2012; 1208=August, 2012; 1209=September, 2012; 1210=October, 2012; "
         "1210=October, 2012; 1211=November, 2012"},
        {"a leap February", QDate(2016, 1, 31), QDate(2016, 3, 29), QDate(2016, 4, 1), QDate(2016, 4, 2),
         "1601=January, 2016; 1602=February, 2016; 1603=March, 2016; 1604=April, 2016"},
        {"years outside 2010 to 2099", QDate(2099, 12, 1), QDate(2100, 1, 31), QDate(1999, 12, 1), QDate(1999, 12, 31),
         "9912=December, 2099; 10001=January, 2100; -88=December, 1999"},
    };
    // The cases expect each step to keep D1's day, and a day cut short by a short month stays
    // short. From 31 January the steps fall on 28 February, 28 March and 28 April, and 28 April is
    // past 27 April, so April is left out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MonthItems takes the four dates in this order: the first term's start and end, then the
        // second term's.
        EXPECT_EQ(itemsText(attendance::MonthItems({c.d1, c.d2, c.d3, c.d4})).toStdString(), c.items);
    }
}

// LastDate reverses the numbering of the month items. A month part of 13 or 00 gives a null QDate.
TEST(MonthItems, LastDayOfTheMonthOfAnItem) {
    struct Case {
        int item;
        QDate last;
    } cases[] = {
        {1206, QDate(2012, 6, 30)}, {1212, QDate(2012, 12, 31)}, {1602, QDate(2016, 2, 29)},
        {1702, QDate(2017, 2, 28)}, {1004, QDate(2010, 4, 30)},  {506, QDate(2005, 6, 30)},
        {10001, QDate(2100, 1, 31)}, {-88, QDate(1999, 12, 31)}, {1213, QDate()}, {1200, QDate()},
    };
    // 506 gives June 2005 and −88 gives December 1999, so a year before 2000 and a single-digit
    // year both come back.
    for (const Case& c : cases) EXPECT_EQ(attendance::LastDate(c.item), c.last) << c.item;
    // Only valid dates are checked the other way round. The null dates have no item number to
    // return to.
    for (const Case& c : cases) {
        if (c.last.isValid()) {
            EXPECT_EQ(attendance::MonthItemNumber(c.last), c.item) << c.item;
        }
    }
}

// Items 1 to 7 come in this fixed order, with their texts compared exactly as stored.
TEST(MonthItems, TheSevenExaminations) {
    EXPECT_EQ(itemsText(attendance::TestItems()),
              QStringLiteral("1=First Test; 2=Second Test; 3=Mid Term Exam; 4=Third Test; 5=Fourth Test; "
                             "6=Final Exam; 7=Supplimentry Exam"));
}

class TermDatesTest : public AttendanceTest {};

// Reads D1 to D4 from the Info row of the academic year given. A year without a row gives no
// value.
TEST_F(TermDatesTest, ReadFromTheYearsRowAndMissingWithoutOne) {
    const auto terms = attendance::ReadTermDates(db(), QStringLiteral("2016-17"));
    ASSERT_TRUE(terms.has_value());
    EXPECT_EQ(terms->d1, QDate(2016, 6, 1));
    EXPECT_EQ(terms->d2, QDate(2016, 10, 1));
    EXPECT_EQ(terms->d3, QDate(2016, 10, 20));
    EXPECT_EQ(terms->d4, QDate(2017, 3, 31));
    EXPECT_FALSE(attendance::ReadTermDates(db(), QStringLiteral("2015-16")).has_value());
    // Clearing D3 alone is enough to leave the year without term dates.
    db().exec(QStringLiteral("UPDATE Info SET D3=NULL"));
    EXPECT_FALSE(attendance::ReadTermDates(db(), QStringLiteral("2016-17")).has_value());
}

}  // namespace
