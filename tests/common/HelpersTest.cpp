/*
 * Checks the mark and name helpers with tables of inputs and expected outputs: pair lookup in code
 * strings, mark addition with absences and nulls, result classes, ratio checks, stream names,
 * person-name formatting, and category and religion codes. The input streamed after each
 * expectation names the failing row.
 */
#include "common/MarkHelpers.h"
#include "common/NameHelpers.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Codes are compared two characters at a time and the 1-based pair number is returned, or 0: "21"
// in "0121" is pair 2, while "12" sits at an odd offset and is not found; a trailing single "C" in
// "AABBC" is pair 3.
TEST(CodeIndexTest, AlignedPairsOnly) {
    const struct {
        const char *code, *codes;
        qint16 index;
    } cases[] = {
        {"CC", "AABBCC", 3}, {"AA", "AABBCC", 1}, {"AB", "AABB", 0}, {"C", "AABBC", 3},
        {"AA", "", 0},       {"", "AABB", 0},     {"bb", "AABBCC", 0}, {"21", "0121", 2},
        {"12", "0121", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeIndex(QString::fromLatin1(c.code), QString::fromLatin1(c.codes)), c.index)
            << c.code << " in " << c.codes;
}

// Nulls give " ", "Ab" counts as absent beside a number (Ab+20 is 20) and stays "Ab" beside
// another "Ab", and two empty strings give "".
TEST(AddMarksTest, NullsNumbersAndAbsences) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));  // "," would be wrong
    const QVariant null;
    const struct {
        QVariant first, second;
        const char* sum;
    } cases[] = {
        {null, QStringLiteral("20"), " "},
        {QStringLiteral("20"), null, " "},
        {QStringLiteral("45"), QStringLiteral("20"), "65"},
        {QStringLiteral("Ab"), QStringLiteral("20"), "20"},
        {QStringLiteral("12.5"), QStringLiteral("10"), "22.5"},
        {QStringLiteral("Ab"), QStringLiteral("Ab"), "Ab"},
        {QStringLiteral("0"), QStringLiteral("Ab"), "0"},
        {QString(), QString(), ""},
        {QVariant(30.0), QVariant(qint64(40)), "70"},
        {QVariant(35.5), QStringLiteral("35"), "70.5"},
        {QVariant(0.0), QStringLiteral("Ab"), "0"},
        {QStringLiteral("0.25"), QStringLiteral("0.25"), "0.5"},
        {QStringLiteral("-1"), QStringLiteral("0.5"), "-0.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddMarks(c.first, c.second), QString::fromLatin1(c.sum))
            << c.first.toString().toStdString() << " + " << c.second.toString().toStdString();
    // Restores the C locale so later tests do not run under German number rules.
    QLocale::setDefault(QLocale::c());
}

// Each bound belongs to the higher class: 85 is Dist, 84.99 is I Class, 60 is I, 59.99 is II, 50
// is II, and anything below 50 is "-".
TEST(ResultClassTest, BoundsBelongToTheUpperClass) {
    const struct {
        double percentage;
        const char *english, *kannada;
    } cases[] = {
        {100, "Dist", "\x47\xA3\xC0\xDF\x76\xC0\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {85, "Dist", "\x47\xA3\xC0\xDF\x76\xC0\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {84.99, "I Class", "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {60, "I Class", "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {59.99, "II Class", "\xA2\xE9\x77\xC3\x41\x69\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {50, "II Class", "\xA2\xE9\x77\xC3\x41\x69\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2"},
        {49.99, "-", "-"},
        {0, "-", "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResultClass(c.percentage, false), QString::fromLatin1(c.english)) << c.percentage;
        // The true flag selects the labels in the last column, compared as Latin-1 bytes.
        EXPECT_EQ(ResultClass(c.percentage, true), QString::fromLatin1(c.kannada)) << c.percentage;
    }
}

// A zero, "Ab" or null in either argument gives false even with limit 0; otherwise a/b is compared
// with the limit, so 30/40=0.75 passes 0.75 and 29/40=0.725 fails.
TEST(RatioAtLeastTest, ZerosAndNullsGiveFalse) {
    const struct {
        QVariant a, b;
        double limit;
        bool result;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("10"), 0.5, false},
        {QStringLiteral("10"), QStringLiteral("0"), 0.5, false},
        {QStringLiteral("30"), QStringLiteral("40"), 0.75, true},
        {QStringLiteral("29"), QStringLiteral("40"), 0.75, false},
        {QVariant(30), QVariant(40.0), 0.75, true},
        {QStringLiteral("Ab"), QStringLiteral("40"), 0.0, false},
        {QVariant(), QStringLiteral("40"), 0.0, false},
    };
    // The case is copied because RatioAtLeast can change its arguments, as the next test shows;
    // the copy leaves the table as it was.
    for (auto c : cases) EXPECT_EQ(RatioAtLeast(c.a, c.b, c.limit), c.result);
}

TEST(RatioAtLeastTest, NullArgumentsBecomeZeroInTheCallersVariables) {
    QVariant a;
    QVariant b = QStringLiteral("5");
    EXPECT_FALSE(RatioAtLeast(a, b, 0.1));
    EXPECT_EQ(a, QVariant(0));
    EXPECT_EQ(b, QVariant(QStringLiteral("5")));
}

// The match is case-sensitive: a name containing "Arts" gets the arts label even when it also
// contains "Science", and lowercase "science" or an empty name falls to the commerce label.
TEST(StreamNameKannadaTest, CaseSensitiveSearch) {
    const QString arts = QString::fromLatin1("\x50\xC0\xAF\xC1\x20\xAB\xA8\x73\xC1\x55\xC0");
    const QString science = QString::fromLatin1("\xAB\x65\xC1\xD0\xA3\xC0\x20\xAB\xA8\x73\xC1\x55\xC0");
    const QString commerce = QString::fromLatin1("\xAA\xC1\x74\xC2\x64\xE5\x20\xAB\xA8\x73\xC1\x55\xC0");
    EXPECT_EQ(StreamNameKannada(QStringLiteral("Science")), science);
    EXPECT_EQ(StreamNameKannada(QStringLiteral("Fine Arts")), arts);
    EXPECT_EQ(StreamNameKannada(QStringLiteral("Arts and Science")), arts);
    EXPECT_EQ(StreamNameKannada(QStringLiteral("Commerce")), commerce);
    EXPECT_EQ(StreamNameKannada(QStringLiteral("science")), commerce);
    EXPECT_EQ(StreamNameKannada(QString()), commerce);
}

// A blank follows each inner dot, runs of blanks collapse and the ends are trimmed, and each word
// gets a capital first letter with the rest lowered; letters after an apostrophe or hyphen stay
// lowercase, and a tab separates words and is kept.
TEST(FormatPersonNameTest, DotsBlanksAndProperCase) {
    const struct {
        const char *name, *formatted;
    } cases[] = {
        {"K.S.RAMESH", "K. S. Ramesh"},
        {"k.r.  ramesh", "K. R. Ramesh"},
        {"  ANIL    KUMAR   ", "Anil Kumar"},
        {"R.K.RAO.", "R. K. Rao."},
        {"D'SOUZA", "D'souza"},
        {"K. S.", "K. S."},
        {"mary-ANNE", "Mary-anne"},
        {"", ""},
        {"a\tb", "A\tB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPersonName(QString::fromLatin1(c.name)), QString::fromLatin1(c.formatted)) << c.name;
}

// "2A" gives "IIA" and the digits 1 to 7 map in order; a leading blank, "1A", "GM" or "IIA" itself
// falls to "General".
TEST(NormaliseCategoryTest, FirstTwoCharacters) {
    const struct {
        const char *text, *category;
    } cases[] = {
        {"SC", "SC"},    {"sc", "SC"},     {"SC/ST", "SC"}, {"1", "SC"},     {"ST", "ST"},
        {"2", "ST"},     {"I", "I"},       {"G1", "I"},     {"3", "I"},      {"2A", "IIA"},
        {"2a", "IIA"},   {"4", "IIA"},     {"2B", "IIB"},   {"5", "IIB"},    {"3A", "IIIA"},
        {"6", "IIIA"},   {"3B", "IIIB"},   {"7", "IIIB"},   {"1A", "General"},
        {" SC", "General"}, {"", "General"}, {"IIA", "General"}, {"GM", "General"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseCategory(QString::fromLatin1(c.text)), QString::fromLatin1(c.category)) << c.text;
}

// The first character decides, without case for letters; 8 and 9 give an empty string, which
// differs from the no-value answer for "O", "" and "-".
TEST(ReligionFromCodeTest, FirstCharacterDecides) {
    const struct {
        const char* text;
        std::optional<QString> religion;
    } cases[] = {
        {"1", QStringLiteral("Hindu")},    {"hindu", QStringLiteral("Hindu")},
        {"2", QStringLiteral("Muslim")},   {"M", QStringLiteral("Muslim")},
        {"3", QStringLiteral("Cristian")}, {"c", QStringLiteral("Cristian")},
        {"4", QStringLiteral("Buddist")},  {"B", QStringLiteral("Buddist")},
        {"5", QStringLiteral("Jain")},     {"j", QStringLiteral("Jain")},
        {"6", QStringLiteral("Sikh")},     {"Sikh", QStringLiteral("Sikh")},
        {"7", QStringLiteral("Others")},   {"0", QStringLiteral("Others")},
        {"8", QString()},                  {"9", QString()},
        {"O", std::nullopt},               {"", std::nullopt},
        {"-", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReligionFromCode(QString::fromLatin1(c.text)), c.religion) << c.text;
}

}  // namespace
