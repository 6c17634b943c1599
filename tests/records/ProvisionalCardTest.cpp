// The provisional marks card: the subject test with its grace position, the percentage rounded
// half to even at the class bounds, the feed row from ML and MM, and the card's parameters.
#include "DetailFixture.h"

#include "records/ProvisionalCard.h"
#include "reports/ReportOpening.h"

#include <QDir>
#include <QFile>

using namespace records;
using detail_test::DetailTest;
using detail_test::kScience;

namespace card_test {

// Builds marks or maxima as text values, the form the card reads from ML and MM.
QVariantList texts(std::initializer_list<const char*> values) {
    QVariantList list;
    for (const char* v : values) list << QString::fromLatin1(v);
    return list;
}

TEST(ProvisionalCardScore, SubjectTestAndClass) {
    struct Case {
        QVariantList marks;
        QVariantList maxima;
        double total;
        double maximum;
        const char* percentage;
        const char* result;
    };
    const QVariantList hundreds = texts({"100", "100", "100", "100", "100", "100"});
    // 287 of 600 is 47.83, rounded to "48 %". A single position at 32 % passes by grace, while one
    // at 29 % fails the card.
    const Case cases[] = {
        // Five at 35 % or more and the sixth at 32 %: passed with grace; at 29 %: failed.
        {texts({"35", "40", "50", "60", "70", "32"}), hundreds, 287, 600, "48 %", "Third cClass"},
        {texts({"35", "40", "50", "60", "70", "29"}), hundreds, 284, 600, "47 %", "Fail"},
        // Two positions between 30 % and 35 %.
        {texts({"31", "34", "90", "90", "90", "90"}), hundreds, 425, 600, "71 %", "Fail"},
        {texts({"34.9", "35", "35", "35", "35", "35"}), hundreds, 209.9, 600, "35 %", "Third cClass"},
        // "Ab" adds nothing and is neither passed nor grace.
        {texts({"Ab", "90", "90", "90", "90", "90"}), hundreds, 450, 600, "75 %", "Fail"},
        // No maxima: no percentage, failed.
        {texts({"50", "50", "50", "50", "50", "50"}), QVariantList{0, 0, 0, 0, 0, 0}, 300, 0, "", "Fail"},
        {texts({"-", "-", "-", "-", "-", "-"}), hundreds, 0, 600, "", "Fail"},
    };
    for (const Case& c : cases) {
        const CardOutcome out = ScoreCard(c.marks, c.maxima);
        EXPECT_DOUBLE_EQ(out.totalMarks, c.total) << c.marks.first().toString().toStdString();
        EXPECT_DOUBLE_EQ(out.totalMaximum, c.maximum);
        EXPECT_EQ(out.percentage, QString::fromLatin1(c.percentage));
        EXPECT_EQ(out.result, QString::fromLatin1(c.result));
    }
}

TEST(ProvisionalCardScore, PercentageRoundsHalfToEvenAtTheBounds) {
    struct Case {
        int total;  // out of 200
        const char* percentage;
        const char* result;
    };
    // The sixth mark is the total minus 35. So 169 is 84.5 %, rounded to "84 %", and 171 is 85.5
    // %, rounded to "86 %". Then 117 gives 58, 99 gives 50, 97 gives 48 and 133 gives 66. At 69
    // the card is 34 % and fails, though its one short position would qualify for grace.
    const Case cases[] = {
        {169, "84 %", "First Clas"},   {171, "86 %", "Distinction"}, {170, "85 %", "Distinction"},
        {119, "60 %", "First Clas"},   {117, "58 %", "Second cClass"}, {99, "50 %", "Second cClass"},
        {97, "48 %", "Third cClass"},  {69, "34 %", "Fail"},         {71, "36 %", "Third cClass"},
        {133, "66 %", "First Clas"},
    };
    for (const Case& c : cases) {
        // Five positions of 20 at 35 %; the sixth, of 100, takes the rest (at 34 % a grace position).
        QVariantList marks;
        QVariantList maxima;
        for (int p = 0; p < 5; ++p) {
            marks << QStringLiteral("7");
            maxima << QStringLiteral("20");
        }
        // For 169 this is 134 of 100. Nothing limits a mark to its maximum, and only the totals
        // matter here.
        marks << QString::number(c.total - 35);
        maxima << QStringLiteral("100");
        const CardOutcome out = ScoreCard(marks, maxima);
        ASSERT_DOUBLE_EQ(out.totalMaximum, 200);
        EXPECT_EQ(out.percentage, QString::fromLatin1(c.percentage)) << c.total;
        EXPECT_EQ(out.result, QString::fromLatin1(c.result)) << c.total;
    }
}

class CardTest : public DetailTest {
protected:
    void SetUp() override {
        DetailTest::SetUp();
        // Student 1: 0102 + 28293031, class 2-A of 2016-17.
        db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class, Item, S01, S02, S03, S04, S05, S06, S13) "
                                 "VALUES (1, '2016-17', '2-A', 5, '45', '', 'Ab', '60', '70', '80', '25')"));
        const char* codes[] = {"01", "02", "28", "29", "30", "31"};
        for (const char* code : codes)
            db().exec(QStringLiteral("INSERT INTO MM (AccYear, cclass, Course, SubCode, M5, M15) VALUES ('2016-17', '2-A', ?, ?, ?, ?)"),
                      {kScience, QString::fromLatin1(code), QString::fromLatin1(code) == u"28" ? "70" : "100",
                       QString::fromLatin1(code) == u"28" ? QVariant("30") : QVariant()});
    }
    QStringList feed() {
        db::Statement st = db().prepare(QStringLiteral(
            "SELECT RF, F1, F2, F3, F4, F5, F6, M1, M2, M3, M4, M5, M6, F7, F10, F8, F9 FROM tmprp3 ORDER BY ID"));
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < 17; ++c) cells << (st.isNull(c) ? QStringLiteral("<null>") : st.text(c));
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(CardTest, FeedRowFromMarksAndMaxima) {
    // The RF=99 row is gone from the feed, so the build replaces tmprp3's contents.
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF) VALUES (99)"));
    const CardRow row = BuildProvisionalCard(db(), 1, QStringLiteral("2016-17"), 5);
    EXPECT_TRUE(row.hasMarks);
    // Theory 70 and practical 30 of position 3 give 100; an empty mark is "-".
    EXPECT_EQ(feed(), (QStringList{"1|45|-|Ab|60|70|80|100|100|100|100|100|100|255|600|Fail|42 %"}));
}

TEST_F(CardTest, WithoutMarksOrMaxima) {
    BuildProvisionalCard(db(), 1, QStringLiteral("2016-17"), 4);  // no marks row for the examination
    EXPECT_EQ(feed(), (QStringList{"1|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>|"
                                   "<null>|<null>|<null>|<null>|<null>"}));
    // With the "-" year no marks row matches either; the single row again carries only RF.
    BuildProvisionalCard(db(), 1, QStringLiteral("-"), 5);
    EXPECT_EQ(feed().size(), 1);
    EXPECT_TRUE(feed().first().startsWith(u"1|<null>"));
    db().exec(QStringLiteral("DELETE FROM MM"));
    BuildProvisionalCard(db(), 1, QStringLiteral("2016-17"), 5);
    // Without maxima the marks and the total still appear, the maxima read 0 and no percentage is
    // written.
    EXPECT_EQ(feed(), (QStringList{"1|45|-|Ab|60|70|80|0|0|0|0|0|0|255|0|Fail|<null>"}));
}

TEST_F(CardTest, ParametersInEnglishAndKannada) {
    installTemplate(QStringLiteral("ProvMrks.rpt"));
    app_.gCollegeNameK = QString::fromLatin1("\xB8\xAE\xA5\xC3");
    app_.gCollegePlaceK = QString::fromLatin1("\xA3\xD2\xE5");
    app_.gCollegeAddressK = QString::fromLatin1("\xC1\xA1\xB3");
    const auto value = [](ReportOpening& o, const char* name) {
        const QVariantList v = o.report()->parameterValues(QString::fromLatin1(name));
        return v.isEmpty() ? QStringLiteral("<none>") : v.first().toString();
    };
    // The feed row must be built first; the layout checked below shows its "42 %".
    BuildProvisionalCard(db(), 1, QStringLiteral("2016-17"), 5);
    ReportOpening english(app_, folders_.programFolder(), QString());
    OpenProvisionalCard(english, app_, 1, QStringLiteral("2016-17"), true);
    EXPECT_EQ(app_.gReportName, u"ProvMrks.rpt");
    EXPECT_EQ(value(english, "Razuvo"), app_.gCollegeName);
    EXPECT_EQ(value(english, "Place"), app_.gCollegePlace);
    EXPECT_EQ(value(english, "Address"), app_.gCollegeAddress);
    EXPECT_EQ(value(english, "AcYear"), u"2016-17");
    EXPECT_EQ(value(english, "ExamYear"), u"-");
    // Class 2-A comes out as " 2", with its leading blank. The selection formula limits the report
    // to the one student.
    EXPECT_EQ(value(english, "cClass"), u" 2");
    EXPECT_EQ(value(english, "cod"), u"1234");
    EXPECT_EQ(english.report()->selectionFormula(), u"{Students.sid}=1");
    const report::PageModel pages = english.layout();
    EXPECT_EQ(pages.pageCount(), 1);
    EXPECT_TRUE(pages.dump().contains(u"\"42 %\"")) << pages.dump().toStdString();

    ReportOpening kannada(app_, folders_.programFolder(), QString());
    OpenProvisionalCard(kannada, app_, 5, QStringLiteral("-"), false);
    EXPECT_EQ(value(kannada, "Razuvo"), app_.gCollegeNameK);
    EXPECT_EQ(value(kannada, "Place"), app_.gCollegePlaceK);
    EXPECT_EQ(value(kannada, "Address"), app_.gCollegeAddressK);
    EXPECT_EQ(value(kannada, "AcYear"), u"-");
    // Student 5 has no key-list row, so the class parameter is empty, as the direct CardClass call
    // below confirms.
    EXPECT_EQ(value(kannada, "cClass"), u"");
    // A student without a key-list row for the year.
    EXPECT_EQ(CardClass(db(), 5, QStringLiteral("2016-17")), u"");
}

}  // namespace card_test
