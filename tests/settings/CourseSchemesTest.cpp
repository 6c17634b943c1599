// Courses and subject combinations: codes, the subjects a course offers, the editor's rules and
// the rewrite of Schemes.
#include "SettingsFixture.h"

#include "settings/CourseSchemes.h"
#include "settings/SchoolInfoDetails.h"
#include "settings/SchoolInfoSave.h"
#include "settings/SettingsError.h"

using namespace schoolinfo;
using settings_test::SettingsTest;

namespace {

using Subjects = std::array<QString, 4>;

// Builds the four subject texts of one combination; each is written as "NN, Title", the form that
// CombinationCode and CombinationTitles take apart.
Subjects texts(const char* a, const char* b, const char* c, const char* d) {
    return {QString::fromLatin1(a), QString::fromLatin1(b), QString::fromLatin1(c), QString::fromLatin1(d)};
}

// CombinationCode sorts the array in place by the number before the comma and joins the numbers
// two digits each. For example, 31, 12, 27, 05 become 05, 12, 27, 31 and the code "05122731", and
// the array is left in that sorted order.
TEST(CombinationCode, SortsByTheLeadingNumbers) {
    Subjects s = texts("31, Geography", "12, Sociology", "27, Psychology", "05, History");
    EXPECT_EQ(CombinationCode(s), QStringLiteral("05122731"));
    EXPECT_EQ(s, texts("05, History", "12, Sociology", "27, Psychology", "31, Geography"));

    // The leading number is compared as a value, not as text: "5" and "05" count as equal and both
    // come out as "05", while 7 and 6 swap, giving "05050607"; equal numbers are both kept.
    Subjects same = texts("5, A", "05, B", "7, C", "6, D");
    EXPECT_EQ(CombinationCode(same), QStringLiteral("05050607"));
}

// Titles are the text after each comma, joined by commas without spaces, in the order given rather
// than the sorted order.
TEST(CombinationCode, TitlesKeepTheEnteredOrder) {
    EXPECT_EQ(CombinationTitles(texts("31, Geography", "12, Sociology", "27, Psychology", "05, History")),
              QStringLiteral("Geography,Sociology,Psychology,History"));
}

// CourseNumber counts from 1, and CourseFromNumber maps 2 back to Commerce. It gives Science for
// 7, a number past the last course. The Kannada names are compared with fixed Latin-1 strings.
TEST(CourseNames, NumbersAndKannadaNames) {
    EXPECT_EQ(CourseNumber(QStringLiteral("Arts")), 1);
    EXPECT_EQ(CourseNumber(QStringLiteral("Commerce")), 2);
    EXPECT_EQ(CourseNumber(QStringLiteral("Science")), 3);
    EXPECT_EQ(CourseKannadaName(QStringLiteral("Arts")), QString::fromLatin1("\x50\xC0\xAF\xC1"));
    EXPECT_EQ(CourseKannadaName(QStringLiteral("Commerce")), QString::fromLatin1("\xAA\xC1\x74\xC2\x64\xE5"));
    EXPECT_EQ(CourseKannadaName(QStringLiteral("Science")), QString::fromLatin1("\xAB\x65\xC1\xD5\xA3\xC0"));
    EXPECT_EQ(CourseFromNumber(2), QStringLiteral("Commerce"));
    EXPECT_EQ(CourseFromNumber(7), QStringLiteral("Science"));
}

TEST(SubjectChecks, IncompleteSameOrAccepted) {
    // Each entry is the position chosen in one of the four subject boxes; -1 stands for an empty
    // box and makes the set Incomplete.
    EXPECT_EQ(CheckSubjects({0, 1, 2, -1}), SubjectCheck::Incomplete);
    // Position 0 appears twice, so the check reports SameSubject; the next case shows that the
    // order of distinct positions does not matter.
    EXPECT_EQ(CheckSubjects({0, 1, 0, 3}), SubjectCheck::SameSubject);
    EXPECT_EQ(CheckSubjects({3, 1, 2, 0}), SubjectCheck::Accepted);
}

// Fixture for the database cases; it adds nothing to SettingsTest.
class SchemesTest : public SettingsTest {};

TEST_F(SchemesTest, ACourseOffersItsNonLanguageSubjectsInCodeOrder) {
    // SubjectsForCourse counts courses from 0, unlike CourseNumber: 1 is Commerce and 2 Science,
    // and the texts come in code order.
    const QStringList commerce = SubjectsForCourse(db(), 1);
    EXPECT_EQ(commerce, (QStringList{QStringLiteral("06, Economics"), QStringLiteral("21, Business Studies"),
                                     QStringLiteral("22, Accountancy"), QStringLiteral("23, Statistics"),
                                     QStringLiteral("24, Basic Mathematics"), QStringLiteral("33, Computer Science")}));
    const QStringList science = SubjectsForCourse(db(), 2);
    EXPECT_TRUE(science.contains(QStringLiteral("29, Physics")));
    // No course, including course 0, offers subject code 01 or 02.
    for (const QString& s : SubjectsForCourse(db(), 0) + science + commerce)
        EXPECT_FALSE(s.startsWith(QStringLiteral("01,")) || s.startsWith(QStringLiteral("02,"))) << s.toStdString();
}

TEST_F(SchemesTest, SaveWritesTheRowsAndTheNextOpeningListsThemByCourseAndCode) {
    const std::vector<SchemeRow> rows = {
        {QStringLiteral("Science"), texts("32, Biology", "29, Physics", "30, Chemistry", "28, Mathematics"), 60},
        {QStringLiteral("Arts"), texts("31, Geography", "12, Sociology", "27, Psychology", "05, History"), 40},
        {QStringLiteral("Arts"), texts("31, Geography", "12, Sociology", "27, Psychology", "05, History"), 40},
        {QStringLiteral("Commerce"), texts("22, Accountancy", "21, Business Studies", "06, Economics", "23, Statistics"), 150},
    };
    // This row also has SCH 1; the count of two Arts rows below shows that WriteSchemes removed it
    // instead of keeping it beside the new rows.
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code) VALUES ('Old', 1, '01020304')"));
    WriteSchemes(db(), rows);

    db::RecordSet rs;
    // Course holds the English name, CRS the Kannada one, SCH the course number, Code the sorted
    // combination code and Com the titles in the entered order.
    rs.open(db(), QStringLiteral("SELECT Course, CRS, SCH, Code, Com, Intake FROM Schemes WHERE SCH=1"));
    ASSERT_EQ(rs.recordCount(), 2);  // a combination added twice is stored twice
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Arts"));
    EXPECT_EQ(rs.field(1).toString(), QString::fromLatin1("\x50\xC0\xAF\xC1"));
    EXPECT_EQ(rs.field(3).toString(), QStringLiteral("05122731"));
    EXPECT_EQ(rs.field(4).toString(), QStringLiteral("Geography,Sociology,Psychology,History"));
    EXPECT_EQ(rs.field(5).toInt(), 40);
    // The Science subjects 32, 29, 30, 28 are stored under SCH 3 with the sorted code 28293032.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Code FROM Schemes WHERE SCH=3")).toString(), QStringLiteral("28293032"));

    // LoadSchemes orders the rows by course name and then code, so both Arts rows come first, then
    // Commerce, then Science. Each row's subjects are rebuilt in sorted code order.
    const std::vector<SchemeRow> loaded = LoadSchemes(db());
    ASSERT_EQ(loaded.size(), 4u);
    EXPECT_EQ(loaded[0].course, QStringLiteral("Arts"));
    EXPECT_EQ(loaded[0].subjects, texts("05, History", "12, Sociology", "27, Psychology", "31, Geography"));
    EXPECT_EQ(loaded[2].course, QStringLiteral("Commerce"));
    EXPECT_EQ(loaded[2].intake, 150);
    EXPECT_EQ(loaded[3].course, QStringLiteral("Science"));
}

TEST_F(SchemesTest, ARowsCourseComesFromItsNumberAndAnUnknownCodeShowsWithoutTitle) {
    // The Course text is ignored and SCH 2 gives Commerce. The code splits into 06, 99, 21, 22; 99
    // names no known subject, so it shows as its number with an empty title.
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('whatever', 2, '06992122', 30)"));
    const std::vector<SchemeRow> loaded = LoadSchemes(db());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].course, QStringLiteral("Commerce"));
    EXPECT_EQ(loaded[0].subjects[1], QStringLiteral("99, "));
}

TEST_F(SchemesTest, AFailedRewriteKeepsTheOldRows) {
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Arts', 1, '05101112', 40)"));
    // breakTable makes inserts into Schemes fail. One row left, still with its old code, shows
    // that the delete of the old rows was undone along with the failed inserts.
    breakTable(QStringLiteral("Schemes"), QStringLiteral("INSERT"));
    SchoolInfoChanges c;
    c.details = LoadInstitutionForm(app_);
    c.year = QStringLiteral("2012-13");
    c.schemes = std::vector<SchemeRow>{
        {QStringLiteral("Science"), texts("32, Biology", "29, Physics", "30, Chemistry", "28, Mathematics"), 60}};
    EXPECT_THROW(SaveSchoolInfo(app_, c), SettingsError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Schemes")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Code FROM Schemes")).toString(), QStringLiteral("05101112"));
}

TEST_F(SchemesTest, UnchangedListLeavesSchemesAlone) {
    db().exec(QStringLiteral("INSERT INTO Schemes (Course, SCH, Code, Intake) VALUES ('Arts', 1, '05101112', 40)"));
    // c.schemes is left unset here, and SaveSchoolInfo then writes nothing to Schemes, so the row
    // keeps its course text.
    SchoolInfoChanges c;
    c.details = LoadInstitutionForm(app_);
    c.year = QStringLiteral("2012-13");
    SaveSchoolInfo(app_, c);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Course FROM Schemes")).toString(), QStringLiteral("Arts"));
}

TEST(SchemeListEditor, AddEditDeleteAndTheChangeMark) {
    // A list built from stored rows starts unchanged and with no editor open.
    SchemeList list({{QStringLiteral("Arts"), texts("05, History", "10, Logic", "11, Political Science", "12, Sociology"), 40}});
    EXPECT_FALSE(list.changed());

    // A refused OK still marks the list changed and keeps the editor open.
    list.beginNew();
    // Subject positions 0, 1, 0, 3 repeat position 0, so accept refuses the row and adds nothing.
    EXPECT_EQ(list.accept(QStringLiteral("Arts"), texts("05, History", "10, Logic", "05, History", "12, Sociology"),
                          {0, 1, 0, 3}, 30),
              SubjectCheck::SameSubject);
    EXPECT_TRUE(list.changed());
    EXPECT_TRUE(list.editorOpen());
    EXPECT_EQ(list.rows().size(), 1u);

    // The editor opened by beginNew is still open after the refusal, so this accept appends a
    // second row and closes the editor.
    EXPECT_EQ(list.accept(QStringLiteral("Science"), texts("28, Mathematics", "29, Physics", "30, Chemistry", "32, Biology"),
                          {1, 2, 3, 5}, 60),
              SubjectCheck::Accepted);
    EXPECT_FALSE(list.editorOpen());
    ASSERT_EQ(list.rows().size(), 2u);
    EXPECT_EQ(list.rows()[1].course, QStringLiteral("Science"));

    // Editing replaces the row in place; Delete is refused meanwhile.
    ASSERT_TRUE(list.beginEdit(0));
    EXPECT_FALSE(list.remove(1));
    EXPECT_EQ(list.rows().size(), 2u);
    // Accepting while row 0 is being edited overwrites that row's subjects and intake; the row
    // count stays two.
    list.accept(QStringLiteral("Arts"), texts("05, History", "10, Logic", "11, Political Science", "27, Psychology"),
                {0, 1, 2, 9}, 45);
    EXPECT_EQ(list.rows()[0].subjects[3], QStringLiteral("27, Psychology"));
    EXPECT_EQ(list.rows()[0].intake, 45);
    EXPECT_EQ(list.rows().size(), 2u);

    // With the editor closed again, remove succeeds and the Science row moves up to position 0.
    EXPECT_TRUE(list.remove(0));
    ASSERT_EQ(list.rows().size(), 1u);
    EXPECT_EQ(list.rows()[0].course, QStringLiteral("Science"));
    // Position 3 is past the single remaining row, so beginEdit refuses it.
    EXPECT_FALSE(list.beginEdit(3));
}

}  // namespace
