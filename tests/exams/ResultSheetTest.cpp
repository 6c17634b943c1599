// The result sheet: the pass rules on their own, then the rows of the three modes on a small
// class with marks and maxima of the annual examination.

#include "MarksFixture.h"

#include "exams/PassRules.h"
#include "exams/ResultSheet.h"

using namespace exams;
using namespace exams_test;

namespace {

// One row of the pass-rule table: the whole mark, its maximum, whether a maximum row exists, and
// whether the rule should fail it.
struct PassRuleCase {
    PassRule rule;
    qint32 mark;
    qint32 maximum;
    bool hasRow;
    bool fails;
};

TEST(PassRulesTest, EachRuleAtItsBoundary) {
    const PassRuleCase cases[] = {
        // a language: 30 of 100 is not below 0.3, 29 is; "Ab" (0) fails only with a maximum row
        {PassRule::LanguageSubject, 30, 100, true, false},
        {PassRule::LanguageSubject, 29, 100, true, true},
        {PassRule::LanguageSubject, 0, 100, true, true},
        {PassRule::LanguageSubject, 0, 100, false, false},
        {PassRule::LanguageSubject, 0, 0, true, false},
        // the languages together: 69 of 200 is below 0.35; nothing at all fails; marks without maxima have no ratio
        {PassRule::LanguageGroup, 70, 200, false, false},
        {PassRule::LanguageGroup, 69, 200, false, true},
        {PassRule::LanguageGroup, 0, 0, false, true},
        {PassRule::LanguageGroup, 50, 0, false, false},
        // a core theory: 21 of 70 passes, 20 fails; 0 fails with a maximum row, even a maximum of 0
        {PassRule::CoreTheory, 21, 70, true, false},
        {PassRule::CoreTheory, 20, 70, true, true},
        {PassRule::CoreTheory, 0, 0, true, true},
        {PassRule::CoreTheory, 0, 70, false, false},
        {PassRule::CoreTheory, 5, 0, true, false},
        // theory and practical together: 22 of 100 fails, 30 passes; a 0 is left to the zero rule
        {PassRule::CorePractical, 22, 100, true, true},
        {PassRule::CorePractical, 30, 100, true, false},
        {PassRule::CorePractical, 0, 100, true, false},
        {PassRule::CorePractical, 5, 0, true, false},
        // the SMS theory rule: 20 of 75 (0.26667) passes, 19 fails
        {PassRule::SmsTheory, 20, 75, true, false},
        {PassRule::SmsTheory, 19, 75, true, true},
        {PassRule::SmsTheory, 0, 75, true, true},
        {PassRule::SmsTheory, 0, 75, false, false},
        {PassRule::SmsTheory, 10, 0, true, false},
        // the zero rule needs no maximum row
        {PassRule::CoreZero, 0, 0, false, true},
        {PassRule::CoreZero, 0, 100, true, true},
        {PassRule::CoreZero, 1, 100, true, false},
        {PassRule::CoreGroup, 140, 400, false, false},
        {PassRule::CoreGroup, 139, 400, false, true},
        {PassRule::CoreGroup, 0, 0, false, true},
        {PassRule::CoreGroup, 10, 0, false, false},
    };
    for (const PassRuleCase& c : cases)
        EXPECT_EQ(FailsPassRule(c.rule, c.mark, c.maximum, c.hasRow), c.fails)
            << static_cast<int>(c.rule) << ": " << c.mark << " of " << c.maximum << (c.hasRow ? "" : " without a row");
}

TEST(PassRulesTest, MarksAreMadeWholeHalfToEven) {
    // Halves go to the even neighbour (44.5 to 44, 45.5 to 46), only leading digits count ("70L"
    // to 70), text without them gives 0, and a value beyond qint32 throws overflow_error.
    const struct {
        const char* text;
        qint32 whole;
    } cases[] = {{"44.5", 44}, {"30.5", 30}, {"45.5", 46}, {"Ab", 0}, {"", 0}, {"70L", 70}, {"12abc", 12}};
    for (const auto& c : cases) EXPECT_EQ(WholeMark(QString::fromLatin1(c.text)), c.whole) << c.text;
    // The numeric overload is checked too: 44.5 + 30.5 is exactly 75.
    EXPECT_EQ(WholeMark(44.5 + 30.5), 75);
    EXPECT_THROW(WholeMark(QStringLiteral("3000000000")), std::overflow_error);
}

// The columns read from each student row of tmprp1: six key columns, then F1 to F14.
const QStringList kRowColumns = QStringList{"RF", "NO", "NM", "AN", "TN", "DO"} + QStringList{
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14"};

class ResultSheetTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        // A seventh student is added with no marks row at all, to show how a student without marks
        // is reported.
        addStudent(7, "GIRISH", "0102", "28293024", "1-A", 4, QVariant(), kScience);
        const struct {
            int sid;
            const char* regNo;
            QVariant sex;
            const char* category;
            const char* fName;
        } details[] = {{1, "P101", 1, "GM", "KUMAR"}, {2, "P102", 0, "SC", "SHANKAR"}, {3, "P103", QVariant(), "2A", "RAO"},
                       {4, "P104", 0, "GM", "M"},      {5, "P105", 1, "ST", "N"},       {7, "P107", 1, "GM", "G"}};
        for (const auto& d : details)
            db().exec(QStringLiteral("UPDATE Students SET RegNo=?, Sex=?, Category=?, fName=?, Hesaru=? WHERE sid=?"),
                      {QString::fromLatin1(d.regNo), d.sex, QString::fromLatin1(d.category), QString::fromLatin1(d.fName),
                       QString::fromLatin1("\xAA\xC0\xC4"), d.sid});
        // Scheme 3's CRS bytes reappear at the end of the Kannada header's fourth title.
        db().exec(QStringLiteral("UPDATE Schemes SET CRS=? WHERE SCH=3"), {QString::fromLatin1("\xC9\xEB\x41")});
        // Five subjects have a maximum of 100 and no practical; PHY, CHE and BIO have 70 theory
        // and 30 practical, which the header maxima show as 70|30.
        for (const char* code : {"01", "02", "03", "28", "24"}) addMaximum("1-A", code, 6, "100", QVariant());
        for (const char* code : {"29", "30", "32"}) addMaximum("1-A", code, 6, "70", "30");
        // sid 1: 28 MAT, 29 PHY, 30 CHE, 24 BMA; sid 2: 28, 29, 30, 32 BIO; sid 3 as sid 1; sid 7 has no marks.
        addMarks(1, "1-A", 6, {"78", "65", "45", "50", "55", "60", "25", "20", "22", QVariant()});
        addMarks(2, "1-A", 6, {"Ab", "44.5", "40", "41", "42", "43", "21", "22", "23", "24"});
        addMarks(3, "1-A", 6, {"70", "", "35", "Ab", "40", "50", "", "25", "30", ""});
    }

    // A combination of "-" at position 0 narrows nothing, so all four students of 1-A are listed,
    // as the report rows show.
    MarksChoice resultChoice(bool english = true) {
        MarksChoice c = examChoice(QStringLiteral("1-A"), 6);
        c.english = english;
        c.combination = QStringLiteral("-");
        c.combinationPosition = 0;
        return c;
    }

    // state_ persists across builds within a test, so a value a build leaves in it stays visible
    // after the call.
    bool build(const MarksChoice& c, ResultSheetMode mode) { return BuildResultSheet(app_, c, mode, state_); }

    QStringList headerColumns(const char* prefix, int from, int to) {
        // The header table holds one row, so this yields a single string of the chosen columns
        // joined by "|".
        return tableRows(QStringLiteral("tmprp3"), columnsOf(prefix, from, to));
    }

    MarksBuildState state_;
};

TEST_F(ResultSheetTest, HeaderColumnsFollowTheFirstStudentsSubjects) {
    const QString t = QStringLiteral("T\r\n"), p = QStringLiteral("P\r\n");
    const struct {
        const char* comb;
        int practicals;
        QString heads;   // SL4..SL14
        QString maxima;  // M4..M13
    } cases[] = {
        {"28242824", 0, t + "MAT|" + t + "BMA|" + t + "MAT|" + t + "BMA|Total|Grand Total|Result|~|~|~|~",
         "100|100|100|100|400|600|~|~|~|~"},
        {"28292424", 1, t + "MAT|" + t + "PHY|" + p + "PHY|" + t + "BMA|" + t + "BMA|Total|Grand Total|Result|~|~|~",
         "100|70|30|100|100|400|600|~|~|~"},
        {"28293032", 3,
         t + "MAT|" + t + "PHY|" + p + "PHY|" + t + "CHE|" + p + "CHE|" + t + "BIO|" + p + "BIO|Total|Grand Total|Result|~",
         "100|70|30|70|30|70|30|400|600|~"},
        {"29303229", 4,
         t + "PHY|" + p + "PHY|" + t + "CHE|" + p + "CHE|" + t + "BIO|" + p + "BIO|" + t + "PHY|" + p +
             "PHY|Total|Grand Total|Result",
         "70|30|70|30|70|30|70|30|400|600"},
        // Geography has no maximum row: "No Entry" and nothing counted
        {"28313024", 1, t + "MAT|No Entry|" + t + "CHE|" + p + "CHE|" + t + "BMA|Total|Grand Total|Result|~|~|~",
         "100|~|70|30|100|300|500|~|~|~"},
    };
    // Only the first student's combination changes, yet the whole header follows it.
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE Students SET Comb=? WHERE sid=1"), {QString::fromLatin1(c.comb)});
        // practicalCount is set to 9 first, so the expected count proves the build recomputes it:
        // "29303229" has PHY twice, CHE and BIO, giving 4.
        state_.practicalCount = 9;
        ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Report)) << c.comb;
        EXPECT_EQ(state_.practicalCount, c.practicals) << c.comb;
        // Totals follow the maxima: for "28292424", 100 + 70 + 30 + 100 + 100 = 400, and with the
        // languages' 200 the grand total is 600; the slots after Result hold "~".
        EXPECT_EQ(headerColumns("SL", 4, 14), QStringList{c.heads}) << c.comb;
        EXPECT_EQ(headerColumns("M", 4, 13), QStringList{c.maxima}) << c.comb;
    }
    // The first header columns carry the college, the title with the year, the class, and the two
    // languages with their 200 total.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"RF", "T1", "T2", "T3", "T4", "T5", "SL1", "M1", "SL2", "M2", "SL3", "M3"}),
              QStringList{"1|Government PU College, Tarikere|B. H. Road, Tarikere|Result Sheet - Annual Examination "
                          "(2016-17)|First PUC  Science||L-I|100|L-II|100|Total|200"});
}

TEST_F(ResultSheetTest, KannadaHeaderAndResultWordsAreTheFontsBytes) {
    app_.gCollegeNameK = QString::fromLatin1("\xC2\xC3");
    app_.gCollegePlaceK = QString::fromLatin1("\xC4");
    app_.gCollegeAddressK = QString::fromLatin1("\xC5\xC6");
    // Deleting the maxima of subject 02 leaves M2 null and the language total M3 at 100, so the
    // grand total M11 drops to 500.
    db().exec(QStringLiteral("DELETE FROM iam WHERE SubCode='02'"));
    ASSERT_TRUE(build(resultChoice(false), ResultSheetMode::Report));
    db::Statement st = db().prepare(QStringLiteral("SELECT T1, T2, T3, T4, SL1, M1, SL2, M2, M3, SL10, SL11, SL12, M10, M11 FROM tmprp3"));
    ASSERT_TRUE(st.step());
    const QByteArray expected[] = {
        "\xC2\xC3, \xC4",
        "\xC5\xC6",
        "\xAA\xC1\xB6\xF0\x50\xC0 \xA5\xC0\x6A\xC3\x50\xC9\xEB\x41\x69\xC0\xC4 \xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0 (2016-17)",
        "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4 \xA6.\x41\x69\xC0\xC4\xC4.\xB9.  \xC9\xEB\x41",
        "L-I", "100", "L-II", "", "100",
        "\x4D\x6C\xC4\xD6",
        "\x4D\x6C\xC6\xD6\r\n\x43\x41\x50\xC0\x55\xC0\xBC\xC0\xC4",
        "\xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0",
        "400", "500"};
    // Texts are compared as Latin-1 bytes, one byte per character, against the expected byte
    // strings.
    for (int c = 0; c < int(std::size(expected)); ++c) EXPECT_EQ(st.text(c).toLatin1(), expected[c]) << c;
    EXPECT_TRUE(st.isNull(7)) << "no maximum row, no M2";
    // The first student passes, the third fails; both have the result in F12. Names stay as stored.
    const QStringList rows = tableRows(QStringLiteral("tmprp1"), {"NM", "F12"});
    // Four rows, one each for sids 1, 2, 3 and 7, in that order; rows 0 and 2 are those of the
    // first and third students.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0).toLatin1(), QByteArray("\xAA\xC0\xC4|\x47\x77\xDB\xC3\x74\xF0"));
    EXPECT_EQ(rows.at(2).toLatin1(), QByteArray("\xAA\xC0\xC4|\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0"));
}

TEST_F(ResultSheetTest, StudentRowsOfTheReport) {
    // Sex 1 shows as B and 0 as G, and sid 3, whose Sex is null, shows as B; the grand total adds
    // the language total, for sid 1 143 + 252 = 395.
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Report));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), kRowColumns),
              (QStringList{
                  // 45 + (50+20) + (55+22) + 60 = 252; the practical columns follow PHY and CHE
                  "1|1|Anand Kumar|KUMAR|B,GM|P101|78|65|143|45|50|20|55|22|60|252|395|Pass|~|~",
                  // "Ab" fails the language; 44.5 counts as 44
                  "1|2|Bhavya S|SHANKAR|G,SC|P102|Ab|44.5|44|40|41|22|42|23|43|24|235|279|Fail|~",
                  // an empty language mark: no language total; PHY "Ab" fails its theory
                  "1|3|Chandan|RAO|B,2A|P103|70||~|35|Ab|25|40|30|50|180|250|Fail|~|~",
                  // no marks row: every mark empty, the student fails
                  "1|4|Girish|G|B,GM|P107|||~|||||||0|0|Fail|~|~"}));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ResultSheetTest, StudentRowsOfTheSmsTexts) {
    // In SMS mode AN holds the sid and TN the phone number or "~", marks carry "/maximum", and
    // theory and practical are summed (50 + 20 = 70/100); no header row is written.
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Sms));
    const QStringList rows = tableRows(QStringLiteral("tmprp1"), kRowColumns);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0), "1|1|Anand Kumar|1|9448012345|P101|78/100|65/100|143|45/100|70/100|77/100|60/100|252|395/600|Pass|~|~|~|~");
    EXPECT_EQ(rows.at(1), "1|2|Bhavya S|2|~|P102|Ab/100|44.5/100|44|40/100|63/100|65/100|67/100|235|279/600|Fail|~|~|~|~");
    // Without a marks row the language columns show only "/100" while the core subjects count as
    // 0/100.
    EXPECT_EQ(rows.at(3), "1|4|Girish|7|~|P107|/100|/100|~|0/100|0/100|0/100|0/100|0|0/600|Fail|~|~|~|~");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 0);
}

TEST_F(ResultSheetTest, SmsTheoryRuleJudgesPracticalSubjectsOnly) {
    // PHY theory 20 of 70 (with 30 of 30 practical) passes the SMS theory rule, 18 of 70 fails it;
    // BMA 10 of 100, without a practical part, is judged by the zero rule alone.
    db().exec(QStringLiteral("UPDATE iao SET s4='20', s14='30', s6='10' WHERE StudentID=1"));
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Sms));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"F10"}).value(0), "Pass");
    db().exec(QStringLiteral("UPDATE iao SET s4='18' WHERE StudentID=1"));
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Sms));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"F10"}).value(0), "Fail");
}

TEST_F(ResultSheetTest, StatisticsSpanTheCourseAndJudgeEachOnHisOwnClass) {
    // ESHWAR of class 2 passes on his own class's marks; a stray row under class 1-A is not his.
    for (const char* code : {"01", "02", "28", "24"}) addMaximum("2", code, 6, "100", QVariant());
    for (const char* code : {"29", "30"}) addMaximum("2", code, 6, "70", "30");
    addMarks(5, "2", 6, {"50", "50", "50", "50", "50", "50", "", "20", "20", ""});
    addMarks(5, "1-A", 6, {"0", "0", "0", "0", "0", "0", "", "", "", ""});
    MarksChoice c = resultChoice();
    c.combination = QStringLiteral("28293032");
    c.combinationPosition = 2;
    // Statistics list six students, sids 1 to 5 and 7, in the serial order NO, with B or G in NM,
    // the category in AN and the result in DO; student 5 passes on his 50s, and the chosen
    // combination does not narrow the list.
    ASSERT_TRUE(build(c, ResultSheetMode::Statistics));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), QStringList{"NO", "NM", "AN", "TN", "DO", "F1", "F2", "F3", "F4"}),
              (QStringList{"1|B|GM|~|Pass|78|65|143|45", "2|G|SC|~|Fail|Ab|44.5|44|40", "3|B|2A|~|Fail|70||~|35",
                           "4|G|GM|~|Fail|||~|", "5|B|ST|~|Pass|50|50|100|50", "6|B|GM|~|Fail|||~|"}));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    // Statistics write no header row either.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 0);
}

TEST_F(ResultSheetTest, ListConditions) {
    // A chosen combination narrows the report; the supplementary examination lists its candidates only.
    MarksChoice c = resultChoice();
    c.combination = QStringLiteral("28293032");
    c.combinationPosition = 1;
    // With this combination at position 1 only P102 is listed, the one student whose marks cover
    // 28, 29, 30 and 32.
    ASSERT_TRUE(build(c, ResultSheetMode::Report));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"DO"}), QStringList{"P102"});

    // Students 3 and 4 are marked as supplementary candidates and student 1 as Left.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID IN (3, 4)"));
    db().exec(QStringLiteral("UPDATE KeyList SET Status='Left' WHERE StudentID=1"));
    c = resultChoice();
    c.item = 7;
    ASSERT_TRUE(build(c, ResultSheetMode::Report));
    // With item 7 only P103 is listed.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"DO"}), QStringList{"P103"});
    c.item = 6;
    ASSERT_TRUE(build(c, ResultSheetMode::Sms));
    // With item 6 in SMS mode all four students of 1-A are listed again, student 1 among them.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"DO"}), (QStringList{"P101", "P102", "P103", "P107"}));
}

TEST_F(ResultSheetTest, EmptyListSaysSoAndLeavesTheTablesEmpty) {
    // A row placed beforehand in each table shows that a build listing nobody still empties both.
    db().exec(QStringLiteral("INSERT INTO tmprp1 (RF) VALUES (9)"));
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF) VALUES (9)"));
    MarksChoice c = resultChoice();
    c.classCode = QStringLiteral("2-Z");
    EXPECT_FALSE(build(c, ResultSheetMode::Report));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, "No records to show !");
    EXPECT_EQ(prompts_.last().title, "Incmoplete Data");
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    // Both tables are empty after the failed build.
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM tmprp1) + (SELECT COUNT(*) FROM tmprp3)")), 0);
}

TEST_F(ResultSheetTest, DuplicateMarksRowsWarnOnceAndUseTheLast) {
    // Two more marks rows for student 1 make three rows for the same student.
    addMarks(1, "1-A", 6, {"10", "10", "45", "50", "55", "60", "", "20", "22", ""});
    addMarks(1, "1-A", 6, {"20", "20", "45", "50", "55", "60", "", "20", "22", ""});
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Report));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, "There seems to be duplicate records in database\r\nMoving to last record");
    EXPECT_EQ(prompts_.last().title, "???");
    // The last row is used: F1 is 20 and F3 is 20 + 20 = 40, and with 40 of 200 below the 0.35
    // language-group ratio the student fails.
    EXPECT_EQ(tableRows(QStringLiteral("tmprp1"), {"F1", "F3", "F12"}).value(0), "20|40|Fail");
}

TEST_F(ResultSheetTest, RunningTwiceKeepsOneHeaderAndOneRowPerStudent) {
    // Building twice must replace the earlier rows rather than add to them.
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Report));
    ASSERT_TRUE(build(resultChoice(), ResultSheetMode::Report));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp1")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);
}

}  // namespace
