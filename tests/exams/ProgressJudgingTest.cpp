// The progress card's arithmetic on its own: the subject rule and the group upgrades at and
// around the 0.3 and 0.35 ratios, the mark texts of practical subjects, the result columns, the
// title and the template names.

#include "exams/MarksReportModes.h"
#include "exams/ProgressReport.h"
#include "common/NumberWords.h"

#include <gtest/gtest.h>

using namespace exams;

namespace {

// A card written as texts: six marks and four practicals separated by ","; maxima "100", "70+30"
// for a subject with a practical part, "-" for a subject without a maxima row.
ProgressJudgement judgeCard(const char* marks, const char* practicals, const char* maxima, bool apart) {
    ProgressMarks m;
    const QStringList s = QString::fromLatin1(marks).split(u',');
    const QStringList p = QString::fromLatin1(practicals).split(u',');
    for (int i = 0; i < 6; ++i) m.subjects[i] = s.value(i);
    for (int i = 0; i < 4; ++i) m.practicals[i] = p.value(i);
    std::array<ProgressMaximum, 6> x;
    const QStringList mx = QString::fromLatin1(maxima).split(u',');
    for (int i = 0; i < 6; ++i) {
        const QString v = mx.value(i);
        if (v == u"-") continue;
        x[i].found = true;
        x[i].title = QStringLiteral("Subject %1").arg(i + 1);
        const QStringList parts = v.split(u'+');
        x[i].mx = parts.at(0);
        x[i].lab = parts.size() > 1;
        x[i].mxl = parts.value(1, QStringLiteral("0"));
    }
    return JudgeProgressCard(m, x, apart);
}

QString joined(const ProgressJudgement& card, bool verdicts) {
    QStringList out;
    for (int i = 0; i < 6; ++i) out << (verdicts ? VerdictText(card.verdict[i]) : card.markText[i]);
    return out.join(u',');
}

TEST(ProgressJudgingTest, SubjectRuleAndGroupUpgrades) {
    const struct {
        const char* marks;
        const char* practicals;
        const char* maxima;
        bool apart;
        const char* texts;
        const char* verdicts;
        bool languagesPassed;
        bool corePassed;
    } cases[] = {
        // theory-only core subjects: 10 of 35 (0.2857) fails, 21 of 70 (exactly 0.3) and 24 of 70 are
        // "Ex", 14 of 40 (exactly 0.35) and 25 of 70 pass without a word
        {"80,80,10,90,90,90", "", "100,100,35,100,100,100", false, "80,80,10,90,90,90", ",,Fail,,,", true, false},
        {"80,80,21,90,90,90", "", "100,100,70,100,100,100", false, "80,80,21,90,90,90", ",,Ex,,,", true, true},
        {"80,80,24,90,90,90", "", "100,100,70,100,100,100", false, "80,80,24,90,90,90", ",,Ex,,,", true, true},
        {"80,80,14,90,90,90", "", "100,100,40,100,100,100", false, "80,80,14,90,90,90", ",,,,,", true, true},
        {"80,80,25,90,90,90", "", "100,100,70,100,100,100", false, "80,80,25,90,90,90", ",,,,,", true, true},
        // absent in any spelling, or nothing entered: 0, "Fail"; a core column shows "Ab" or 0, a language its text
        {"Ab,80,ab,AB,,90", "", "100,100,100,100,100,100", false, "Ab,80,Ab,Ab,0,90", "Fail,,Fail,Fail,Fail,", false, false},
        {"ab,80,80,90,90,90", "", "-,100,100,100,100,100", false, "ab,80,80,90,90,90", ",,,,,", true, true},
        // a half goes to the even neighbour: 44.5 is 44
        {"80,80,44.5,90,90,90", "", "100,100,100,100,100,100", false, "80,80,44,90,90,90", ",,,,,", true, true},
        // without a maxima row: the theory mark alone, no verdict, nothing counted in the core group
        {"80,80,45,90,90,9", "20,,,", "100,100,-,100,100,100", false, "80,80,45,90,90,9", ",,,,,Fail", true, false},
        {"80,80,Abs,90,90,90", "", "100,100,-,100,100,100", false, "80,80,Ab,90,90,90", ",,,,,", true, true},
        // practical subjects: theory 20 of 70 fails at the first stage, 48 of 100 writes nothing more
        {"80,80,20,90,90,90", "28,,,", "100,100,70+30,100,100,100", false, "80,80,48,90,90,90", ",,Fail,,,", true, false},
        // theory 22 of 70 (0.314) is not "Ex" on its own; with 4 of 30 the 26 of 100 fails
        {"80,80,22,90,90,90", "4,,,", "100,100,70+30,100,100,100", false, "80,80,26,90,90,90", ",,Fail,,,", true, false},
        // with 10 the 32 of 100 is "Ex"; with 13, 35 of 100 passes
        {"80,80,22,90,90,90", "10,,,", "100,100,70+30,100,100,100", true, "80,80,22+10=32,90,90,90", ",,Ex,,,", true, true},
        {"80,80,22,90,90,90", "13,,,", "100,100,70+30,100,100,100", false, "80,80,35,90,90,90", ",,,,,", true, true},
        // the two forms of the mark text; the practical keeps its fraction in the sum and is made whole apart
        {"80,80,45,90,90,90", "20,,,", "100,100,70+30,100,100,100", true, "80,80,45+20=65,90,90,90", ",,,,,", true, true},
        {"80,80,8,90,90,90", "5,,,", "100,100,70+30,100,100,100", true, "80,80,08+05=13,90,90,90", ",,Fail,,,", true, false},
        {"80,80,45,90,90,90", "20.5,,,", "100,100,70+30,100,100,100", false, "80,80,65.5,90,90,90", ",,,,,", true, true},
        {"80,80,45,90,90,90", "21.5,,,", "100,100,70+30,100,100,100", true, "80,80,45+22=66.5,90,90,90", ",,,,,", true, true},
        {"80,80,25,90,90,90", ",,,", "100,100,70+30,100,100,100", true, "80,80,25+00=25,90,90,90", ",,Fail,,,", true, false},
        {"80,80,Ab,90,90,90", "25,,,", "100,100,70+30,100,100,100", false, "80,80,Ab,90,90,90", ",,Fail,,,", true, false},
        // two languages at 0.32: both "Ex", and the languages' 0.32 turns both into "Fail"
        {"32,32,90,90,90,90", "", "100,100,100,100,100,100", false, "32,32,90,90,90,90", "Fail,Fail,,,,", false, true},
        // 30 and 39 pass their rules but 69 of 200 fails the languages: the "Ex" of 30 becomes "Fail"
        {"30,39,90,90,90,90", "", "100,100,100,100,100,100", false, "30,39,90,90,90,90", "Fail,,,,,", false, true},
        // the core group below 0.35 upgrades every "Ex" of the core subjects; a theory-only "Ex" stays when it holds
        {"80,80,34,34,34,34", "", "100,100,100,100,100,100", false, "80,80,34,34,34,34", ",,Fail,Fail,Fail,Fail", true, false},
        {"80,80,34,90,90,90", "", "100,100,100,100,100,100", false, "80,80,34,90,90,90", ",,Ex,,,", true, true},
    };
    for (const auto& c : cases) {
        const ProgressJudgement card = judgeCard(c.marks, c.practicals, c.maxima, c.apart);
        const std::string what = std::string(c.marks) + " / " + c.practicals + " / " + c.maxima;
        EXPECT_EQ(joined(card, false).toStdString(), c.texts) << what;
        EXPECT_EQ(joined(card, true).toStdString(), c.verdicts) << what;
        EXPECT_EQ(card.languagesPassed, c.languagesPassed) << what;
        EXPECT_EQ(card.corePassed, c.corePassed) << what;
    }
}

TEST(ProgressJudgingTest, MaximaTitlesAndTotals) {
    // 44.5 and 30.5 make a language total of 75; PHY counts 45 + 20.5 = 65.5 as 66 of 100;
    // GEO has no maxima row: no maximum, no title and nothing in the core totals.
    const ProgressJudgement card =
        judgeCard("44.5,30.5,45,50,60,70", "20.5,,,", "100,50,70+30,-,100,100", false);
    EXPECT_EQ(card.maximum, (std::array<qint32, 6>{100, 50, 100, 0, 100, 100}));
    EXPECT_EQ(card.languageTotal, 75);
    EXPECT_EQ(card.languageMaximum, 150);
    EXPECT_EQ(card.coreTotal, 66 + 60 + 70);
    EXPECT_EQ(card.coreMaximum, 300);
    EXPECT_EQ(card.totalMark(), 271);
    EXPECT_EQ(card.totalMaximum(), 450);
    EXPECT_TRUE(card.hasMaximum[2]);
    EXPECT_FALSE(card.hasMaximum[3]);
    EXPECT_EQ(card.title[2], QStringLiteral("Subject 3"));
    EXPECT_TRUE(card.title[3].isEmpty());
    // Practical marks apart only when a practical subject has its maxima row.
    EXPECT_FALSE(card.practicalShownApart);
    EXPECT_TRUE(judgeCard("1,1,1,1,1,1", "", "100,100,70+30,-,-,-", true).practicalShownApart);
    EXPECT_FALSE(judgeCard("1,1,1,1,1,1", "", "100,100,-,100,100,100", true).practicalShownApart);
}

// A card with the given totals and group results.
ProgressJudgement cardOf(qint32 total, qint32 maximum, bool passed) {
    ProgressJudgement card;
    card.languageTotal = total;
    card.languageMaximum = maximum;
    card.corePassed = passed;
    return card;
}

TEST(ProgressJudgingTest, ResultClassPercentageAndWords) {
    const struct {
        qint32 total, maximum;
        bool passed;
        const char* last;  // the stored theory text of the sixth subject
        const char* result;
        const char* cls;
        const char* percentage;
    } cases[] = {
        {412, 600, true, "60", "Pass", "I Class", "68.7 %"},
        {300, 600, true, "60", "Pass", "II Class", "50 %"},
        {299, 600, true, "60", "Pass", "-", "49.8 %"},
        {510, 600, true, "60", "Pass", "Dist", "85 %"},
        {509, 600, true, "60", "Pass", "I Class", "84.8 %"},
        {360, 600, true, "60", "Pass", "I Class", "60 %"},
        // ties at the second decimal go to the even digit, also where the quotient in binary is not exact
        {273, 400, true, "60", "Pass", "I Class", "68.2 %"},
        {203, 400, true, "60", "Pass", "II Class", "50.8 %"},
        {201, 400, true, "60", "Pass", "II Class", "50.2 %"},
        // a failed card: "Absent" only for the sixth subject stored as "Ab" exactly
        {412, 600, false, "Ab", "Absent", "-", "68.7 %"},
        {412, 600, false, "ab", "Fail", "-", "68.7 %"},
        {412, 600, false, "60", "Fail", "-", "68.7 %"},
    };
    for (const auto& c : cases) {
        const ProgressResult r = ProgressCardResult(cardOf(c.total, c.maximum, c.passed), QString::fromLatin1(c.last), true);
        ASSERT_TRUE(r.result && r.resultClass && r.percentage) << c.total;
        EXPECT_EQ(r.result->toStdString(), c.result) << c.total << " of " << c.maximum;
        EXPECT_EQ(r.resultClass->toStdString(), c.cls) << c.total << " of " << c.maximum;
        EXPECT_EQ(r.percentage->toStdString(), c.percentage) << c.total << " of " << c.maximum;
    }
    EXPECT_EQ(ProgressCardResult(cardOf(412, 600, true), QString(), true).words, QStringLiteral("Four Hundred Twelve"));

    // Kannada: the pass and fail words and the class names are the font's bytes; "Absent" is English only.
    const ProgressResult pass = ProgressCardResult(cardOf(412, 600, true), QString(), false);
    EXPECT_EQ(pass.result->toLatin1(), QByteArray("\x47\x77\xDB\xC3\x74\xF0"));
    EXPECT_EQ(pass.resultClass->toLatin1(), QByteArray("\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2"));
    const ProgressResult fail = ProgressCardResult(cardOf(412, 600, false), QStringLiteral("Ab"), false);
    EXPECT_EQ(fail.result->toLatin1(), QByteArray("\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0"));
    EXPECT_EQ(*fail.resultClass, QStringLiteral("-"));
    EXPECT_EQ(pass.words, KannadaNumberWords(412));
    EXPECT_EQ(ProgressCardResult(cardOf(1200, 1500, true), QString(), false).words, QStringLiteral("* 1200"));

    // Without any maximum: no result, class or percentage; the words still.
    const ProgressResult none = ProgressCardResult(cardOf(45, 0, true), QString(), true);
    EXPECT_FALSE(none.result || none.resultClass || none.percentage);
    EXPECT_EQ(none.words, QStringLiteral("Forty Five"));
}

TEST(ProgressJudgingTest, PercentagesRoundHalfToEvenFromTheWholeNumbers) {
    const struct {
        qint64 part, whole;
        int decimals;
        double value;
    } cases[] = {{2, 3, 2, 66.67}, {1, 32, 2, 3.12}, {3, 32, 2, 9.38}, {5, 32, 2, 15.62}, {40, 40, 2, 100},
                 {1, 8, 0, 12}, {3, 8, 0, 38}, {203, 400, 1, 50.8}, {273, 400, 1, 68.2}, {0, 7, 1, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(PercentHalfEven(c.part, c.whole, c.decimals), c.value) << c.part << "/" << c.whole;
}

TEST(ProgressJudgingTest, TitlesForBothYearsAndEveryExamination) {
    const QByteArray kannadaWords[] = {
        "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4", "\xA2\xE9\x77\xC3\x41\x69\xC0\xC4",
        "\xAA\xC0\xC4\x7A\x73\xC0\xE5\x20\xAA\xC1\xB6\xF0\x50\xC0", "\x76\xC0\xC8\x77\xC3\x41\x69\xC0\xC4",
        "\x5A\xC0\x76\xC0\xC4\x78\xC0\xF0", "\xAA\xC1\xB6\xF0\x50\xC0", "\xA5\xC0\xC6\x67\xC0\x50\xC0"};
    const QByteArray firstYear = "\xA6.\x41\x69\xC0\xC4\xC4.\xB9. \xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4 \xAA\xC0\xB5\xC0\xF0\x7A\xC0 ";
    const QByteArray secondYear = "\xA6.\x41\x69\xC0\xC4\xC4.\xB9. \xA2\xE9\x77\xC3\x41\x69\xC0\xC4 \xAA\xC0\xB5\xC0\xF0\x7A\xC0 ";
    const QByteArray examination = " \xA5\xC0\x6A\xC3\x50\xC9\xEB (2016-17)";
    const QStringList names = ExamItemNames();
    for (const char* cls : {"1", "1-A", "2", "2-B"}) {
        const bool first = cls[0] == '1';
        for (int item = 1; item <= 7; ++item) {
            MarksChoice c;
            c.classCode = QString::fromLatin1(cls);
            c.item = item;
            c.itemText = names.at(item - 1);
            c.english = true;
            EXPECT_EQ(ProgressTitle(c, QStringLiteral("2016-17")),
                      (first ? QStringLiteral("First PUC ") : QStringLiteral("Second PUC ")) + names.at(item - 1) +
                          QStringLiteral(" (2016-17)"));
            c.english = false;
            EXPECT_EQ(ProgressTitle(c, QStringLiteral("2016-17")).toLatin1(),
                      (first ? firstYear : secondYear) + kannadaWords[item - 1] + examination)
                << cls << " " << item;
        }
    }
}

TEST(ProgressJudgingTest, TemplateOfEachChoice) {
    MarksChoice c;
    MarksBuildState state;
    const struct {
        bool english, apart;
        const char* file;
    } cases[] = {{false, false, "Progress.rpt"}, {false, true, "Progressp.rpt"}, {true, false, "Progresse.rpt"},
                 {true, true, "Progressep.rpt"}};
    for (const auto& t : cases) {
        c.english = t.english;
        state.practicalApart = t.apart;
        EXPECT_EQ(MarksReportFile(kProgressReportCaption, c, state).toStdString(), t.file);
    }
    EXPECT_EQ(MarksReportFile(kAppearanceStatsCaption, c, state), QStringLiteral("exstat.rpt"));
}

}  // namespace
