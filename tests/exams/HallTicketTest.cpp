// The hall tickets' data: the default examination text, the numbers, the class and student lists,
// and the rows written for the report.
#include "HallTicketFixture.h"

#include "exams/HallTickets.h"

using exams_test::HallTicketTest;
using namespace exams;

TEST(HallTicketText, DefaultExaminationTextNumberAndYearOfStudy) {
    const struct {
        const char* year;
        const char* text;
    } texts[] = {{"2016-17", "FEB - 2017"}, {"2012-13", "FEB - 2013"}, {"1999-00", "FEB - 2000"}, {"", "FEB - 2000"}};
    for (const auto& t : texts) EXPECT_EQ(DefaultExamText(QString::fromLatin1(t.year)), QString::fromLatin1(t.text));

    const struct {
        QVariant roll;
        const char* number;
    } numbers[] = {{7, "123420160007"},      {1, "123420160001"},     {12, "123420160012"},
                   {123, "123420160123"},    {1234, "123420161234"},  {12345, "1234201612345"},
                   {QVariant(), "12342016"}, {QString(), "12342016"}, {0, "123420160000"}};
    for (const auto& n : numbers)
        EXPECT_EQ(HallTicketNumber(QStringLiteral("1234"), QStringLiteral("2016-17"), n.roll),
                  QString::fromLatin1(n.number));

    const struct {
        const char* cls;
        int year;
    } classes[] = {{"1-A", 1}, {"2-D", 2}, {"2", 2}, {"1", 1}, {"", 0}, {"A", 0}};
    for (const auto& c : classes) EXPECT_EQ(YearOfStudy(QString::fromLatin1(c.cls)), c.year) << c.cls;
}

TEST_F(HallTicketTest, ClassesAndStudentsOfACourseAndRegister) {
    const QString year = app_.gAcademicYear;
    EXPECT_EQ(HallTicketClasses(db(), 3, 0, year), QStringList({"1-A", "2"}));
    EXPECT_EQ(HallTicketClasses(db(), 3, 1, year), QStringList({"1-B"}));
    EXPECT_EQ(HallTicketClasses(db(), 1, 0, year), QStringList({"1-C"}));
    EXPECT_TRUE(HallTicketClasses(db(), 2, 0, year).isEmpty());
    EXPECT_TRUE(HallTicketClasses(db(), 3, -1, year).isEmpty());  // no register chosen

    // Roll-number order; the student without a roll number comes first; last year's student is not listed.
    const auto students = HallTicketStudents(db(), year, QStringLiteral("1-A"), 3, 0);
    QStringList texts;
    std::vector<qint64> sids;
    for (const auto& s : students) {
        texts << s.text;
        sids.push_back(s.sid);
    }
    EXPECT_EQ(texts, QStringList({"A13\tCHANDAN", "A14\tDEEPA", "A11\tANAND", "A12\tBHAVYA"}));
    EXPECT_EQ(sids, (std::vector<qint64>{13, 14, 11, 12}));
    EXPECT_TRUE(HallTicketStudents(db(), year, QStringLiteral("1-A"), 3, 1).empty());
}

TEST_F(HallTicketTest, RowsForTheSelectedStudentsAndTheSubjectsWithATimeTableRow) {
    db().exec(QStringLiteral("INSERT INTO tmprp2 (RF, T1) VALUES (1, 'old')"));
    const int rows = WriteHallTicketRows(db(), {12, 11, 13}, QStringLiteral("1-A"), app_.gAcademicYear,
                                         app_.gCollegeCode);
    const QStringList expected = {
        // Bhavya: Hindi has no row; the subject string ends after Physics.
        "12|01|English|01-03-2017|9:5 AM|12:20 PM|1234201612345",
        "12|28|Mathematics|04-03-2017|11:59 AM|12:0 PM|1234201612345",
        "12|29|Physics|06-03-2017|12:0 AM|12:30 AM|1234201612345",
        // Anand: this year's roll number; Kannada with empty date and times; no Chemistry; Biology
        // only for the second year.
        "11|01|English|01-03-2017|9:5 AM|12:20 PM|123420160007",
        "11|02|Kannada||||123420160007",
        "11|28|Mathematics|04-03-2017|11:59 AM|12:0 PM|123420160007",
        "11|29|Physics|06-03-2017|12:0 AM|12:30 AM|123420160007",
        // Chandan has no roll number.
        "13|01|English|01-03-2017|9:5 AM|12:20 PM|12342016",
        "13|02|Kannada||||12342016",
        "13|28|Mathematics|04-03-2017|11:59 AM|12:0 PM|12342016",
        "13|29|Physics|06-03-2017|12:0 AM|12:30 AM|12342016",
    };
    EXPECT_EQ(ticketRows(), expected);
    EXPECT_EQ(rows, expected.size());
}

TEST_F(HallTicketTest, TheYearOfStudyComesFromTheClassCode) {
    WriteHallTicketRows(db(), {15}, QStringLiteral("2"), app_.gAcademicYear, app_.gCollegeCode);
    EXPECT_EQ(ticketRows(), QStringList({"15|01|English|02-03-2017|1:0 PM|11:59 PM|123420160001",
                                         "15|32|Biology|08-03-2017|2:0 PM|5:15 PM|123420160001"}));
    // No class chosen: no year of study, no rows; nobody selected: none either, and the old rows go.
    for (const QString& cls : {QString(), QStringLiteral("1-A")}) {
        WriteHallTicketRows(db(), cls.isEmpty() ? std::vector<qint64>{11} : std::vector<qint64>{}, cls,
                            app_.gAcademicYear, app_.gCollegeCode);
        EXPECT_TRUE(ticketRows().isEmpty()) << cls.toStdString();
    }
}
