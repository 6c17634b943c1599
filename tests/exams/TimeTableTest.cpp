// The stored and the downloaded time table as the window lists them, and Save.
#include "ExamsFixture.h"

#include "exams/TimeTable.h"
#include "exams/TimeTableFile.h"

using exams_test::ExamsTest;
using namespace exams;

namespace {

// Two records in the layout code, subject, then date, from and to for the first year and again for
// the second year. They mix the accepted date and time forms, and the CR LF after each ";" becomes
// the head of the next record's code.
const QString kGoodFile = QStringLiteral(
    "01|English|01-03-2017|10:00|13:15|02-03-2017|2:00 PM|5:15 PM;\r\n"
    "28|Mathematics|2017-03-04|9:05 AM|12:20 PM|06/03/2017|14:00|17:15;\r\n");

// Returns the first line whose code matches exactly, or null. Codes read from a file keep any
// leading CR LF, so "28" does not find "\r\n28".
const TimeTableLine* lineOf(const std::vector<TimeTableLine>& lines, const QString& code) {
    for (const TimeTableLine& l : lines)
        if (l.code == code) return &l;
    return nullptr;
}

}  // namespace

TEST_F(ExamsTest, TheStoredViewGivesEverySubjectOneRowPerYear) {
    // Seeds stored rows for code 28 in both years; the first-year row has a NULL end time, which
    // the view must show as an empty cell.
    addTimeTableRow(QStringLiteral("28"), 2, QStringLiteral("2017-03-06"), QStringLiteral("14:00:00"),
                    QStringLiteral("17:15:00"));
    addTimeTableRow(QStringLiteral("28"), 1, QStringLiteral("2017-03-04"), QStringLiteral("09:05:00"), QVariant());
    // The stored view must give exactly one line for each subject the fixture lists.
    const int subjects = listedSubjects();
    ASSERT_GT(subjects, 10);

    const auto first = StoredTimeTable(db(), 1);
    ASSERT_EQ(static_cast<int>(first.size()), subjects);
    EXPECT_EQ(first.front().code, QStringLiteral("01"));
    EXPECT_EQ(first.front().subject, QStringLiteral("English"));
    // Strictly increasing codes prove both the string ordering and that no code appears twice.
    for (size_t i = 1; i < first.size(); ++i) EXPECT_LT(first[i - 1].code, first[i].code);
    const TimeTableLine* maths = lineOf(first, QStringLiteral("28"));
    ASSERT_TRUE(maths);
    // A stored yyyy-MM-dd date comes back as dd-MM-yyyy and an HH:mm:ss time as HH:mm; a NULL time
    // becomes an empty string.
    EXPECT_EQ(maths->date, QStringLiteral("04-03-2017"));
    EXPECT_EQ(maths->from, QStringLiteral("09:05"));
    EXPECT_EQ(maths->to, QString());
    // The id field carries the stored row's id as text, which ties a listed line to its row.
    EXPECT_EQ(maths->id, scalar(QStringLiteral("SELECT id FROM timetable WHERE code='28' AND puc=1")).toString());
    // A new row is empty, and no subject titled "-" is listed.
    EXPECT_EQ(lineOf(first, QStringLiteral("01"))->date, QString());
    // Listing year 1 inserted an empty row for each listed subject that lacked one, while year 2
    // still holds only the seeded row.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable WHERE puc=1")), subjects);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable WHERE puc=2")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable t JOIN Subjects s ON s.Code=t.code WHERE s.Title='-'")), 0);

    // Showing it again, and the other year, adds nothing twice.
    StoredTimeTable(db(), 1);
    // A second call for year 1 and a first call for year 2 must leave exactly one row per subject
    // and year; the GROUP BY query below looks for any duplicated pair.
    const auto second = StoredTimeTable(db(), 2);
    EXPECT_EQ(lineOf(second, QStringLiteral("28"))->from, QStringLiteral("14:00"));
    EXPECT_EQ(lineOf(second, QStringLiteral("28"))->to, QStringLiteral("17:15"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable")), 2 * subjects);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT code, puc FROM timetable GROUP BY code, puc "
                                   "HAVING COUNT(*) > 1)")),
              0);
}

TEST_F(ExamsTest, TheDownloadedViewShowsTheYearsFieldsAsTheyRead) {
    // The extra record has a code led by CR LF, a title with blanks and a line break, an
    // unreadable date, a time without minutes, and no second-year fields at all.
    const auto records = ReadTimeTableFile(kGoodFile + QStringLiteral("99| Odd\r\n|someday|10|;"));
    // The same records give both years' views: one line per record in file order, and no id
    // because nothing is stored.
    const auto first = DownloadedTimeTable(records, 1);
    const auto second = DownloadedTimeTable(records, 2);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(second.size(), 3u);
    const struct {
        // A reference into first or second, both of which outlive the loop.
        const TimeTableLine& line;
        const char* code;
        const char* subject;
        const char* date;
        const char* from;
        const char* to;
    } cases[] = {
        {first[0], "01", "English", "01-03-2017", "10:00", "13:15"},
        {second[0], "01", "English", "02-03-2017", "14:00", "17:15"},
        {first[1], "\r\n28", "Mathematics", "04-03-2017", "09:05", "12:20"},
        {second[1], "\r\n28", "Mathematics", "06-03-2017", "14:00", "17:15"},
        // Unreadable and missing fields give empty cells; code and title are shown as they stand.
        {first[2], "\r\n99", " Odd\r\n", "", "", ""},
        {second[2], "\r\n99", " Odd\r\n", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line.code, QString::fromLatin1(c.code));
        EXPECT_EQ(c.line.subject, QString::fromLatin1(c.subject));
        // Dates and times are reformatted whatever form the file used, so "9:05 AM" shows as
        // "09:05" and "2:00 PM" as "14:00".
        EXPECT_EQ(c.line.date, QString::fromLatin1(c.date)) << c.code;
        EXPECT_EQ(c.line.from, QString::fromLatin1(c.from)) << c.code;
        EXPECT_EQ(c.line.to, QString::fromLatin1(c.to)) << c.code;
        EXPECT_TRUE(c.line.id.isEmpty());
    }
}

TEST_F(ExamsTest, SaveReplacesBothYearsWithTheTrimmedRecords) {
    // Code 05 is in no record, so its row survives only if Save merges instead of replacing.
    addTimeTableRow(QStringLiteral("05"), 1, QStringLiteral("2016-03-01"), QStringLiteral("10:00:00"),
                    QStringLiteral("13:00:00"));
    // Listing year 2 adds a row per subject, so the table holds far more rows than Save should
    // leave.
    StoredTimeTable(db(), 2);
    const QString file = kGoodFile +
                         // the same code again: the later values hold
                         QStringLiteral(" 01 |English|03-03-2017|11:00|14:00|04-03-2017|11:30 AM|12:30 PM;\r\n") +
                         // short record, unreadable date: stored with empty columns
                         QStringLiteral("02|Kannada|31-02-2017|10:00;\r\n") +
                         // codes that no subject has
                         QStringLiteral("2|Two|01-03-2017|10:00|13:00;\r\n99|None|01-03-2017|10:00|13:00;\r\nEnd");
    // 4 counts the usable records: the two of kGoodFile, the repeated 01 once trimmed, and the
    // short 02. Codes 2 and 99 match no subject ("2" is not padded to "02"), and the trailing
    // "End" has no ";".
    EXPECT_EQ(SaveTimeTable(db(), ReadTimeTableFile(file)), 4);

    db::Statement st = db().prepare(
        QStringLiteral("SELECT code, puc, edate, etime1, etime2 FROM timetable ORDER BY code, puc"));
    QStringList rows;
    // Each row is formatted as code/year date start end, and a NULL column prints as empty text.
    while (st.step())
        rows << QStringLiteral("%1/%2 %3 %4 %5").arg(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4));
    // Only codes 01, 02 and 28 remain. The later 01 record replaced the earlier one. The short 02
    // record kept its readable start time in year 1 and got empty columns everywhere else.
    EXPECT_EQ(rows, QStringList({
                        QStringLiteral("01/1 2017-03-03 11:00:00 14:00:00"),
                        QStringLiteral("01/2 2017-03-04 11:30:00 12:30:00"),
                        QStringLiteral("02/1  10:00:00 "),
                        QStringLiteral("02/2   "),
                        QStringLiteral("28/1 2017-03-04 09:05:00 12:20:00"),
                        QStringLiteral("28/2 2017-03-06 14:00:00 17:15:00"),
                    }));
    // The unreadable date is stored as NULL, not as empty text, in both years.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable WHERE edate IS NULL AND code='02'")), 2);

    // What Save stored reads back in the stored view.
    const auto first = StoredTimeTable(db(), 1);
    EXPECT_EQ(lineOf(first, QStringLiteral("01"))->date, QStringLiteral("03-03-2017"));
    EXPECT_EQ(lineOf(first, QStringLiteral("01"))->from, QStringLiteral("11:00"));
}

TEST_F(ExamsTest, SaveKeepsTheStoredTableWhenNothingIsUsable) {
    addTimeTableRow(QStringLiteral("05"), 1, QStringLiteral("2016-03-01"), QStringLiteral("10:00:00"),
                    QStringLiteral("13:00:00"));
    // Every input yields either no record or only records whose codes match no subject. For
    // example, ";;;" gives three records with one empty field each, and "1", "100" and "AB" are
    // not subject codes.
    const QString files[] = {
        QString(),
        QStringLiteral("01|English|01-03-2017|10:00|13:15"),  // no ";": no record
        QStringLiteral("<html><body>Internal error</body></html>;"),
        QStringLiteral(";;;"),
        QStringLiteral("1|English;100|X;AB|Y;"),
    };
    for (const QString& file : files) {
        // Zero means nothing was written: the seeded 05 row and its start time must survive, so
        // Save may not delete until it has a usable record.
        EXPECT_EQ(SaveTimeTable(db(), ReadTimeTableFile(file)), 0) << file.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable")), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT etime1 FROM timetable WHERE code='05'")).toString(),
                  QStringLiteral("10:00:00"));
    }
}

TEST_F(ExamsTest, AFailedSaveLeavesTheStoredTableAsItWas) {
    addTimeTableRow(QStringLiteral("05"), 1, QStringLiteral("2016-03-01"), QStringLiteral("10:00:00"),
                    QStringLiteral("13:00:00"));
    // A write that fails half way (after the delete and the first rows) undoes everything.
    db().execScript(QStringLiteral("CREATE TRIGGER stop_28 BEFORE INSERT ON timetable WHEN NEW.code='28' "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    // The db::Error from the aborted insert reaches the caller, and the delete and the 01 inserts
    // are undone with it, leaving only the seeded row.
    EXPECT_THROW(SaveTimeTable(db(), ReadTimeTableFile(kGoodFile)), db::Error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM timetable WHERE code='05'")), 1);
}
