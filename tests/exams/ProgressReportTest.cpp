// The progress report's rows over a small class: header and detail row per student joined by
// the sid, English and Kannada cards, the photo key, the supplementary list, a student without
// marks left out and reported, and running twice.

#include "MarksFixture.h"

#include "common/NameHelpers.h"
#include "common/NumberWords.h"
#include "exams/ProgressReport.h"

#include <QDir>
#include <QImage>

using namespace exams;
using namespace exams_test;

namespace {

const QStringList kProgressHeaderColumns = {"RF", "T1", "T2", "T3", "T4", "T5", "SL10", "M1", "M2", "M3", "M4",
                                            "M5", "M6", "M7", "M8"};
const QStringList kProgressDetailColumns = {"RF",   "T1",   "T2",   "SL2",  "SL3",  "SL4",  "M1", "M2", "M3",
                                            "M4",   "M5",   "M6",   "M7",   "M8",   "F1",   "F2", "F3", "F4",
                                            "F5",   "F6",   "SL11", "SL12", "SL13", "SL14", "SL15", "SL16",
                                            "T3",   "T4",   "T5",   "SL1"};

class ProgressReportTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        app_.gCollegeNameK = QString::fromLatin1("\xC2\xC3");
        app_.gCollegePlaceK = QString::fromLatin1("\xC4");
        app_.gCollegeAddressK = QString::fromLatin1("\xC5\xC6");
        addStudent(7, "GIRISH", "0102", "28293024", "1-A", 4, QVariant(), kScience);
        const struct {
            int sid;
            const char* regNo;
            const char* mother;
            const char* father;
        } details[] = {{1, "P101", "SAVITHA", "KUMAR"}, {2, "P102", "LATHA", "SHANKAR"}, {3, "P103", "RANI", "RAO"},
                       {7, "P100", "GOWRI", "GANESH"}};
        for (const auto& d : details)
            db().exec(QStringLiteral("UPDATE Students SET RegNo=?, mName=?, fName=?, Hesaru=?, Taayi=?, Tande=? WHERE sid=?"),
                      {QString::fromLatin1(d.regNo), QString::fromLatin1(d.mother), QString::fromLatin1(d.father),
                       QString::fromLatin1("\xAA\xC0\xC4"), QString::fromLatin1("\xAB\xC1"), QString::fromLatin1("\xAC\xC2"),
                       d.sid});
        for (const char* code : {"01", "02", "28", "24"}) addMaximum("1-A", code, 6, "100", QVariant());
        for (const char* code : {"29", "30", "32"}) addMaximum("1-A", code, 6, "70", "30");
        // sid 1: 28 MAT, 29 PHY, 30 CHE, 24 BMA; sid 2: 28, 29, 30, 32 BIO with Hindi (03, no maxima);
        // sid 3 as sid 1 with the languages the other way round; sid 7 has no marks.
        addMarks(1, "1-A", 6, {"78", "65", "45", "50", "55", "60", "", "20", "22", QVariant()});
        addMarks(2, "1-A", 6, {"Ab", "44.5", "40", "41", "42", "43", "21", "22", "23", "24"});
        addMarks(3, "1-A", 6, {"70", "", "35", "Ab", "40", "50", "", "25", "30", ""});
    }

    MarksChoice progressChoice(bool english = true, bool apart = false) {
        MarksChoice c = examChoice(QStringLiteral("1-A"), 6, apart);
        c.english = english;
        return c;
    }
    ProgressReportBuilt build(const MarksChoice& c) { return BuildProgressReport(app_, c, state_); }
    // Rows one per line, to compare and print.
    static std::string lines(const QStringList& rows) { return rows.join(u'\n').toStdString(); }

    MarksBuildState state_;
};

TEST_F(ProgressReportTest, EnglishCardsOfTheClass) {
    const ProgressReportBuilt built = build(progressChoice());
    EXPECT_EQ(built.cards, 3);
    const QString header = QStringLiteral(
        "Government PU College, Tarikere|B. H. Road, Tarikere|First PUC Annual Examination (2016-17)|-|Science|Tarikere|");
    EXPECT_EQ(lines(tableRows(QStringLiteral("tmprp2"), kProgressHeaderColumns)),
              lines(QStringList{"1|" + header + "100|100|100|100|100|100|600|400",
                           // Hindi has no maxima row: 0, and no language maximum
                           "2|" + header + "100|0|100|100|100|100|500|400",
                           "3|" + header + "100|100|100|100|100|100|600|400"}));
    EXPECT_EQ(lines(tableRows(QStringLiteral("tmprp3"), kProgressDetailColumns)),
              lines(QStringList{
                  // 143 + 45 + (50+20) + (55+22) + 60 = 395 of 600
                  "1|ANAND kumar|P101|SAVITHA|KUMAR|~|78|65|45|70|77|60|395|252|~|~|~|~|~|~|"
                  "English|Kannada|Mathematics|Physics|Chemistry|Basic Mathematics|Pass|I Class|65.8 %|"
                  "Three Hundred Ninety Five",
                  // "Ab" fails English; Hindi's 44.5 is shown as stored, counts as 44 and has no title
                  "2|bhavya S|P102|LATHA|SHANKAR|~|Ab|44.5|40|63|65|67|279|235|Fail|~|~|~|~|~|"
                  "English|~|Mathematics|Physics|Chemistry|Biology|Fail|-|55.8 %|Two Hundred Seventy Nine",
                  // an empty English fails; PHY "Ab" with 25 practical fails at both stages and shows "Ab"
                  "3|CHANDAN|P103|RANI|RAO|~|70||35|Ab|70|50|250|180|~|Fail|~|Fail|~|~|"
                  "Kannada|English|Mathematics|Physics|Chemistry|Basic Mathematics|Fail|-|41.7 %|"
                  "Two Hundred Fifty "}));  // the shared words keep the blank after "Fifty"
    EXPECT_FALSE(state_.practicalApart);
}

TEST_F(ProgressReportTest, KannadaCardsAreTheFontsBytes) {
    build(progressChoice(false));
    db::Statement h = db().prepare(QStringLiteral("SELECT T1, T2, T3, T5, SL10 FROM tmprp2 ORDER BY ID"));
    ASSERT_TRUE(h.step());
    const QByteArray header[] = {
        "\xC2\xC3, \xC4", "\xC5\xC6",
        "\xA6.\x41\x69\xC0\xC4\xC4.\xB9. \xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4 \xAA\xC0\xB5\xC0\xF0\x7A\xC0 "
        "\xAA\xC1\xB6\xF0\x50\xC0 \xA5\xC0\x6A\xC3\x50\xC9\xEB (2016-17)",
        "\xAB\x65\xC1\xD0\xA3\xC0\x20\xAB\xA8\x73\xC1\x55\xC0", "\xC4"};
    for (int c = 0; c < int(std::size(header)); ++c) EXPECT_EQ(h.text(c).toLatin1(), header[c]) << c;

    const QStringList rows = tableRows(QStringLiteral("tmprp3"), {"T1", "SL2", "SL3", "T3", "T4", "SL1"});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).toLatin1(),
              QByteArray("\xAA\xC0\xC4|\xAB\xC1|\xAC\xC2|\x47\x77\xDB\xC3\x74\xF0|"
                         "\xA5\xC0\xE6\x78\xC0\xAA\xC0\xC4\x20\xB1\xC9\xE6\xC3\x74\xC2|") +
                  KannadaNumberWords(395).toLatin1());
    // A failed Kannada card has the fail word, also where the English card says "Absent".
    db().exec(QStringLiteral("UPDATE iao SET s6='Ab' WHERE StudentID=3"));
    build(progressChoice(false));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"T3", "T4"}).at(2).toLatin1(),
              QByteArray("\x43\xA3\xC0\xC4\x77\xDB\xC3\x74\xF0|-"));
    build(progressChoice(true));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"T3"}).at(2), QStringLiteral("Absent"));
}

TEST_F(ProgressReportTest, PracticalMarksApartAndTheTemplateFlag) {
    build(progressChoice(true, true));
    EXPECT_TRUE(state_.practicalApart);
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"M3", "M4", "M5", "M6"}).at(0), QStringLiteral("45|50+20=70|55+22=77|60"));
    // Without a maxima row for any practical subject nothing is shown apart.
    db().exec(QStringLiteral("DELETE FROM iam WHERE SubCode IN ('29', '30', '32')"));
    state_.practicalApart = false;
    build(progressChoice(true, true));
    EXPECT_FALSE(state_.practicalApart);
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"M3", "M4", "M5", "M6", "SL14"}).at(0), QStringLiteral("45|50|55|60|~"));
}

TEST_F(ProgressReportTest, PhotoKeyOnlyWhenThePhotoFileIsThere) {
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QDir().mkpath(app_.gPhotoFolder + QStringLiteral("/2016"));
    ASSERT_TRUE(photo.save(app_.gPhotoFolder + QStringLiteral("/2016/1.JPG"), "JPG"));
    ASSERT_TRUE(photo.save(app_.gPhotoFolder + QStringLiteral("/2016/3S.jpg"), "JPG"));  // a signature, not a photo
    // Another admission year's folder does not count.
    db().exec(QStringLiteral("UPDATE Students SET AdmitDate=NULL WHERE sid=2"));
    QDir().mkpath(app_.gPhotoFolder + QStringLiteral("/2015"));
    ASSERT_TRUE(photo.save(app_.gPhotoFolder + QStringLiteral("/2015/2.jpg"), "JPG"));
    build(progressChoice());
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"RF", "SL4"}), (QStringList{"1|2016\\1", "2|~", "3|~"}));
}

TEST_F(ProgressReportTest, StudentWithoutMarksIsLeftOutAndReported) {
    // GIRISH (P100) comes first and has no marks: the cards of the others are still written.
    const ProgressReportBuilt built = build(progressChoice());
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"RF"}), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"RF"}), (QStringList{"1", "2", "3"}));
    ASSERT_EQ(built.leftOut.size(), 1);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Progress Report"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(prompts_.last().text.endsWith(QStringLiteral("\nP100  GIRISH"))) << prompts_.last().text.toStdString();

    // With marks for everyone, no message.
    prompts_.clear();
    addMarks(7, "1-A", 6, {"50", "50", "50", "50", "50", "50", "", "", "", ""});
    EXPECT_TRUE(build(progressChoice()).leftOut.isEmpty());
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"T2"}), (QStringList{"P100", "P101", "P102", "P103"}));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ProgressReportTest, ListConditions) {
    // The supplementary examination lists the year's supplementary candidates only; the other
    // examinations every key-list row of the class, whatever its status.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID IN (3, 7)"));
    db().exec(QStringLiteral("UPDATE KeyList SET Status='Left on 01-Jan-17' WHERE StudentID=1"));
    addMarks(3, "1-A", 7, {"50", "50", "50", "50", "50", "50", "", "", "", ""});
    MarksChoice c = progressChoice();
    c.item = 7;
    c.itemText = ExamItemNames().at(6);
    build(c);
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"T2"}), QStringList{"P103"});
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"T3"}), QStringList{"First PUC Supplimentry Examination (2016-17)"});
    build(progressChoice());
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"T2"}), (QStringList{"P101", "P102", "P103"}));

    // Another class of the course: its own students, titled by its year of study.
    addMarks(5, "2", 1, {"50", "50", "50", "50", "50", "50", "", "", "", ""});
    c = progressChoice();
    c.classCode = QStringLiteral("2");
    c.item = 1;
    c.itemText = ExamItemNames().at(0);
    build(c);
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"RF", "T3"}), QStringList{"5|Second PUC First Test (2016-17)"});

    // Without a chosen class nobody is found: empty tables and no message.
    prompts_.clear();
    c.classCode.clear();
    EXPECT_EQ(build(c).cards, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT (SELECT COUNT(*) FROM tmprp2) + (SELECT COUNT(*) FROM tmprp3)")), 0);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ProgressReportTest, SidsBeyondSixteenBitsAndRunningTwice) {
    addStudent(40000, "HEMA", "0102", "28293024", "1-A", 5, QVariant(), kScience);
    db().exec(QStringLiteral("UPDATE Students SET RegNo='P200' WHERE sid=40000"));
    addMarks(40000, "1-A", 6, {"60", "60", "60", "60", "60", "60", "", "20", "20", ""});
    build(progressChoice());
    build(progressChoice());
    EXPECT_EQ(tableRows(QStringLiteral("tmprp2"), {"RF"}), (QStringList{"1", "2", "3", "40000"}));
    EXPECT_EQ(tableRows(QStringLiteral("tmprp3"), {"RF", "T1"}).last(), QStringLiteral("40000|HEMA"));
    // Header and card join one to one.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3 d JOIN tmprp2 h ON h.RF = d.RF")), 4);
}

}  // namespace
