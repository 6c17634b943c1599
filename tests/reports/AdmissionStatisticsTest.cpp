// The admission statistics builders over a small college of both registers: every form, path
// and kind of row compared as a whole dump of tmprp2, then the build around them (progress,
// pause, report window) and a work table that cannot be written.
#include "StatisticsCollege.h"

#include "reports/AdmissionStatistics.h"

#include <QRegularExpression>

using college_test::StatisticsCollegeTest;

namespace {

struct StatBuild {
    const char* name;
    admstat::Form form;
    const char* year;
    bool detailed;
    int ext;
    QStringList rows;
};

const QString kZeros = QStringLiteral("0/0 0/0 0/0 0/0 0/0 0/0 0/0 0/0");

TEST_F(StatisticsCollegeTest, EveryFormPathAndKindOfRow) {
    using admstat::Form;
    const QString cat16 = QStringLiteral("|Admission Statistics -2016|");
    const QString catKl = QStringLiteral("|Admission Statistics -2016-17|");
    const QString caste = QStringLiteral("|Admission Statistics -2016-17|");
    const StatBuild builds[] = {
        // Register of 2016 by category: classes 1 and 2; None, empty, OBC, Null and sex 2 count nowhere.
        {"category register detailed", Form::Category, "2016", true, 0,
         {cat16 + "Class|1|2/0 0/1 1/0 0/0 0/0 0/1 0/0 0/1", cat16 + "Class|2|0/0 0/0 0/1 0/1 1/0 0/0 1/0 0/0",
          cat16 + "Class|Total|2/0 0/1 1/1 0/1 1/0 0/1 1/0 0/1"}},
        {"category register summary", Form::Category, "2016", false, 0,
         {cat16 + "Year|2016|2/0 0/1 1/1 0/1 1/0 0/1 1/0 0/1"}},
        // The external register has no class 2: its row is all zeros.
        {"category external register", Form::Category, "2016", true, 1,
         {cat16 + "Class|1|1/0 0/0 0/0 0/0 0/0 0/0 0/0 0/1", cat16 + "Class|2|" + kZeros,
          cat16 + "Class|Total|1/0 0/0 0/0 0/0 0/0 0/0 0/0 0/1"}},
        {"category register, nobody admitted", Form::Category, "2014", false, 0,
         {"|Admission Statistics -2014|Class|Total|" + kZeros}},
        // The key list counts both registers and every status; the student 999 counts nowhere.
        {"category key list detailed", Form::Category, "2016-17", true, 0,
         {catKl + "Class|1|3/0 0/0 0/0 0/0 0/0 0/0 0/0 0/1", catKl + "Class|1-C|0/0 0/1 1/0 0/0 0/0 0/1 0/0 0/0",
          catKl + "Class|2|0/0 0/0 0/0 0/1 0/0 0/0 0/0 0/0", catKl + "Class|2-A|0/0 0/0 0/0 0/0 1/0 0/0 0/0 0/0",
          catKl + "Class|2-D|0/0 0/0 0/1 0/0 0/0 0/0 1/0 0/0",
          catKl + "Class|Total|3/0 0/1 1/1 0/1 1/0 0/1 1/0 0/1"}},
        {"category key list summary", Form::Category, "2016-17", false, 1,
         {catKl + "Class|1|3/0 0/1 1/0 0/0 0/0 0/1 0/0 0/1", catKl + "Class|2|0/0 0/0 0/1 0/1 1/0 0/0 1/0 0/0",
          catKl + "Class|Total|3/0 0/1 1/1 0/1 1/0 0/1 1/0 0/1"}},
        {"category, empty year text", Form::Category, "", true, 0, {"|Admission Statistics -|Class|Total|" + kZeros}},
        // By caste and religion: the register numbers its rows; group 5 leaves out SC and ST,
        // group 4 the Korag caste; the register counts only students with a category (117 nowhere).
        {"caste register detailed", Form::Caste, "2016", true, 0,
         {"1" + caste + "Class|1|2/0 0/1 1/0 0/0 0/0 0/0 2/1 0/1", "2" + caste + "Class|2|0/0 0/0 0/0 0/1 1/0 0/1 0/0 0/0",
          "3" + caste + "Class|Total|2/0 0/1 1/0 0/1 1/0 0/1 2/1 0/1"}},
        {"caste register summary", Form::Caste, "2016", false, 0,
         {"1" + caste + "Year|2016|2/0 0/1 1/0 0/1 1/0 0/1 2/1 0/1"}},
        {"caste register, nobody admitted", Form::Caste, "2014", true, 0, {"1" + caste + "Class|Total|" + kZeros}},
        // The key list: the Hindu Korag of SC counts in groups 1 and 5, the Christian Korag in
        // group 4, the Muslim without a category in group 3.
        {"caste key list detailed", Form::Caste, "2016-17", true, 0,
         {caste + "Class|1|3/0 0/0 1/0 0/0 1/0 0/0 1/0 0/1", caste + "Class|1-C|0/0 0/1 1/0 0/0 0/0 0/0 1/1 0/0",
          caste + "Class|2|0/0 0/0 0/0 0/1 0/0 0/0 0/0 0/0", caste + "Class|2-A|0/0 0/0 0/0 0/1 1/0 0/0 0/0 0/0",
          caste + "Class|2-D|0/0 0/0 0/0 0/0 0/0 0/1 0/0 0/0", caste + "Class|Total|3/0 0/1 2/0 0/2 2/0 0/1 2/1 0/1"}},
        {"caste key list summary", Form::Caste, "2016-17", false, 0,
         {caste + "Class|1|3/0 0/1 2/0 0/0 1/0 0/0 2/1 0/1", caste + "Class|2|0/0 0/0 0/0 0/2 1/0 0/1 0/0 0/0",
          caste + "Class|Total|3/0 0/1 2/0 0/2 2/0 0/1 2/1 0/1"}},
    };
    for (const StatBuild& b : builds) {
        app_.gExt = static_cast<float>(b.ext);
        const int written = admstat::FillAdmStatTable(app_, b.form, QString::fromLatin1(b.year), b.detailed);
        EXPECT_EQ(statisticsRows(), b.rows) << b.name;
        EXPECT_EQ(written, b.rows.size()) << b.name;
    }
}

TEST_F(StatisticsCollegeTest, BuildShowsTheReportAfterThePause) {
    BuildAdmStatByCategory(app_, QStringLiteral("2016"), true, nullptr, 0);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].modal);
    EXPECT_EQ(shown_[0].window->opening().templateName(), QStringLiteral("AdmStatCat.rpt"));
    EXPECT_TRUE(prompter_.shown().isEmpty());

    BuildAdmStatByCaste(app_, QStringLiteral("2016"), false, nullptr, 0);
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(shown_[1].window->opening().templateName(), QStringLiteral("AdmStatCast.rpt"));
    EXPECT_EQ(statisticsRows().size(), 1);
}

TEST_F(StatisticsCollegeTest, AWorkTableThatCannotBeWrittenOpensNoReport) {
    db::Database& db = *app_.gCn;
    db.exec(QStringLiteral("INSERT INTO tmprp2 (T5) VALUES ('earlier report')"));
    db.exec(QStringLiteral("CREATE TRIGGER refuse_tmprp2 BEFORE INSERT ON tmprp2 BEGIN "
                           "SELECT RAISE(ABORT, 'tmprp2 is read-only'); END"));
    BuildAdmStatByCaste(app_, QStringLiteral("2016"), true, nullptr, 0);
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_TRUE(prompter_.last().text.contains(QStringLiteral("tmprp2 is read-only"))) << prompter_.last().text.toStdString();
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Admission Statistics"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Exclamation);
    EXPECT_EQ(progress_, (QStringList{"show", "hide"}));
    EXPECT_TRUE(shown_.empty());
    // The earlier rows are kept whole.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(T5) FROM tmprp2")).toString(), QStringLiteral("earlier report"));
}

}  // namespace
