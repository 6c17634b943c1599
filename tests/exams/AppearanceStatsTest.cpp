// The examination appearance statistics over a small science course of two classes: the five
// rows by category and sex, the header's counts and percentage, and the edges of absence.

#include "MarksFixture.h"

#include "exams/AppearanceStats.h"

using namespace exams;
using namespace exams_test;

namespace {

class AppearanceStatsTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM KeyList"));
        db().exec(QStringLiteral("DELETE FROM Students"));
        for (const char* cls : {"1-A", "2"}) {
            for (const char* code : {"01", "02", "28", "24"}) addMaximum(cls, code, 6, "100", QVariant());
            for (const char* code : {"29", "30"}) addMaximum(cls, code, 6, "70", "30");
        }
    }

    // A science student of the year with his marks of the annual examination (none when marks is empty).
    void student(int sid, const char* cls, int sex, const char* category, const char* lang, const QVariantList& marks,
                 const char* status = "Admitted") {
        addStudent(sid, "S", lang, "28293024", cls, sid, QVariant(), kScience, QString::fromLatin1(status));
        db().exec(QStringLiteral("UPDATE Students SET RegNo=?, Sex=?, Category=? WHERE sid=?"),
                  {QStringLiteral("R%1").arg(sid, 3, 10, QChar(u'0')), sex, QString::fromLatin1(category), sid});
        if (!marks.isEmpty()) addMarks(sid, cls, 6, marks);
    }
    static QVariantList passMarks() { return {"60", "60", "60", "50", "50", "60", "", "20", "20", ""}; }

    void build(int item = 6) {
        MarksChoice c = examChoice(QStringLiteral("1-A"), item);
        BuildAppearanceStats(app_, c, state_);
    }
    // Row r's columns F1..F16 and M1..M11.
    QString statRow(int r) {
        return tableRows(QStringLiteral("tmprp3"), columnsOf("F", 1, 16) + columnsOf("M", 1, 11)).value(r - 1);
    }
    QString header() { return tableRows(QStringLiteral("tmprp2"), {"RF", "T1", "T2", "T4", "SL1", "SL2", "SL3", "SL4"}).join(u'\n'); }

    MarksBuildState state_;
};

TEST_F(AppearanceStatsTest, RowsByCategoryAndSex) {
    QVariantList absentLanguage = passMarks();
    absentLanguage[0] = "Ab";
    QVariantList absentCore = passMarks();
    absentCore[2] = "Ab";
    QVariantList emptyLanguage = passMarks();
    emptyLanguage[1] = "";
    QVariantList low = {"20", "20", "20", "20", "20", "20", "", "5", "5", ""};
    QVariantList hindiAbsent = passMarks();
    hindiAbsent[1] = "Ab";
    student(1, "1-A", 1, "SC", "0102", passMarks());
    student(2, "1-A", 0, "sc", "0102", passMarks());           // "sc" counts as SC
    student(3, "1-A", 1, "GM", "0102", passMarks());           // outside the eight: nowhere
    student(4, "2", 0, "General", "0102", absentLanguage);     // absent, not failed
    student(5, "2", 1, "IIIB", "0102", absentCore);            // absent in the first core subject (F4)
    student(6, "1-A", 1, "IIA", "0103", hindiAbsent);          // Hindi has no maxima: passes with an "Ab"
    student(7, "1-A", 0, "I", "0102", emptyLanguage);          // no language total: neither appeared nor failed
    student(8, "2", 1, "ST", "0102", low);                     // appeared and failed
    student(9, "2", 0, "None", "0102", passMarks());           // nowhere
    student(10, "1-A", 1, "SC", "0102", {}, "Left on 01-Jan-17");  // enrolled, no marks
    addStudent(11, "ARTS", "0102", "05101112", "1-C", 1, QVariant(), kArts);
    db().exec(QStringLiteral("UPDATE Students SET Sex=1, Category='SC' WHERE sid=11"));
    addStudent(12, "OLD", "0102", "28293024", "1-A", 12, QVariant(), kScience);
    db().exec(QStringLiteral("UPDATE KeyList SET AcYear='2015-16' WHERE StudentID=12"));
    db().exec(QStringLiteral("UPDATE Students SET Sex=1, Category='SC' WHERE sid=12"));
    build();

    // F: SC boys, SC girls, ST, I, IIA, IIB, IIIA, IIIB, General; M: per category, boys, girls, all.
    const QString rows[] = {
        "2|1|1|0|0|1|1|0|0|0|0|0|1|0|0|1|3|1|1|1|0|0|1|1|5|3|8",  // enrolled: key-list rows of the course
        "1|1|1|0|0|0|0|0|0|0|0|0|0|0|0|0|2|1|0|0|0|0|0|0|2|1|3",  // appeared
        "0|0|0|0|0|0|1|0|0|0|0|0|1|0|0|1|0|0|0|1|0|0|1|1|2|1|3",  // absent
        "1|1|0|0|0|0|1|0|0|0|0|0|0|0|0|0|2|0|0|1|0|0|0|0|2|1|3",  // passed
        "0|0|1|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|1|0|1",  // failed
    };
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(statRow(r).toStdString(), rows[r - 1].toStdString()) << "row " << r;
    const QStringList labels = tableRows(QStringLiteral("tmprp3"), {"RF", "T1", "T2"});
    ASSERT_EQ(labels.size(), 5);
    EXPECT_EQ(labels.at(0).toLatin1(), QByteArray("1|1|\x7A\xC1\x52\xAF\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4"));
    EXPECT_EQ(labels.at(1).toLatin1(),
              QByteArray("1|2|\xA5\xC0\x6A\xC3\x50\xC9\xEB\x55\xC9\x20\xBA\xC1\x64\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4"));
    EXPECT_EQ(labels.at(2).toLatin1(), QByteArray("1|3|\x55\xC9\xCA\x67\xC0\xC4\xBA\xC1\x64\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4"));
    EXPECT_EQ(labels.at(3).toLatin1(), QByteArray("1|4|\x47\x77\xDB\xC3\x74\xF0\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4"));
    EXPECT_EQ(labels.at(4).toLatin1(),
              QByteArray("1|5|\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0\x67\xC1\x7A\xC0\xAA\xC0\x67\xC0\xC4"));

    // SL3 is appeared less passed (0), not the failed row's 1.
    EXPECT_EQ(header().toStdString(), "1|Government PU College - (1234)|Tarikere|Science|3|3|0|100%");
    EXPECT_EQ(scalar(QStringLiteral("SELECT T3 FROM tmprp2")).toString().toLatin1(),
              QByteArray("\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xA6\x41\x69\xC0\xC4\xC4\xB9\x20\xAA\xC1\xB6\xF0\x50\xC0\x20"
                         "\xA5\xC0\x6A\xC3\x50\xC9\xEB\x20\xAA\xC0\x69\xC1\x5A\xEF\xF0\x20\x32\x30\x31\x34\x67\xC0\x20\xB1"
                         "\xC9\xC3\x50\xC0\x71\xC1\xAA\xC1\x67\xC0\xC4\x20\xA5\x73\xC0\xB0\x76\xC1\x41\xB1\xC0"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AppearanceStatsTest, AbsenceIsJudgedOnTheFirstSixColumnsOnly) {
    // With PHY first the columns are F1, F2 languages, F3 their total, F4 PHY theory, F5 PHY
    // practical, F6 CHE theory; an "Ab" in MAT's theory (F8) is not an absence.
    addStudent(1, "S", "0102", "29302824", "1-A", 1, QVariant(), kScience);
    db().exec(QStringLiteral("UPDATE Students SET Sex=1, Category='SC' WHERE sid=1"));
    const struct {
        int column;  // the mark column set to "Ab": 0..5 s1..s6, 6..9 s13..s16
        bool absent;
    } cases[] = {{0, true}, {1, true}, {2, true}, {6, true}, {3, true}, {4, false}, {5, false}, {7, false}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("DELETE FROM iao"));
        QVariantList marks = {"60", "60", "60", "50", "50", "60", "20", "20", "", ""};
        marks[c.column] = QStringLiteral("ab");
        addMarks(1, "1-A", 6, marks);
        build();
        EXPECT_EQ(statRow(3).section(u'|', -1).toInt(), c.absent ? 1 : 0) << "column " << c.column;
        EXPECT_EQ(statRow(2).section(u'|', -1).toInt(), c.absent ? 0 : 1) << "column " << c.column;
    }
}

TEST_F(AppearanceStatsTest, NobodyAppearedAndRunningTwice) {
    QVariantList absent = passMarks();
    absent[0] = "Ab";
    student(1, "1-A", 1, "SC", "0102", absent);
    student(2, "2", 0, "ST", "0102", absent);
    build();
    build();
    EXPECT_EQ(header().toStdString(), "1|Government PU College - (1234)|Tarikere|Science|0|0|0|-");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 1);

    // A course without students: the result sheet says so, every count is 0.
    db().exec(QStringLiteral("DELETE FROM KeyList"));
    build();
    EXPECT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("No records to show !")});
    EXPECT_EQ(statRow(1).section(u'|', -1), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 5);
    EXPECT_EQ(header().toStdString(), "1|Government PU College - (1234)|Tarikere|Science|0|0|0|-");
}

TEST_F(AppearanceStatsTest, SupplementaryExaminationCountsItsCandidatesAgainstTheWholeEnrolment) {
    student(1, "1-A", 1, "SC", "0102", {}, "S2016-17");
    student(2, "1-A", 1, "SC", "0102", passMarks());
    addMarks(1, "1-A", 7, passMarks());
    for (const char* code : {"01", "02", "28", "24"}) addMaximum("1-A", code, 7, "100", QVariant());
    for (const char* code : {"29", "30"}) addMaximum("1-A", code, 7, "70", "30");
    build(7);
    EXPECT_EQ(statRow(1).section(u'|', -1), QStringLiteral("2"));
    EXPECT_EQ(statRow(2).section(u'|', -1), QStringLiteral("1"));
    EXPECT_EQ(statRow(4).section(u'|', -1), QStringLiteral("1"));
}

TEST(AppearancePercentageTest, TwoDecimalsHalfToEven) {
    const struct {
        int passed, appeared;
        const char* text;
    } cases[] = {{2, 3, "66.67%"}, {1, 32, "3.12%"}, {3, 32, "9.38%"}, {40, 40, "100%"}, {1, 3, "33.33%"},
                 {5, 8, "62.5%"},  {1, 64, "1.56%"}, {3, 64, "4.69%"},  {0, 12, "0%"},    {0, 0, "-"}};
    for (const auto& c : cases) EXPECT_EQ(AppearancePassPercentage(c.passed, c.appeared).toStdString(), c.text);
}

}  // namespace
