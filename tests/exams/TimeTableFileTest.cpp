// The time-table file as the server gives it: records, fields, and the dates and times it may hold.
#include "exams/TimeTableFile.h"

#include "platform/net/Download.h"

#include <gtest/gtest.h>

using namespace exams;

// Fields are split on "|" and records on ";" with no trimming, so the CR LF after the first ";"
// stays at the head of the second record's code, the "\n" inside the title stays, and the trailing
// "||" gives two empty fields.
TEST(TimeTableFile, RecordsEndWithSemicolonsAndFieldsKeepTheirBlanksAndLineBreaks) {
    const auto records = ReadTimeTableFile(QStringLiteral("01|English|1-3-2017;\r\n 02 |Kan\nnada||;\r\n"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0], QStringList({QStringLiteral("01"), QStringLiteral("English"), QStringLiteral("1-3-2017")}));
    EXPECT_EQ(records[1], QStringList({QStringLiteral("\r\n 02 "), QStringLiteral("Kan\nnada"), QString(), QString()}));

    // The piece after the last ";" is never a record.
    EXPECT_TRUE(ReadTimeTableFile(QStringLiteral("01|English|1-3-2017|10:00|13:15")).empty());
    // A null string holds no ";", so it yields no record at all.
    EXPECT_TRUE(ReadTimeTableFile(QString()).empty());
    const auto lastDropped = ReadTimeTableFile(QStringLiteral("01|English;02|Kannada"));
    ASSERT_EQ(lastDropped.size(), 1u);
    EXPECT_EQ(lastDropped[0].value(0), QStringLiteral("01"));
    // An empty record is a record with one empty field.
    const auto empty = ReadTimeTableFile(QStringLiteral(";;"));
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_EQ(empty[1], QStringList(QString()));
}

TEST(TimeTableFile, ReadsTheAcceptedDateAndTimeForms) {
    const struct {
        const char* text;
        QDate date;
    } dates[] = {
        {"01-03-2017", QDate(2017, 3, 1)}, {"1-3-2017", QDate(2017, 3, 1)},   {"01/03/2017", QDate(2017, 3, 1)},
        {"2017-03-01", QDate(2017, 3, 1)}, {"01-Mar-2017", QDate(2017, 3, 1)}, {" 01-mar-2017\r\n", QDate(2017, 3, 1)},
        {"31-02-2017", QDate()},           {"March 1, 2017", QDate()},         {"01-03-17", QDate()},
        {"", QDate()},                     {"tba", QDate()},
    };
    // Each row pairs a text with the date ReadExamDate must give, and a null QDate marks text it
    // must reject: an impossible day, a spelled-out month with a comma, a two-digit year, an empty
    // string or free text. Surrounding blanks and CR LF are accepted, and the month abbreviation
    // matches in either case.
    for (const auto& d : dates) EXPECT_EQ(ReadExamDate(QString::fromLatin1(d.text)), d.date) << d.text;

    const struct {
        const char* text;
        QTime time;
    } times[] = {
        {"10:00", QTime(10, 0)},    {"9:05", QTime(9, 5)},       {"14:30", QTime(14, 30)},  {"00:00", QTime(0, 0)},
        {"23:59", QTime(23, 59)},   {"9:05 AM", QTime(9, 5)},    {"2:30 PM", QTime(14, 30)}, {"12:00 AM", QTime(0, 0)},
        {"12:15 PM", QTime(12, 15)}, {"11:59 pm", QTime(23, 59)}, {" 10:00\r\n", QTime(10, 0)},
        {"24:00", QTime()},         {"13:00 PM", QTime()},       {"0:30 AM", QTime()},      {"10.00", QTime()},
        {"10:60", QTime()},         {"", QTime()},
    };
    // The twelve-hour forms map 12 AM to midnight and 12 PM to noon, so "12:00 AM" gives 00:00 and
    // "2:30 PM" gives 14:30. An hour of 0 or above 12 with AM or PM, "24:00", a minute of 60 and a
    // dot separator all give a null QTime.
    for (const auto& t : times) EXPECT_EQ(ReadExamTime(QString::fromLatin1(t.text)), t.time) << t.text;
}

// Found needs ok, no cancel and status 200, so a 204 with ok set is still Failed. On a 200 reply a
// body with exactly "404 Not Found" is NotFound, but the lower-case text is Found, so the match is
// case-sensitive. A 404 status is NotFound whatever the body, while a 500 with the same text is
// Failed.
TEST(TimeTableFile, OnlyAWholeSuccessfulAnswerCounts) {
    const struct {
        bool ok;
        bool cancelled;
        long status;
        const char* body;
        TimeTableAnswer kind;
    } cases[] = {
        {true, false, 200, "01|English;", TimeTableAnswer::Found},
        {true, false, 200, "", TimeTableAnswer::Found},
        {true, false, 200, "<h1>404 Not Found</h1>", TimeTableAnswer::NotFound},
        {true, false, 200, "<h1>404 not found</h1>", TimeTableAnswer::Found},
        {false, false, 404, "<h1>Not here</h1>", TimeTableAnswer::NotFound},
        {false, false, 500, "<h1>404 Not Found</h1>", TimeTableAnswer::Failed},
        {false, false, 200, "01|Eng", TimeTableAnswer::Failed},  // cut short
        {false, false, 0, "", TimeTableAnswer::Failed},          // no answer
        {false, true, 200, "01|Eng", TimeTableAnswer::Failed},
        {true, false, 204, "", TimeTableAnswer::Failed},
    };
    for (const auto& c : cases) {
        net::Result result;
        result.ok = c.ok;
        result.cancelled = c.cancelled;
        result.status = c.status;
        // The status and body are streamed so that a failing row names its own case.
        EXPECT_EQ(ClassifyTimeTableAnswer(result, QByteArray(c.body)), c.kind) << c.status << " " << c.body;
    }
}
