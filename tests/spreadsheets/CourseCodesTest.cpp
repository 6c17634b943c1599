/*
 * Tests the course and language code helpers: CourseName and CourseNumber convert between course
 * numbers and names, and LanguageName reads a code or a name. CombinationCourse looks subject
 * codes up in the Subjects table of a template database copy.
 */
#include "spreadsheets/CourseCodes.h"

#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(CourseCodes, CourseNames) {
    // Only 1, 2 and 3 have names; every other number shows as a dash.
    const std::pair<qint16, const char*> cases[] = {{1, "Arts"}, {2, "Commerce"}, {3, "Science"},
                                                    {0, "-"},    {4, "-"},        {-1, "-"}};
    for (const auto& [course, name] : cases) EXPECT_EQ(CourseName(course), QLatin1String(name)) << course;
}

TEST(CourseCodes, CourseNumbers) {
    // A leading number wins over the words after it and must lie between 0 and 255, so 256, -1 and
    // 1000 give 0. Without a number, the name is matched regardless of case, and a text that
    // matches nothing gives 0.
    const std::pair<const char*, int> cases[] = {
        {"Commerce", 2}, {"3", 3},         {"ARTS", 1},     {"", 0},         {"Science", 3},
        {"2 Arts", 2},   {"255", 255},     {"256", 0},      {"-1 Arts", 0},  {"Basic", 0},
        {"Fine Arts and Commerce", 1},     {"computer science", 2},          {"1000 Sci", 0},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(CourseNumber(QLatin1String(text)), number) << text;
}

TEST(CourseCodes, LanguageNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"2", "English"}, {"kannada", "Kannada"}, {"Hindi", ""},    {"1", "Kannada"}, {"ur", "Urdu"},
        {"MA", "Marathi"}, {"tamil", "Tamil"},    {"Te", "Telugu"}, {"7", ""},        {"", ""},
        {"99999", ""},    {"6 Kannada", "Telugu"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(LanguageName(QLatin1String(code)), QLatin1String(name)) << code;
}

TEST(CourseCodes, CombinationCourses) {
    testing_support::TempFolders folders;
    auto database = testing_support::OpenTemplateCopy(folders.dataFolder() + QStringLiteral("/pua"));
    const std::pair<const char*, int> cases[] = {
        {"0102", 0},          // four characters: no lookup
        {"01022122", 2},      // Business Studies, Accountancy
        {"01022829", 3},      // Mathematics, Physics
        {"0102050612", 1},    // History, Economics (Arts and Commerce), Sociology
        {"0102122829", 3},    // the last core subject decides
        {"0102ZZ", 0},        // an unknown code changes nothing
        {"010228291", 3},     // a last single character finds nothing
    };
    for (const auto& [subjects, course] : cases)
        EXPECT_EQ(CombinationCourse(*database, QLatin1String(subjects)), course) << subjects;
    // Without the Subjects table a lookup throws, but a four-character combination never queries
    // it and still gives 0.
    database->exec(QStringLiteral("DROP TABLE Subjects"));
    EXPECT_THROW(CombinationCourse(*database, QStringLiteral("01022829")), std::exception);
    EXPECT_EQ(CombinationCourse(*database, QStringLiteral("0102")), 0);
}

}  // namespace
