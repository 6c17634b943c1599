// The institution information sheet: the tmprp3 row by position and the laid-out sheet.
#include "SettingsFixture.h"

#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "settings/InstitutionSheet.h"

#include <QFile>

using namespace schoolinfo;
using settings_test::SettingsTest;

namespace {

// The fixture fills MSSysInfo and replaces the report's show step so that it records the page
// dump, the status text and the modal flag instead of displaying anything.
class SheetTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // F03 and F06 are stored through cipher while F07 is stored as it is; the sheet row must
        // show all three as the same plain text.
        db().exec(QStringLiteral("UPDATE MSSysInfo SET F01='2012-06-01', F03=?, F06=?, F07=?, F17='08261-444', "
                                 "F18='office@gpuc.in', F23=1, F24=0, F25=2, F26='Est. 1972' WHERE ID=1"),
                  {cipher(QString::fromLatin1("\xAA\xC1\x74")), cipher(QString::fromLatin1("\xB8\xC0\xDC")),
                   QString::fromLatin1("\xAB\xBC\xC1 \xB8\xC0")});
        reports::seams().show = [this](frmRepBase& w, bool modal) {
            dumps_ << w.pages().dump();
            status_ << w.statusText();
            modal_ = modal;
        };
    }
    // The seams are reset so that later tests use the normal show step.
    void TearDown() override { reports::resetSeams(); }

    // The sheet's row, by position.
    QVariantList sheetRow() {
        // The sheet must leave exactly one row in tmprp3; its fields are read by index so that
        // each test checks positions, with NULLs when there is no current record.
        db::RecordSet rs;
        rs.open(db(), QStringLiteral("SELECT * FROM tmprp3"));
        EXPECT_EQ(rs.recordCount(), 1);
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i) row << (rs.hasCurrent() ? rs.field(i) : QVariant());
        return row;
    }

    QStringList dumps_;
    QStringList status_;
    bool modal_ = false;
};

TEST_F(SheetTest, TheRowByPosition) {
    // Two old rows are put in first; the count of one row checked by sheetRow shows that the fill
    // replaces them.
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF, NM) VALUES (1, 'old'), (2, 'older')"));
    ASSERT_TRUE(FillInstitutionSheet(app_));
    const QVariantList row = sheetRow();
    auto at = [&](int position) { return row.at(position).toString(); };
    EXPECT_TRUE(row.at(1).isNull());
    EXPECT_TRUE(row.at(2).isNull());
    EXPECT_EQ(at(3), QStringLiteral("PU0412"));
    EXPECT_EQ(at(4), QStringLiteral("01-Jun-2012"));
    EXPECT_EQ(at(5), QStringLiteral("Government PU College"));
    EXPECT_EQ(at(6), QString::fromLatin1("\xAA\xC1\x74"));
    EXPECT_EQ(at(7), QStringLiteral("Main Road"));
    EXPECT_EQ(at(8), QStringLiteral("Tarikere"));
    EXPECT_EQ(at(9), QString::fromLatin1("\xB8\xC0\xDC"));
    EXPECT_EQ(at(10), QString::fromLatin1("\xAB\xBC\xC1 \xB8\xC0"));
    // Several positions put a separator before a value: position 11 is ", " alone because its
    // field is empty, and position 14 joins the state and the code with " - ".
    EXPECT_EQ(at(11), QStringLiteral(", "));
    EXPECT_EQ(at(12), QStringLiteral(", Chikmagalur"));
    EXPECT_EQ(at(13), QStringLiteral(", Tarikere"));
    EXPECT_EQ(at(14), QStringLiteral("KARNATAKA - 577228"));
    EXPECT_EQ(at(15), QStringLiteral("/ "));
    EXPECT_EQ(at(16), QStringLiteral("08261-222333"));
    EXPECT_EQ(at(17), QStringLiteral("08261-444"));
    EXPECT_EQ(at(18), QStringLiteral("office@gpuc.in"));
    EXPECT_TRUE(row.at(19).isNull());
    EXPECT_TRUE(row.at(20).isNull());
    EXPECT_EQ(at(21), QStringLiteral("1"));
    EXPECT_EQ(at(22), QStringLiteral("0"));
    EXPECT_EQ(at(23), QStringLiteral("2"));
    EXPECT_EQ(at(24), QStringLiteral("Est. 1972"));
    EXPECT_TRUE(row.at(25).isNull());
    EXPECT_TRUE(row.at(38).isNull());
}

TEST_F(SheetTest, StateWithoutPin) {
    // With F15 NULL, position 14 keeps the " - " with nothing after it; position 15 joins F19 and
    // F20 as "x/ y", and position 19 holds F19 alone.
    db().exec(QStringLiteral("UPDATE MSSysInfo SET F15=NULL, F19='x', F20='y' WHERE ID=1"));
    ASSERT_TRUE(FillInstitutionSheet(app_));
    const QVariantList row = sheetRow();
    EXPECT_EQ(row.at(14).toString(), QStringLiteral("KARNATAKA - "));
    EXPECT_EQ(row.at(15).toString(), QStringLiteral("x/ y"));
    EXPECT_EQ(row.at(19).toString(), QStringLiteral("x"));
}

TEST_F(SheetTest, WithoutTheInstitutionRowNothingHappens) {
    db().exec(QStringLiteral("DELETE FROM MSSysInfo"));
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF, NM) VALUES (1, 'old')"));
    // Without the institution row the fill returns false, and the show step then leaves tmprp3 as
    // it was, opens no report and raises no prompt.
    EXPECT_FALSE(FillInstitutionSheet(app_));
    ShowInstitutionSheet(app_);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NM FROM tmprp3")).toString(), QStringLiteral("old"));
    EXPECT_TRUE(dumps_.isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(SheetTest, AFailedWriteKeepsTheOldRowsAndIsReported) {
    db().exec(QStringLiteral("INSERT INTO tmprp3 (RF, NM) VALUES (1, 'old')"));
    breakTable(QStringLiteral("tmprp3"), QStringLiteral("INSERT"));
    ShowInstitutionSheet(app_);
    // The old row survives the failed insert, so the clearing and the insert are undone together,
    // and the broken table's error is shown once.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NM FROM tmprp3")).toString(), QStringLiteral("old"));
    EXPECT_TRUE(dumps_.isEmpty());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("disk full")));
}

TEST_F(SheetTest, TheSheetAsLaidOut) {
    ShowInstitutionSheet(app_);
    ASSERT_EQ(dumps_.size(), 1);
    ASSERT_TRUE(status_.at(0).isEmpty()) << status_.at(0).toStdString();
    EXPECT_TRUE(modal_);
    EXPECT_EQ(app_.gReportName, QStringLiteral("SchoolInfo.rpt"));

    const QString path = testing_support::testDataFolder() + QStringLiteral("/settings/SchoolInfo.txt");
    // When this environment variable is 1, the dump is written as the new reference and the test
    // returns without comparing.
    if (qEnvironmentVariableIntValue("TARNEVA_UPDATE_GOLDEN") == 1) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(dumps_.at(0).toUtf8());
        return;
    }
    QFile in(path);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << "no reference " << path.toStdString();
    const QStringList expected = QString::fromUtf8(in.readAll()).split(u'\n');
    const QStringList actual = dumps_.at(0).split(u'\n');
    // The comparison goes line by line up to the shorter length, so the first line that differs is
    // reported with its 1-based number before the sizes are compared.
    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace
