// Class codes, the key-list status values and the number forms of the class lists.
#include "classlists/ClassCodes.h"
#include "common/LeftOnStatus.h"
#include "classlists/ClassLists.h"

#include <gtest/gtest.h>

using namespace classlists;

// Checks the pure helpers of the class lists against fixed inputs, with no database: building a
// class code from a year item and a section and reading year and section back, the status texts,
// zero padding, and parsing the typed start roll number.
TEST(ClassCodes, FromYearItemAndSection) {
    struct Case {
        const char* year;
        QString section;
        const char* code;
    } cases[] = {
        {"1st Year", QStringLiteral("-"), "1"},
        {"2nd Year", QStringLiteral("B"), "2-B"},
        {"1st Year", QStringLiteral("E"), "1-E"},          // typed, kept as typed
        {"2nd Year", QStringLiteral("Bio 2"), "2-Bio 2"},  // blanks and length kept
        {"1st Year", QStringLiteral("O'Neil"), "1-O'Neil"},
    };
    // Section "-" means none, so "1st Year" gives just "1"; any other section follows a hyphen
    // exactly as typed.
    for (const Case& c : cases) EXPECT_EQ(ClassCode(QString::fromLatin1(c.year), c.section), QLatin1String(c.code)) << c.code;
}

TEST(ClassCodes, YearOfStudyAndSectionBack) {
    struct Case {
        const char* code;
        int year;
        const char* section;
    } cases[] = {{"1", 1, "-"}, {"2-C", 2, "C"}, {"1-Bio", 1, "Bio"}, {"2C", 2, "-"}, {"", 0, "-"}};
    // Without a hyphen, "2C" still gives year 2 but section "-"; the empty code gives year 0.
    for (const Case& c : cases) {
        EXPECT_EQ(YearOfStudy(QString::fromLatin1(c.code)), c.year) << c.code;
        EXPECT_EQ(SectionOf(QString::fromLatin1(c.code)), QLatin1String(c.section)) << c.code;
    }
}

TEST(ClassCodes, StatusValues) {
    EXPECT_EQ(kStatusAdmitted, QStringLiteral("Admitted"));
    EXPECT_EQ(kStatusDropped, QStringLiteral("DROPED"));
    EXPECT_EQ(SupplementaryStatus(QStringLiteral("2016-17")), QStringLiteral("S2016-17"));
    // The date follows "Left on" with no blank: 5 August 2016 gives "05-Aug-16".
    EXPECT_EQ(LeftOnStatus(QDate(2016, 8, 5)), QStringLiteral("Left on05-Aug-16"));
    EXPECT_TRUE(HasLeft(LeftOnStatus(QDate(2017, 1, 31))));
    EXPECT_FALSE(HasLeft(QStringLiteral("Admitted")));
}

TEST(ClassCodes, PaddedNumbersAndStartRollAnswers) {
    EXPECT_EQ(ZeroPadded(7, 3), QStringLiteral("007"));
    EXPECT_EQ(ZeroPadded(0, 4), QStringLiteral("0000"));
    // Width is a minimum: 12345 keeps five digits, and -5 pads after the sign to "-005".
    EXPECT_EQ(ZeroPadded(12345, 4), QStringLiteral("12345"));
    EXPECT_EQ(ZeroPadded(-5, 3), QStringLiteral("-005"));

    EXPECT_EQ(ParseStartRoll(QStringLiteral("1")), 1);
    EXPECT_EQ(ParseStartRoll(QStringLiteral(" 25 ")), 25);
    EXPECT_EQ(ParseStartRoll(QStringLiteral("0")), 0);
    // 2147483647, the largest int, is accepted; one more is refused below, as are blank, decimal
    // and letter inputs.
    EXPECT_EQ(ParseStartRoll(QStringLiteral("2147483647")), 2147483647);
    for (const char* bad : {"", "  ", "abc", "12abc", "1.5", "2147483648", "99999999999"})
        EXPECT_FALSE(ParseStartRoll(QString::fromLatin1(bad)).has_value()) << bad;

    EXPECT_EQ(NextRollAfter(12), 13);
    // After 12 comes 13, but 0 gives 0 again.
    EXPECT_EQ(NextRollAfter(0), 0);
}
