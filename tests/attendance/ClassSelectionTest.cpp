// The class and subject selector: the codes collected from the students' subject strings, the
// lists read from the database, and the chain of lists as the windows use it.
#include "AttendanceFixture.h"

#include "attendance/ClassSelection.h"
#include "attendance/ClassSubjectSelector.h"
#include "platform/db/Database.h"

#include <QComboBox>

namespace {

using attendance_test::AttendanceTest;
using attendance_test::FixtureStudent;

TEST(CollectSubjectCodes, SortedDistinctWithoutZeros) {
    // Twenty-six distinct language pairs and thirteen distinct combinations: more than the
    // original fixed table held.
    QStringList manyLangs;
    std::vector<int> manyLangCodes;
    for (int n = 1; n <= 26; ++n) {
        // Each pair, "0141" up to "2666", yields codes 1 to 26 and 41 to 66. manyLangCodes is
        // pushed in that ascending order already.
        manyLangs << QStringLiteral("%1%2").arg(n, 2, 10, QLatin1Char('0')).arg(n + 40, 2, 10, QLatin1Char('0'));
    }
    for (int n = 1; n <= 26; ++n) manyLangCodes.push_back(n);
    for (int n = 41; n <= 66; ++n) manyLangCodes.push_back(n);
    QStringList manyCombs;
    std::vector<int> manyCombCodes;
    for (int n = 0; n < 13; ++n) {
        // Each value ("10305070" up to "22426282") yields four codes. The codes are pushed value
        // by value, so they need the sort below.
        manyCombs << QStringLiteral("%1%2%3%4").arg(10 + n).arg(30 + n).arg(50 + n).arg(70 + n);
        for (int base : {10, 30, 50, 70}) manyCombCodes.push_back(base + n);
    }
    std::sort(manyCombCodes.begin(), manyCombCodes.end());

    struct Case {
        const char* name;
        QStringList values;
        int pieces;
        std::vector<int> codes;
    } cases[] = {
        {"each language once", {"0102", "0201"}, 2, {1, 2}},
        {"reverse order", {"0201", "0102", "0201"}, 2, {1, 2}},
        {"empty and short values", {"", "03", "0"}, 2, {3}},
        {"non-numeric parts", {"ab01", "x", "-"}, 2, {1}},
        {"core blocks merged", {"05060708", "05061011"}, 4, {5, 6, 7, 8, 10, 11}},
        {"core reversed with a gap", {"1110  05", "08070605"}, 4, {5, 6, 7, 8, 10, 11}},
        {"twenty-six language pairs", manyLangs, 2, manyLangCodes},
        {"thirteen combinations", manyCombs, 4, manyCombCodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each value is cut into pieces of two characters. A piece that is not a positive number
        // ("ab", "  ", "0", "x", "-", or the empty second piece of "03") is dropped, and the codes
        // come back sorted without repeats.
        EXPECT_EQ(attendance::CollectSubjectCodes(c.values, c.pieces), c.codes);
    }
}

class ClassListsTest : public AttendanceTest {};

TEST_F(ClassListsTest, CoursesCombinationsAndClasses) {
    const auto courses = attendance::CourseItems(db());
    ASSERT_EQ(courses.size(), 2u);
    // Courses come sorted by name, with SCH as their data: Commerce (2) comes before Science (3).
    EXPECT_EQ(courses[0].text, QStringLiteral("Commerce"));
    EXPECT_EQ(courses[0].data, 2);
    EXPECT_EQ(courses[1].text, QStringLiteral("Science"));
    // "-" heads the list and stands for every combination of the course; each entry after it is
    // "Code, Com".
    EXPECT_EQ(attendance::CombinationItems(db(), 3), (QStringList{"-", "28293032, PCMB", "28293033, PCMC"}));

    // A student of last year only adds no class.
    addStudent({21, "OLD", 3, "0102", "28293032", "2-D", 1, ""}, QStringLiteral("2015-16"));
    const QString year = app_.gAcademicYear;
    struct Case {
        const char* combination;
        int course;
        QStringList classes;
    } cases[] = {
        {"-", 3, {"1-A", "1-B"}},
        {"28293032, PCMB", 3, {"1-A"}},
        {"28293033, PCMC", 3, {"1-A", "1-B"}},
        {"", 3, {}},  // no combination chosen finds nothing
        {"-", 2, {"1-C"}},
        {"-", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combination);
        // With course 3, "-" gives both classes and PCMB gives only 1-A (ANAND and CHANDAN). PCMC
        // gives 1-A (BHAVYA) and 1-B (DEEPA). Course 1 has no combinations here, so it gives no
        // classes.
        EXPECT_EQ(attendance::ClassCodes(db(), year, attendance::FilterFor(c.course, QString::fromLatin1(c.combination))),
                  c.classes);
    }
}

QStringList subjectTexts(const std::vector<attendance::ListItem>& items) {
    QStringList texts;
    for (const auto& item : items) texts << QStringLiteral("%1|%2").arg(item.text).arg(item.data);
    return texts;
}

TEST_F(ClassListsTest, SubjectsOfAClassLanguagesThenCore) {
    // A code the catalogue does not know (99) has no entry.
    addStudent({16, "FARIDA", 3, "9901", "28292930", "1-A", 4, ""});
    const QString year = app_.gAcademicYear;
    // Languages (data 1) come before core subjects (data 2), each group ascending. 33 comes from
    // BHAVYA, and FARIDA's 01 adds nothing new.
    EXPECT_EQ(subjectTexts(attendance::ClassSubjectItems(db(), year, QStringLiteral("1-A"), {3, std::nullopt})),
              (QStringList{"01, English|1", "02, Kannada|1", "03, Hindi|1", "28, Mathematics|2", "29, Physics|2",
                           "30, Chemistry|2", "32, Biology|2", "33, Computer Science|2"}));
    // The PCMB filter keeps only ANAND and CHANDAN. BHAVYA's 33 and FARIDA's codes drop out, while
    // languages 01 to 03 remain.
    EXPECT_EQ(subjectTexts(attendance::ClassSubjectItems(db(), year, QStringLiteral("1-A"),
                                                         attendance::FilterFor(3, QStringLiteral("28293032, PCMB")))),
              (QStringList{"01, English|1", "02, Kannada|1", "03, Hindi|1", "28, Mathematics|2", "29, Physics|2",
                           "30, Chemistry|2", "32, Biology|2"}));
    // A class with no students in the year gives an empty list.
    EXPECT_TRUE(attendance::ClassSubjectItems(db(), year, QStringLiteral("2-A"), {3, std::nullopt}).empty());
}

QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int n = 0; n < list->count(); ++n) texts << list->itemText(n);
    return texts;
}

TEST_F(ClassListsTest, ChainFromCourseToPart) {
    QWidget host;
    int loads = 0;
    attendance::ClassSubjectSelector::Hooks hooks;
    hooks.loader = [&] { ++loads; };
    attendance::ClassSubjectSelector selector(app_, &host, attendance::ClassSubjectSelector::Form::Full, hooks);
    // Theory and Practical exist before any course is filled in, but neither is chosen.
    EXPECT_EQ(entries(selector.lstTheory()), (QStringList{"Theory", "Practical"}));
    EXPECT_EQ(selector.lstTheory()->currentIndex(), -1);

    // Loading chooses the first course, which chains the combinations and the classes.
    selector.FillCourseList();
    EXPECT_EQ(selector.lstCourse()->currentText(), QStringLiteral("Commerce"));
    EXPECT_EQ(entries(selector.lstScheme()), (QStringList{"-", "21220623, BAES"}));
    EXPECT_EQ(selector.lstScheme()->currentText(), QStringLiteral("-"));
    EXPECT_EQ(entries(selector.lstClass()), QStringList{"1-C"});
    EXPECT_EQ(selector.lstClass()->currentIndex(), -1);
    // Filling the lists chooses the course and combination but not the class, so the loader has
    // not run.
    EXPECT_EQ(loads, 0);

    // A choice from code reacts as the user's does.
    selector.lstCourse()->setCurrentIndex(1);
    EXPECT_EQ(entries(selector.lstClass()), (QStringList{"1-A", "1-B"}));
    selector.lstScheme()->setCurrentIndex(1);
    EXPECT_EQ(entries(selector.lstClass()), QStringList{"1-A"});
    selector.lstClass()->setCurrentIndex(0);
    // Choosing a class fills its seven subjects without choosing one, and that choice costs one
    // load.
    EXPECT_EQ(selector.lstSubjects()->currentIndex(), -1);
    EXPECT_EQ(selector.lstSubjects()->count(), 7);
    EXPECT_EQ(loads, 1);

    // A language subject leaves only "Theory", chosen, and loads twice; a later core subject
    // brings "Practical" back with "Theory" still chosen.
    selector.lstSubjects()->setCurrentIndex(0);
    EXPECT_TRUE(selector.languageSubject());
    EXPECT_EQ(selector.subjectCode(), QStringLiteral("01"));
    EXPECT_EQ(entries(selector.lstTheory()), QStringList{"Theory"});
    EXPECT_EQ(selector.lstTheory()->currentText(), QStringLiteral("Theory"));
    // A language subject takes two loads, bringing the count from 1 to 3.
    EXPECT_EQ(loads, 3);
    selector.lstSubjects()->setCurrentIndex(3);
    EXPECT_FALSE(selector.languageSubject());
    EXPECT_EQ(entries(selector.lstTheory()), (QStringList{"Theory", "Practical"}));
    EXPECT_EQ(selector.lstTheory()->currentText(), QStringLiteral("Theory"));
    EXPECT_EQ(loads, 4);
    selector.lstTheory()->setCurrentIndex(1);
    EXPECT_EQ(loads, 5);

    // Another class refills the subjects with none chosen.
    selector.lstScheme()->setCurrentIndex(0);
    selector.lstClass()->setCurrentIndex(1);
    EXPECT_EQ(selector.lstSubjects()->currentIndex(), -1);
    // These are DEEPA's subjects: Lang 0102 plus the PCMC codes 28, 29, 30 and 33.
    EXPECT_EQ(entries(selector.lstSubjects()), (QStringList{"01, English", "02, Kannada", "28, Mathematics",
                                                            "29, Physics", "30, Chemistry", "33, Computer Science"}));
}

TEST_F(ClassListsTest, ShortFormNarrowsByCourseWithAllFirst) {
    QWidget host;
    int months = 0;
    attendance::ClassSubjectSelector::Hooks hooks;
    hooks.afterCourse = [&] { ++months; };
    attendance::ClassSubjectSelector selector(app_, &host, attendance::ClassSubjectSelector::Form::Short, hooks);
    // The short form creates no combination list and no theory/practical list.
    EXPECT_EQ(selector.lstScheme(), nullptr);
    EXPECT_EQ(selector.lstTheory(), nullptr);
    selector.FillCourseList();
    // Unlike the full form, filling the courses chooses none.
    EXPECT_EQ(selector.lstCourse()->currentIndex(), -1);
    selector.lstCourse()->setCurrentIndex(1);
    // afterCourse runs once for the course choice.
    EXPECT_EQ(months, 1);
    // Without a combination list, every Science class is offered.
    EXPECT_EQ(entries(selector.lstClass()), (QStringList{"1-A", "1-B"}));
    selector.lstClass()->setCurrentIndex(1);
    EXPECT_EQ(entries(selector.lstSubjects()), (QStringList{"All", "01, English", "02, Kannada", "28, Mathematics",
                                                            "29, Physics", "30, Chemistry", "33, Computer Science"}));
    // "All" comes first, and its data is kAllSubjects rather than a subject code.
    EXPECT_EQ(selector.lstSubjects()->itemData(0).toInt(), attendance::kAllSubjects);
}

}  // namespace
