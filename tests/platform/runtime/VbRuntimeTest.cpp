/*
 * Checks the vb runtime helpers: reading and writing numbers, rounding half to even, integer
 * conversion that refuses overflow, and English date, time and month text. Each test walks a table
 * of cases in a loop and streams the input into the failure message, so a failing row names
 * itself. The GermanLocale fixture sets the Qt default locale before each test and restores the C
 * locale after it. Locale-free output is therefore proven under a locale that would change
 * separators and month names. RoundTest and MonthTest use plain TEST and run under whatever
 * default is current.
 */
#include "platform/runtime/VbRuntime.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Formatting must not follow the locale: run every case under a locale with "," as decimal
// separator and German month names.
class GermanLocale : public ::testing::Test {
protected:
    // The default is process-wide, so every QLocale built after this, inside the code under test
    // too, starts out German.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Restoring C keeps later tests, the plain TEST ones among them, from inheriting German.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

using ValTest = GermanLocale;
using StrTest = GermanLocale;
using DateTest = GermanLocale;

// Reading stops at the first character that cannot continue the number. "1,5" gives 1, so a comma
// is never a decimal point. "&H" and "&O" read hex and octal, and "&HFFFF" gives -1, so the hex
// form is a signed 16-bit value. "D" serves as an exponent marker like "E", and a marker with no
// digits ("12E") is dropped. Spaces and tabs inside the number are skipped (" 1 2" gives 12), and
// a doubled sign gives 0.
TEST_F(ValTest, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"45", 45},        {"12.5", 12.5},   {"12abc", 12},     {"Ab", 0},
        {"", 0},           {" 1 2", 12},     {"\t-3.5x", -3.5}, {"1,5", 1},
        {"&H1F", 31},      {"&O17", 15},     {"&HFFFF", -1},    {"1e3", 1000},
        {"2D2", 200},      {"12E", 12},      {".5", 0.5},       {"+7", 7},
        {"1.2.3", 1.2},    {"--5", 0},
        // Line feeds are passed over wherever they stand, carriage returns nowhere.
        {"1\n2", 12},      {"\n3", 3},       {"1\r2", 1},       {"\r3", 0},        {"1\r\n2", 1},
    };
    // EXPECT_DOUBLE_EQ allows 4 ULPs, so a value such as 1.2 need not be bit-exact.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

// A value that is not negative gets a blank where the minus would stand, and -0.0 counts as zero.
// The zero before the point is dropped (" .75"). Fifteen significant digits are kept, so 1/3 shows
// fifteen threes. Exponent form starts at 1e15 and below 1e-4, with a signed exponent of at least
// two digits.
TEST_F(StrTest, WritesTheNumberWithItsLeadingBlank) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {5, " 5"},
        {-2.5, "-2.5"},
        {0, " 0"},
        {-0.0, " 0"},
        {0.75, " .75"},
        {-0.75, "-.75"},
        {12.1, " 12.1"},
        {1.0 / 3.0, " .333333333333333"},
        {123456789012345.0, " 123456789012345"},
        {1e15, " 1E+15"},
        {0.0001, " .0001"},
        {0.00001, " 1E-05"},
        {2012, " 2012"},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::Str(c.value), QString::fromLatin1(c.text)) << c.value;
}

// 0.1f is not exactly 0.1, yet it prints " .1", so singles are written with fewer significant
// digits. CStr drops the blank and keeps the leading zero ("0.5"), but it still switches to
// exponent form at 1e-5.
TEST_F(StrTest, SingleAndNoBlankForms) {
    EXPECT_EQ(vb::StrSingle(0.1f), QStringLiteral(" .1"));
    EXPECT_EQ(vb::StrSingle(1.0f), QStringLiteral(" 1"));
    EXPECT_EQ(vb::CStr(22.5), QStringLiteral("22.5"));
    EXPECT_EQ(vb::CStr(70), QStringLiteral("70"));
    EXPECT_EQ(vb::CStr(-0.5), QStringLiteral("-0.5"));
    EXPECT_EQ(vb::CStr(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(vb::CStr(1e-5), QStringLiteral("1E-05"));
}

// Ties go to the even digit at the requested place. 0.125, 0.375 and -1.25 are exact in binary, so
// they are true ties: 0.12, 0.38 and -1.2.
TEST(RoundTest, HalfGoesToEven) {
    const struct {
        double value;
        int decimals;
        double rounded;
    } cases[] = {
        {2.5, 0, 2},   {3.5, 0, 4},    {-2.5, 0, -2},   {-3.5, 0, -4},    {0.5, 0, 0},
        {1.5, 0, 2},   {2.4, 0, 2},    {2.6, 0, 3},     {0.125, 2, 0.12}, {0.375, 2, 0.38},
        {12.345, 1, 12.3}, {-1.25, 1, -1.2},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(vb::Round(c.value, c.decimals), c.rounded) << c.value << " " << c.decimals;
}

// The range is checked after rounding. 32767.5 rounds to the even 32768 and overflows, while
// -32768.5 rounds to -32768 and fits. Likewise 2147483647.5 becomes 2147483648 and throws. NaN
// throws the same error.
TEST(RoundTest, IntegerConversionsRoundHalfToEvenAndRefuseOverflow) {
    EXPECT_EQ(vb::CInt(2.5), 2);
    EXPECT_EQ(vb::CInt(3.5), 4);
    EXPECT_EQ(vb::CInt(-0.5), 0);
    EXPECT_EQ(vb::CInt(32767.4), 32767);
    EXPECT_EQ(vb::CInt(-32768.5), -32768);
    EXPECT_THROW(vb::CInt(32767.5), std::overflow_error);
    EXPECT_THROW(vb::CInt(-32769), std::overflow_error);
    EXPECT_EQ(vb::CLng(2147483646.5), 2147483646);
    EXPECT_THROW(vb::CLng(2147483647.5), std::overflow_error);
    EXPECT_THROW(vb::CLng(std::numeric_limits<double>::quiet_NaN()), std::overflow_error);
}

// Lowercase "mm" and "mmmm" mean month here, as two digits or the full English name, and "MMM" is
// the English abbreviation. "d" has no leading zero. An invalid QDate gives an empty string.
TEST_F(DateTest, FormatsInEnglishWhateverTheLocale) {
    const struct {
        QDate date;
        const char* pattern;
        const char* text;
    } cases[] = {
        {QDate(2012, 8, 15), "dd-MMM-yyyy", "15-Aug-2012"},
        {QDate(2012, 8, 15), "dd-MMM-yy", "15-Aug-12"},
        {QDate(2012, 8, 15), "dd-mm-yyyy", "15-08-2012"},
        {QDate(2000, 1, 5), "dd-MMM-yyyy", "05-Jan-2000"},
        {QDate(2003, 3, 9), "d mmmm yyyy", "9 March 2003"},
        {QDate(1999, 12, 31), "dd/mm/yy", "31/12/99"},
        {QDate(2012, 5, 1), "dd-MMM-yyyy", "01-May-2012"},
        {QDate(), "dd-MMM-yyyy", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::FormatDate(c.date, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.pattern;
}

// "n" is minutes. With AM/PM the clock has 12 hours: hour 0 shows as 12 AM and hour 12 as PM. The
// pattern's letter case does not matter, and "am/pm" still writes uppercase. Without it, "hh" is
// the 24-hour hour.
TEST_F(DateTest, FormatsTimesOfDayInTwelveAndTwentyFourHourForms) {
    const struct {
        QTime time;
        const char* pattern;
        const char* text;
    } cases[] = {
        {QTime(9, 5), "h:n AM/PM", "9:5 AM"},       {QTime(14, 30), "h:n AM/PM", "2:30 PM"},
        {QTime(0, 0), "h:n AM/PM", "12:0 AM"},      {QTime(0, 59), "h:n AM/PM", "12:59 AM"},
        {QTime(11, 59), "h:n AM/PM", "11:59 AM"},   {QTime(12, 0), "h:n AM/PM", "12:0 PM"},
        {QTime(12, 1), "h:n AM/PM", "12:1 PM"},     {QTime(23, 59), "h:n AM/PM", "11:59 PM"},
        {QTime(9, 5), "hh:nn", "09:05"},            {QTime(14, 30), "HH:NN", "14:30"},
        {QTime(0, 0), "hh:nn", "00:00"},            {QTime(13, 4, 7), "hh:nn:ss", "13:04:07"},
        {QTime(13, 4), "hh:nn am/pm", "01:04 PM"},  {QTime(), "h:n AM/PM", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vb::FormatTime(c.time, QString::fromLatin1(c.pattern)), QString::fromLatin1(c.text))
            << c.pattern << " " << c.time.toString().toStdString();
}

// Month names are accepted in any case, abbreviated or in full. A time after an ISO date is
// ignored. Two-digit year 30 becomes 1930 and 29 becomes 2029. Impossible dates, unknown months,
// empty text and a missing year all give an invalid QDate.
TEST_F(DateTest, ReadsTheProgramsDateForms) {
    const struct {
        const char* text;
        QDate date;
    } cases[] = {
        {"15-Aug-2012", QDate(2012, 8, 15)}, {"15-aug-12", QDate(2012, 8, 15)},
        {"15-08-2012", QDate(2012, 8, 15)},  {"2012-08-15", QDate(2012, 8, 15)},
        {"2012-08-15 10:30:00", QDate(2012, 8, 15)},
        {"1-January-1990", QDate(1990, 1, 1)}, {"01/05/30", QDate(1930, 5, 1)},
        {"01/05/29", QDate(2029, 5, 1)},
        {"31-Feb-2012", QDate()},            {"15-Foo-2012", QDate()},
        {"", QDate()},                       {"15-Aug", QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(vb::ParseDate(QString::fromLatin1(c.text)), c.date) << c.text;
}

// Months count from 1. Numbers outside 1..12 give an empty QString.
TEST(MonthTest, EnglishNames) {
    EXPECT_EQ(vb::MonthName(1), QStringLiteral("January"));
    EXPECT_EQ(vb::MonthName(9), QStringLiteral("September"));
    EXPECT_EQ(vb::MonthAbbrev(9), QStringLiteral("Sep"));
    EXPECT_EQ(vb::MonthName(0), QString());
    EXPECT_EQ(vb::MonthName(13), QString());
}

}  // namespace
