/*
 * Checks how dates are read from imported cells: texts in month-first, day-first and ISO forms,
 * date cells, and cells that hold no date. It also checks the conversion between bytes and text in
 * the Windows-1252 code page, in both directions.
 */
#include "platform/workbook/ImportDates.h"
#include "platform/workbook/Windows1252.h"

#include <gtest/gtest.h>

using namespace workbook;

namespace {

// Slashed texts here read month first (6/1/2013 is 1 June), while 15-07-2012 and 15.07.2012 can
// only read day first. A two-digit year of 29 or less lands in the 2000s and 30 in the 1900s.
// Every text that fails gives an invalid QDate.
TEST(ImportDates, TextsMonthFirstThenDayFirstAndIso) {
    struct Case {
        const char* text;
        QDate expected;
    } cases[] = {
        {"6/1/2013", QDate(2013, 6, 1)},       {"06/01/2013", QDate(2013, 6, 1)},
        {"15-07-2012", QDate(2012, 7, 15)},    {"15.07.2012", QDate(2012, 7, 15)},
        {"2012-07-15", QDate(2012, 7, 15)},    {"2012-07-15 00:00:00", QDate(2012, 7, 15)},
        {"1/2/29", QDate(2029, 1, 2)},         {"1/2/30", QDate(1930, 1, 2)},
        {" 12/31/99 ", QDate(1999, 12, 31)},   {"2/30/2012", QDate()},
        {"13/13/2012", QDate()},               {"", QDate()},
        {"June 1 2013", QDate()},              {"37", QDate()},
        {"1/2/123", QDate()},
    };
    for (const Case& c : cases) EXPECT_EQ(ImportDateFromText(QString::fromLatin1(c.text)), c.expected) << c.text;

    // A date cell gives the date part of its date-time, while a number cell or a default cell
    // gives an invalid date.
    Cell date;
    date.kind = CellKind::Date;
    date.dateTime = QDateTime(QDate(2012, 7, 15), QTime(0, 0));
    EXPECT_EQ(ImportDate(date), QDate(2012, 7, 15));
    EXPECT_FALSE(ImportDate(Cell::fromNumber(41426)).isValid()) << "a plain number is no date";
    EXPECT_FALSE(ImportDate(Cell()).isValid());
}

TEST(Windows1252, HighBytesMapBothWays) {
    const QString bytes = QString::fromLatin1("\x80\x8D\x9F\xA0\xE6");
    // Round trip: the bytes turned into text and back must be the same bytes.
    const QString text = Windows1252FromBytes(bytes);
    EXPECT_EQ(text, QString::fromUtf16(u"\u20AC\u008D\u0178\u00A0\u00E6"));
    EXPECT_EQ(BytesFromWindows1252(text), bytes);
    // A character the code page lacks passes through unchanged, next to one that maps back to its
    // single high byte.
    EXPECT_EQ(BytesFromWindows1252(QString::fromUtf16(u"\u2019\u0915")), QString::fromUtf16(u"\u0092\u0915"));
}

}  // namespace
