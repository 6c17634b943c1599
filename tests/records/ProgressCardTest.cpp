// The progress card: the header and card rows from ML, MM and Subjects in English and Kannada,
// the pass rules at their bounds, "Ab" marks, missing rows and maxima, the percentage forms, the
// messages of the build and the card's template.
#include "DetailFixture.h"
#include "QtPrinters.h"

#include "common/NumberWords.h"
#include "records/ProgressCard.h"
#include "reports/ReportOpening.h"

#include <QStringList>

using namespace records;
using detail_test::DetailTest;
using detail_test::kScience;

namespace progress_test {

// Wraps a byte string as a QString with one character per byte, so the Latin-1 literals below stay
// byte for byte what the card is expected to write.
QString k(const char* latin1) { return QString::fromLatin1(latin1); }

// The columns the card writes, in one order.
const char* const kProgressColumns[] = {"RF",   "T1",   "T2",   "T3",   "T4",   "T5", "SL1", "SL2", "SL10", "SL11",
                                        "SL13", "SL14", "SL15", "SL16", "M1",   "M2", "M3",  "M4",  "M5",   "M6",
                                        "M7",   "M8",   "M9"};

// Passing marks of every subject: S01, S02, S03..S06 (theory), S13..S16 (practical).
using Marks = std::array<const char*, 10>;
// The ten entries follow setMarks' columns S01, S02, S03 to S06, then S13 to S16. A nullptr writes
// NULL, as S15 does here for Mathematics, which has no practical. The card adds up to 75 + 70 + 60
// + 75 = 280 in the core and 380 with the languages' 100.
constexpr Marks kGood = {"50", "50", "50", "50", "60", "50", "25", "20", nullptr, "25"};

// The fixture adds to DetailTest the student's register number and two extra name fields, and
// maxima in MM for three class and year pairs. Each test then writes its own marks row with
// setMarks.
class ProgressCardTest : public DetailTest {
protected:
    void SetUp() override {
        // This runs first, so the database and app_ exist before the rows below are written.
        DetailTest::SetUp();
        setKannadaCollege();
        // These two fields only reach the Kannada card, as its T1 and SL2. The English card shows
        // "ANAND KUMAR" and "RAMESH" from the student's other fields.
        db().exec(QStringLiteral("UPDATE Students SET RegNo='R101', Hesaru=?, Tande=? WHERE sid=1"),
                  {k("\xC3\xC4\xC5"), k("\xD3\xD4")});
        // Languages of 100; Physics and Biology 70 + 30, Chemistry 75 + 25 (all three with a
        // practical part); Mathematics 100. Another class's and another year's rows lie beside.
        struct Max {
            const char* code;
            const char* theory;
            const char* practical;
        };
        const Max maxima[] = {{"01", "100", nullptr}, {"02", "100", nullptr}, {"28", "70", "30"},
                              {"29", "75", "25"},     {"30", "100", nullptr}, {"31", "70", "30"}};
        for (const Max& m : maxima) {
            // These are the only maxima a 2016-17 class 2-A card may read. The header's M9 of 600
            // shows that the 2-B and 2015-16 rows, all 10 and 10, are never mixed in.
            addMaximum("2016-17", "2-A", m.code, m.theory, m.practical);
            addMaximum("2016-17", "2-B", m.code, "10", "10");
            addMaximum("2015-16", "2-A", m.code, "10", "10");
        }
        // Only subject 29 gets Lab set here; the other subjects keep the value the fixture gave
        // them.
        db().exec(QStringLiteral("UPDATE Subjects SET Lab=1 WHERE Code='29'"));
    }

    void addMaximum(const char* year, const char* cls, const char* code, const char* theory, const char* practical) {
        // M5 and M15 hold the theory and practical maxima of examination item 5. Tests that use
        // items 2 or 6 first copy them into M2 and M12, or M6 and M16. A null practical writes
        // NULL, not an empty string.
        db().exec(QStringLiteral("INSERT INTO MM (AccYear, cclass, Course, SubCode, M5, M15, M4) VALUES (?, ?, ?, ?, ?, ?, '1')"),
                  {k(year), k(cls), kScience, k(code), k(theory), practical ? QVariant(k(practical)) : QVariant()});
    }

    void setMarks(const Marks& m, int item = 5) {
        // Clearing ML first leaves exactly one marks row after each call. That matters because a
        // test may call this several times in a loop.
        db().exec(QStringLiteral("DELETE FROM ML"));
        QVariantList values{item};
        // The item is the first bound value, then the ten marks in kGood's order. An empty string
        // and a NULL stay distinct, and the tests check them apart.
        for (const char* v : m) values << (v ? QVariant(k(v)) : QVariant());
        db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01, S02, S03, S04, S05, S06, S13, S14, S15, S16) "
                                 "VALUES (1, '2016-17', '2-A', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  values);
    }

    // Student 1, class 2-A of 2016-17, Science. Examination position 4 goes with ML item 5, the
    // item whose maxima SetUp wrote into M5 and M15.
    ProgressChoices choices(bool english = true) const {
        ProgressChoices c;
        c.sid = 1;
        c.yearMark = QStringLiteral("2016-17");
        c.cls = QStringLiteral("2-A");
        c.courseName = QStringLiteral("Science");
        c.courseNumber = kScience;
        c.examPosition = 4;
        c.examText = QStringLiteral("Final Exam");
        c.examItem = 5;
        c.english = english;
        return c;
    }

    // The rows of a work table, each as its written columns "name=value" joined by "|".
    QStringList rows(const char* table) {
        QStringList names;
        for (const char* c : kProgressColumns) names << k(c);
        // The table name and the column list go into the SQL text, and ORDER BY ID gives the rows
        // in the order the build inserted them.
        db::Statement st = db().prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(names.join(u", "), k(table)));
        QStringList out;
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < names.size(); ++i)
                if (!st.isNull(i)) cells << names[i] + u'=' + st.text(i);
            out << cells.join(u'|');
        }
        return out;
    }
    // One column of the only card row ("<null>" when not written).
    QString card(const char* column) {
        // There is no WHERE clause, so this relies on tmprp3 holding a single row. "<null>" keeps
        // a NULL apart from an empty string, which MissingMarksAndMaxima needs.
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM tmprp3").arg(k(column)));
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QString header(const char* column) {
        const QVariant v = db().scalar(QStringLiteral("SELECT %1 FROM tmprp2").arg(k(column)));
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    // The build gets the fixture's app_ and changes it; tests read gReportName and gReportMode
    // from it afterwards.
    ProgressCardBuild build(const ProgressChoices& c) { return BuildProgressCard(app_, c); }
};

TEST_F(ProgressCardTest, EnglishCardRows) {
    // The RF=9 rows placed here are missing from the result, so the build empties both work tables
    // before it writes its single rows.
    db().exec(QStringLiteral("INSERT INTO tmprp2 (RF) VALUES (9)"));
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF) VALUES (9)"));
    setMarks(kGood);
    const ProgressCardBuild b = build(choices());
    EXPECT_TRUE(b.messages.isEmpty());
    EXPECT_TRUE(b.show);
    EXPECT_EQ(b.reportName, u"ProgressCarde.rpt");
    EXPECT_EQ(app_.gReportName, u"ProgressCarde.rpt");
    EXPECT_EQ(app_.gReportMode, 30.0f);
    // In the header, M3 is 100 + 100 for the languages and M4 to M7 are 100 each, whether 70 + 30,
    // 75 + 25 or a plain 100. M8 is the core's 400 and M9 is 600.
    EXPECT_EQ(rows("tmprp2"),
              QStringList{"RF=1|T1=Government PU College, Tarikere|T2=B H Road, Tarikere|T3=Second PUC Final Exam (2016-17)|"
                          "T4=Progress Report|T5=Science|SL10=Tarikere|M1=100|M2=100|M3=200|M4=100|M5=100|M6=100|M7=100|"
                          "M8=400|M9=600"});
    // Physics 50 + 25, Chemistry 50 + 20, Mathematics 60, Biology 50 + 25.
    EXPECT_EQ(rows("tmprp3"),
              QStringList{"RF=1|T1=ANAND KUMAR|T2=R101|T3=Pass|T4=I Class|T5=63.3 %|SL1=Three Hundred Eighty |"
                          "SL2=RAMESH|SL10=English|SL11=Kannada|SL13=Physics|SL14=Chemistry|SL15=Mathematics|"
                          "SL16=Biology|M1=50|M2=50|M3=100|M4=75|M5=70|M6=60|M7=75|M8=280|M9=380"});
}

TEST_F(ProgressCardTest, KannadaCardRows) {
    Marks m = kGood;
    m[5] = "Ab";  // Biology's theory: a Kannada card does not tell absence apart
    ProgressChoices c = choices(false);
    c.examPosition = 1;
    c.examText = QStringLiteral("Mid Term Exam");
    c.examItem = 2;
    setMarks(m, 2);
    // Item 2's maxima live in M2 and M12. Without this copy the mid-term would meet empty maxima,
    // which fail the card, as MissingMarksAndMaxima shows.
    db().exec(QStringLiteral("UPDATE MM SET M2=M5, M12=M15"));
    const ProgressCardBuild b = build(c);
    EXPECT_TRUE(b.messages.isEmpty());
    EXPECT_EQ(b.reportName, u"ProgressCard.rpt");
    EXPECT_EQ(app_.gReportName, u"ProgressCard.rpt");
    // The header's maxima match the English card's; only the titles, the place and the examination
    // line come out as Latin-1 byte strings.
    EXPECT_EQ(rows("tmprp2"),
              QStringList{k("RF=1|T1=\xB8\xAE\xA5\xC3, \xA3\xD2\xE5|T2=\xC1\xA1\xB3|"
                            "T3=\xA6.Ai\xC0\xC4\xC4.\xB9. \xA2\xE9w\xC3" "Ai\xC0\xC4 \xAA\xC0\xB5\xC0\xF0z\xC0 "
                            "\xAA\xC0\xC4zs\xC0\xE5 \xAA\xC1\xB6\xF0P\xC0 \xA5\xC0j\xC3P\xC9\xEB (2016-17)|"
                            "T4=CAP\xC0 \xA5\xC0n\xD6|T5=\xAB" "e\xC1\xD0\xA3\xC0 \xAB\xA8s\xC1U\xC0|SL10=\xA3\xD2\xE5|"
                            "M1=100|M2=100|M3=200|M4=100|M5=100|M6=100|M7=100|M8=400|M9=600")});
    // Biology's theory 0 against its maximum fails the card; its column shows "Ab" and its
    // practical 25 still counts in the totals: 75 + 70 + 60 + 25 = 230, with the languages 330.
    EXPECT_EQ(rows("tmprp3"),
              QStringList{k("RF=1|T1=\xC3\xC4\xC5|T2=R101|T3=C\xA3\xC0\xC4w\xDB\xC3t\xF0|T4=-|T5=55 %|SL1=") +
                          KannadaNumberWords(330) +
                          QStringLiteral("|SL2=") + k("\xD3\xD4") +
                          QStringLiteral("|SL10=English|SL11=Kannada|SL13=Physics|SL14=Chemistry|SL15=Mathematics|"
                                         "SL16=Biology|M1=50|M2=50|M3=100|M4=75|M5=70|M6=60|M7=Ab|M8=230|M9=330")});

    // With the Biology theory restored to 50, the card passes at 380 of 600. T3 and T4 then take
    // the Kannada result and class words in place of the failed card's "-".
    setMarks(kGood, 2);
    build(c);
    EXPECT_EQ(card("T3"), k("Gw\xDB\xC3t\xF0"));
    EXPECT_EQ(card("T4"), k("\xA5\xC0\xE6x\xC0\xAA\xC0\xC4 \xB1\xC9\xE6\xC3t\xC2"));
}

TEST_F(ProgressCardTest, YearWordsAndExaminationWords) {
    struct Case {
        const char* cls;
        const char* english;
        bool first;
    };
    // Only "1" and "1-B" read as the first year. "11" and the empty class fall to the second year,
    // so the test pins that a leading 1 alone does not decide it. The English words end in a blank
    // because the examination text is appended directly.
    const Case cases[] = {{"1", "First PUC ", true},   {"1-B", "First PUC ", true}, {"2", "Second PUC ", false},
                          {"2-A", "Second PUC ", false}, {"", "Second PUC ", false}, {"11", "Second PUC ", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressYearWords(k(c.cls), true), k(c.english)) << c.cls;
        EXPECT_EQ(ProgressYearWords(k(c.cls), false),
                  c.first ? k("\xA6.Ai\xC0\xC4\xC4.\xB9. \xA5\xC0\xE6x\xC0\xAA\xC0\xC4 \xAA\xC0\xB5\xC0\xF0z\xC0 ")
                          : k("\xA6.Ai\xC0\xC4\xC4.\xB9. \xA2\xE9w\xC3" "Ai\xC0\xC4 \xAA\xC0\xB5\xC0\xF0z\xC0 "))
            << c.cls;
    }
    // A student whose id needs 32 bits, in class 1-A, in the mid-term examination.
    ProgressChoices c = choices();
    c.sid = 40000;
    c.cls = QStringLiteral("1-A");
    c.examPosition = 1;
    c.examText = QStringLiteral("Mid Term Exam");
    c.examItem = 2;
    // The card row comes from student 40000's own record; the test only needs the build to succeed
    // and to write it.
    EXPECT_TRUE(build(c).messages.isEmpty());
    EXPECT_EQ(header("T3"), u"First PUC Mid Term Exam (2016-17)");
    EXPECT_EQ(card("T1"), u"ZAKIR");
    // Each examination's Kannada word, by its position.
    const char* words[] = {"\xA5\xC0\xE6x\xC0\xAA\xC0\xC4 Qg\xC0\xC4", "\xAA\xC0\xC4zs\xC0\xE5 \xAA\xC1\xB6\xF0P\xC0",
                           "\xA2\xE9w\xC3" "Ai\xC0\xC4 Qg\xC0\xC4", "\xA5\xC0\xC6\xAA\xC0\xF0\xB9z\xC0\xDEv\xC1",
                           "\xAA\xC1\xB6\xF0P\xC0"};
    c.english = false;
    // Position p picks the examination word from the list above and p + 1 is the matching ML item.
    // The Kannada T3 is the year words, that word, a fixed suffix and the year in parentheses.
    for (int p = 0; p < 5; ++p) {
        c.examPosition = p;
        c.examItem = p + 1;
        build(c);
        EXPECT_EQ(header("T3"), ProgressYearWords(c.cls, false) + k(words[p]) + k(" \xA5\xC0j\xC3P\xC9\xEB (2016-17)")) << p;
    }
}

TEST_F(ProgressCardTest, PassRulesAtTheirBounds) {
    struct Case {
        const char* what;
        Marks marks;
        const char* result;
    };
    // The languages are bounded one at a time at 30 of 100, and together at 70 of 200. Theory
    // parts are bounded against a fraction near 0.26666 of their own maximum. The core is bounded
    // at 0.3 per subject and at 0.35 over its 400.
    const Case cases[] = {
        {"all subjects passed", kGood, "Pass"},
        {"language at 0.3", {"30", "50", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Pass"},
        {"language below 0.3", {"29", "50", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Fail"},
        {"language 0", {"0", "100", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Fail"},
        {"language empty", {"", "100", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Fail"},
        {"languages at 0.35", {"35", "35", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Pass"},
        {"languages below 0.35", {"35", "34", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Fail"},
        {"language half rounds to even", {"34.5", "35.5", "50", "50", "60", "50", "25", "20", nullptr, "25"}, "Pass"},
        // Physics' theory of 70: 18 (0.2571) fails though 18 + 30 reach the subject bound.
        {"theory 18 of 70", {"50", "50", "18", "50", "60", "50", "30", "20", nullptr, "25"}, "Fail"},
        {"theory 19 of 70", {"50", "50", "19", "50", "60", "50", "30", "20", nullptr, "25"}, "Pass"},
        // Chemistry's theory of 75: 20 (0.26667) is above the constant 0.26666.
        {"theory 20 of 75", {"50", "50", "50", "20", "60", "50", "25", "25", nullptr, "25"}, "Pass"},
        {"theory 19 of 75", {"50", "50", "50", "19", "60", "50", "25", "25", nullptr, "25"}, "Fail"},
        {"theory 0 with practical", {"50", "50", "0", "50", "60", "50", "30", "20", nullptr, "25"}, "Fail"},
        // Mathematics (no practical) of 100.
        {"core at 0.3", {"50", "50", "50", "50", "30", "50", "25", "20", nullptr, "25"}, "Pass"},
        {"core below 0.3", {"50", "50", "50", "50", "29", "50", "25", "20", nullptr, "25"}, "Fail"},
        {"core 0 alone", {"50", "50", "50", "50", "0", "50", "25", "20", nullptr, "25"}, "Pass"},
        {"core Ab alone", {"50", "50", "50", "50", "Ab", "50", "25", "20", nullptr, "25"}, "Pass"},
        // Every core subject at 30 of 100 (theory above its bound): the group is below 0.35.
        {"core group at 0.3", {"50", "50", "21", "23", "30", "21", "9", "7", nullptr, "9"}, "Fail"},
        {"core group at 0.35", {"50", "50", "25", "27", "35", "25", "10", "8", nullptr, "10"}, "Pass"},
        {"core group just below", {"50", "50", "25", "27", "34", "25", "10", "8", nullptr, "10"}, "Fail"},
        // A practical mark alone is never tested: 50 of 70 and no practical marks.
        {"no practical marks", {"50", "50", "50", "50", "60", "50", nullptr, nullptr, nullptr, nullptr}, "Pass"},
        // Absence in the fourth subject's theory, exactly "Ab".
        {"fourth Ab", {"50", "50", "50", "50", "60", "Ab", "25", "20", nullptr, "25"}, "Absent"},
        {"fourth ab", {"50", "50", "50", "50", "60", "ab", "25", "20", nullptr, "25"}, "Fail"},
        {"fourth AB", {"50", "50", "50", "50", "60", "AB", "25", "20", nullptr, "25"}, "Fail"},
        {"fourth Ab with blank", {"50", "50", "50", "50", "60", "Ab ", "25", "20", nullptr, "25"}, "Fail"},
        {"Ab elsewhere and a failure", {"20", "50", "Ab", "50", "60", "50", "25", "20", nullptr, "25"}, "Fail"},
    };
    // The cases share one fixture, so each setMarks replaces the previous case's marks before the
    // build.
    for (const Case& c : cases) {
        setMarks(c.marks);
        build(choices());
        EXPECT_EQ(card("T3"), k(c.result)) << c.what;
        // Any card that is not a pass, "Absent" included, gets "-" for its class.
        if (k(c.result) != u"Pass") {
            EXPECT_EQ(card("T4"), u"-") << c.what;
        }
    }
}

TEST_F(ProgressCardTest, AbsentMarksShowAbAndCountNothing) {
    struct Case {
        int position;  // 2..5: the core subject's theory in the marks
        const char* text;
        const char* column;
    };
    // Positions 2 to 5 are S03 to S06, shown in M4 to M7. Every spelling here, including one that
    // only contains the letters, is shown as "Ab". Only the exact "Ab" in the fourth subject turns
    // the result into "Absent".
    const Case cases[] = {{2, "Ab", "M4"}, {3, "aB", "M5"}, {4, "ab", "M6"}, {5, "xAbsent", "M7"}};
    for (const Case& c : cases) {
        Marks m = kGood;
        m[c.position] = c.text;
        setMarks(m);
        build(choices());
        EXPECT_EQ(card(c.column), u"Ab") << c.text;
    }
    // Mathematics absent: 75 + 70 + 0 + 75 in the core total, the card passes.
    Marks m = kGood;
    m[4] = "Ab";
    setMarks(m);
    build(choices());
    EXPECT_EQ(card("M8"), u"220");
    EXPECT_EQ(card("T3"), u"Pass");
}

TEST_F(ProgressCardTest, PercentageAndClass) {
    struct Case {
        Marks marks;
        const char* percentage;
        const char* grade;
    };
    // The class comes from the percentage of 600. At 50 % a card is "II Class", at 62.5 % and 72 %
    // "I Class", at 85 % "Dist", and below 50 % "-" while still a pass. A whole percentage is
    // written without decimals.
    const Case cases[] = {
        // 432 of 600.
        {{"72", "72", "50", "50", "72", "50", "22", "20", nullptr, "24"}, "72 %", "I Class"},
        // 510 of 600.
        {{"85", "85", "60", "60", "85", "60", "25", "25", nullptr, "25"}, "85 %", "Dist"},
        // 299 of 600: 49.8.
        {{"50", "50", "50", "50", "49", "50", "0", "0", nullptr, "0"}, "49.8 %", "-"},
        // 375 of 600: 62.5.
        {{"60", "60", "50", "50", "60", "50", "20", "25", nullptr, "0"}, "62.5 %", "I Class"},
        // 300 of 600: the second-class bound reached.
        {{"50", "50", "50", "50", "50", "50", "0", "0", nullptr, "0"}, "50 %", "II Class"},
    };
    for (const Case& c : cases) {
        setMarks(c.marks);
        build(choices());
        EXPECT_EQ(card("T3"), u"Pass") << c.percentage;
        EXPECT_EQ(card("T5"), k(c.percentage));
        EXPECT_EQ(card("T4"), k(c.grade)) << c.percentage;
    }
}

TEST_F(ProgressCardTest, MissingMarksAndMaxima) {
    // An existing marks row with empty language marks: M1 empty, M2 "0".
    setMarks({"", nullptr, "50", "50", "60", "50", "25", "20", nullptr, "25"});
    build(choices());
    // An empty S01 comes back as an empty M1, but a NULL S02 is written as "0".
    EXPECT_EQ(card("M1"), u"");
    EXPECT_EQ(card("M2"), u"0");
    EXPECT_EQ(card("T3"), u"Fail");

    // No marks row for the examination: no marks, the maxima still in the header.
    db().exec(QStringLiteral("DELETE FROM ML"));
    build(choices());
    // Without a marks row the two language columns are empty and every total is 0. The percentage
    // is still written as "0 %" and the words are those of zero, while the header keeps its
    // maxima.
    EXPECT_EQ(rows("tmprp3"),
              QStringList{QStringLiteral("RF=1|T1=ANAND KUMAR|T2=R101|T3=Fail|T4=-|T5=0 %|SL1=") + NumberInWords(0, false) +
                          QStringLiteral("|SL2=RAMESH|SL10=English|SL11=Kannada|SL13=Physics|SL14=Chemistry|SL15=Mathematics|"
                                         "SL16=Biology|M1=|M2=|M3=0|M4=0|M5=0|M6=0|M7=0|M8=0|M9=0")});
    EXPECT_EQ(header("M9"), u"600");

    // No maxima for Chemistry: no title, nothing in the core total or maximum, its mark still shown.
    setMarks(kGood);
    // Without Chemistry's maxima its theory 50 is shown, but its practical and its marks leave the
    // sums. The core total falls to 75 + 60 + 75 = 210 of 300, and the card still passes.
    db().exec(QStringLiteral("DELETE FROM MM WHERE SubCode='29'"));
    build(choices());
    EXPECT_EQ(card("SL14"), u"<null>");
    EXPECT_EQ(card("M5"), u"50");
    EXPECT_EQ(header("M5"), u"0");
    EXPECT_EQ(card("M8"), u"210");
    EXPECT_EQ(header("M8"), u"300");
    EXPECT_EQ(card("T3"), u"Pass");

    // Maxima of 0 for the languages: their group cannot be formed and fails the card.
    db().exec(QStringLiteral("UPDATE MM SET M5='0' WHERE SubCode IN ('01', '02')"));
    build(choices());
    EXPECT_EQ(header("M3"), u"0");
    EXPECT_EQ(card("SL10"), u"English");
    EXPECT_EQ(card("T3"), u"Fail");

    // No maxima at all: both groups fail, no percentage.
    db().exec(QStringLiteral("DELETE FROM MM"));
    build(choices());
    // Fields from the eighth on are M1 to M9, all 0 once MM is empty.
    EXPECT_EQ(rows("tmprp2").value(0).section(u'|', 7), u"M1=0|M2=0|M3=0|M4=0|M5=0|M6=0|M7=0|M8=0|M9=0");
    // With a maximum of 0 there is no percentage at all, not "0 %". The Physics theory mark is
    // still shown, yet adds nothing to M8.
    EXPECT_EQ(card("T5"), u"<null>");
    EXPECT_EQ(card("SL10"), u"<null>");
    EXPECT_EQ(card("M4"), u"50");
    EXPECT_EQ(card("M8"), u"0");
    EXPECT_EQ(card("T3"), u"Fail");
}

TEST_F(ProgressCardTest, MessagesAndEmptyCards) {
    setMarks(kGood);
    db().exec(QStringLiteral("INSERT INTO tmprp2 (RF) VALUES (9)"));
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF) VALUES (9)"));

    // No examination chosen: refused, nothing built.
    ProgressChoices c = choices();
    // The examination check comes before the tables are cleared, so the earlier RF=9 row survives.
    c.examPosition = -1;
    ProgressCardBuild b = build(c);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_EQ(b.messages[0].text, u"Select the examination for the progress card");
    EXPECT_EQ(b.messages[0].title, u"Progress");
    EXPECT_FALSE(b.show);
    EXPECT_EQ(rows("tmprp3"), QStringList{"RF=9"});

    // Key-list search, a student without a key-list row: both messages, empty tables, no card.
    c = choices();
    c.sid = 5;
    c.yearMark = QStringLiteral("-");
    c.keyListOption = true;
    // The "-" year gives its warning first. Then the missing key-list row gives the second
    // message, after both work tables have already been emptied.
    b = build(c);
    ASSERT_EQ(b.messages.size(), 2);
    EXPECT_EQ(b.messages[0].text, u"This student is not studying in current accademic year");
    EXPECT_EQ(b.messages[0].icon, ui::Icon::None);
    EXPECT_EQ(b.messages[0].title, ui::kAppTitle);
    EXPECT_EQ(b.messages[1].text, u"This student data not found in this accademic year");
    EXPECT_EQ(b.messages[1].icon, ui::Icon::Information);
    EXPECT_EQ(b.messages[1].title, u"Progress");
    EXPECT_FALSE(b.show);
    EXPECT_TRUE(rows("tmprp2").isEmpty());
    EXPECT_TRUE(rows("tmprp3").isEmpty());

    // Key-list search finds the class of the current year whatever lstClass says.
    c = choices();
    c.keyListOption = true;
    c.cls = QStringLiteral("1-C");
    // With keyListOption the class is taken from the key list of the student's current year. The
    // "1-C" given here does not stop the usual 380 card.
    b = build(c);
    EXPECT_TRUE(b.messages.isEmpty());
    EXPECT_EQ(card("M9"), u"380");

    // The "-" year mark only warns: the card is built.
    c = choices();
    c.yearMark = QStringLiteral("-");
    b = build(c);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_EQ(b.messages[0].text, u"This student is not studying in current accademic year");
    EXPECT_TRUE(b.show);
    EXPECT_EQ(card("M9"), u"380");

    // Supplementary examination of a student not marked for it: the query with its values and
    // the row count, then the card over empty tables.
    setMarks(kGood, 6);
    db().exec(QStringLiteral("UPDATE MM SET M6=M5, M16=M15"));
    c = choices();
    // Position 5 with item 6 is the supplementary examination. Its maxima come from the M6 and M16
    // copy above, and the student must have key-list Status 'S2016-17'.
    c.examPosition = 5;
    c.examText = QStringLiteral("Supplimentry Exam");
    c.examItem = 6;
    // The message carries the query text and, after a CR LF, its row count of 0. show stays true
    // even though both tables end up empty.
    b = build(c);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_EQ(b.messages[0].text,
              u"SELECT Students.sid, Students.RegNo,Students.Name,Students.fName,Students.Lang, Students.Comb"
              " FROM Students INNER JOIN KeyList ON Students.sid = KeyList.StudentID"
              " Where KeyList.AcYear ='2016-17' And Students.Core=1 And KeyList.cClass ='2-A' AND students.sid=1"
              " AND KeyList.Status='S2016-17'\r\n0");
    EXPECT_EQ(b.messages[0].icon, ui::Icon::None);
    EXPECT_TRUE(b.show);
    EXPECT_EQ(b.reportName, u"ProgressCarde.rpt");
    EXPECT_TRUE(rows("tmprp2").isEmpty());
    EXPECT_TRUE(rows("tmprp3").isEmpty());
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID=1 AND AcYear='2016-17'"));
    b = build(c);
    EXPECT_TRUE(b.messages.isEmpty());
    EXPECT_EQ(card("M9"), u"380");

    // A class or a course the student is not in.
    c = choices();
    c.courseNumber = 2;
    b = build(c);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_TRUE(b.messages[0].text.endsWith(u"And Students.Core=2 And KeyList.cClass ='2-A' AND students.sid=1\r\n0"));
    // A class with a quote still ends in the single not-found message with the query text, not in
    // a failure.
    c = choices();
    c.cls = QStringLiteral("O'1");
    b = build(c);
    ASSERT_EQ(b.messages.size(), 1);
    EXPECT_TRUE(b.messages[0].text.contains(u"KeyList.cClass ='O'1'"));
}

TEST_F(ProgressCardTest, FailuresEndTheBuildWithoutAHalfCard) {
    setMarks(kGood);
    build(choices());
    const QStringList before = rows("tmprp3");
    ASSERT_EQ(before.size(), 1);
    struct Case {
        const char* what;
        const char* sql;
    };
    const Case cases[] = {
        // A total beyond 16 bits.
        {"overflow", "UPDATE ML SET S01='40000'"},
        // The maxima cannot be read.
        {"maxima", "ALTER TABLE MM RENAME TO MMx"},
    };
    // The cases add up on the database: the maxima case runs with S01 still at 40000.
    for (const Case& c : cases) {
        db().exec(k(c.sql));
        const ProgressCardBuild b = build(choices());
        ASSERT_EQ(b.messages.size(), 1) << c.what;
        // The message's fixed prefix and ending do not depend on which step failed.
        EXPECT_TRUE(b.messages[0].text.startsWith(u"<#7527>")) << c.what;
        EXPECT_TRUE(b.messages[0].text.endsWith(u"\r\nReport the error to the provider")) << c.what;
        EXPECT_EQ(b.messages[0].icon, ui::Icon::Critical);
        EXPECT_EQ(b.messages[0].title, u"Report");
        EXPECT_FALSE(b.show) << c.what;
        // The card before stays whole.
        EXPECT_EQ(rows("tmprp3"), before) << c.what;
    }
}

TEST_F(ProgressCardTest, OpensItsTemplateWithPlaceAndCode) {
    installTemplate(ProgressCardTemplate(true));
    installTemplate(ProgressCardTemplate(false));
    setMarks(kGood);
    const auto value = [](ReportOpening& o, const char* name) {
        const QVariantList v = o.report()->parameterValues(k(name));
        return v.isEmpty() ? QStringLiteral("<none>") : v.first().toString();
    };
    for (bool english : {true, false}) {
        build(choices(english));
        ReportOpening opening(app_, folders_.programFolder(), QString());
        // The build comes first because the opened layout reads the work tables. The student's
        // name in the dump, in the card's own language, proves it.
        OpenProgressCard(opening, app_, english);
        EXPECT_EQ(app_.gReportName, ProgressCardTemplate(english));
        EXPECT_EQ(opening.templateName(), ProgressCardTemplate(english));
        EXPECT_EQ(value(opening, "Place"), english ? app_.gCollegePlace : app_.gCollegePlaceK);
        // "1234" is the fixture's value for the cod parameter.
        EXPECT_EQ(value(opening, "cod"), u"1234");
        const QString dump = opening.layout().dump();
        EXPECT_TRUE(dump.contains(english ? QStringLiteral("ANAND KUMAR") : k("\xC3\xC4\xC5"))) << english;
    }
}

}  // namespace progress_test
