// Printer defaults per template in table prndef: applied when a report opens, saved after
// Printer Settings, the codes kept as they are.
#include "CollegeFixture.h"

#include "platform/report/TemplateReader.h"
#include "reports/PrinterDefaults.h"

using college_test::CollegeTest;

namespace {

// Builds a minimal one-query report to carry printer codes. SetUp counts the prndef rows already
// present, so rows() reports only the rows a test adds.
class PrinterDefaults : public CollegeTest {
protected:
    report::Report report() {
        return report::Report(report::parseTemplate(
            "<report><data><query>SELECT 1 AS x</query></data></report>", QStringLiteral("x.rpt"), QString()));
    }
    void SetUp() override {
        CollegeTest::SetUp();
        delivered_ = app_.gCn->scalar(QStringLiteral("SELECT COUNT(*) FROM prndef")).toLongLong();
    }
    // The rows beside those the template delivers for its landscape reports.
    qint64 rows() { return app_.gCn->scalar(QStringLiteral("SELECT COUNT(*) FROM prndef")).toLongLong() - delivered_; }
    qint64 delivered_ = 0;
};

TEST_F(PrinterDefaults, ATemplateNeverSetUpGetsTheDefaults) {
    report::Report r = report();
    // Preset codes show that the defaults replace whatever the report held.
    r.printerCodes() = {9, 2, 1, 3};
    ApplyPrinterDefaults(*app_.gCn, r, QStringLiteral("AdmReg.rpt"));
    // No prndef row exists for AdmReg.rpt, so the report gets {0, 1, 7, 0}.
    EXPECT_EQ(r.printerCodes(), (report::PrinterCodes{0, 1, 7, 0}));
}

TEST_F(PrinterDefaults, CodesRoundTripThroughTheTable) {
    // Each set is saved under the same name and read back into a fresh report. Values above a byte
    // (256, 260) must survive, and so must a set of zeros.
    const report::PrinterCodes table[] = {{9, 2, 7, 2}, {5, 1, 4, 3}, {256, 1, 260, 1}, {0, 0, 7, 0}};
    for (const report::PrinterCodes& codes : table) {
        report::Report saved = report();
        saved.printerCodes() = codes;
        SavePrinterDefaults(*app_.gCn, saved, QStringLiteral("AdmReg.rpt"));
        report::Report opened = report();
        ApplyPrinterDefaults(*app_.gCn, opened, QStringLiteral("AdmReg.rpt"));
        EXPECT_EQ(opened.printerCodes(), codes) << codes.paperSize;
    }
    EXPECT_EQ(rows(), 1);  // saved four times, one row
}

TEST_F(PrinterDefaults, EmptyColumnsReadAsZero) {
    // A Null orientation and an empty third column both read as 0.
    app_.gCn->exec(QStringLiteral("INSERT INTO prndef (rpt, psz, por, psr, pdx) VALUES ('tc.rpt', 9, NULL, '', 2)"));
    report::Report r = report();
    ApplyPrinterDefaults(*app_.gCn, r, QStringLiteral("tc.rpt"));
    EXPECT_EQ(r.printerCodes(), (report::PrinterCodes{9, 0, 0, 2}));
    // Orientation 0 is the printer's default: the template's own page stands.
    EXPECT_EQ(r.orientation(), QPageLayout::Portrait);
}

// The apostrophe must be stored as it stands, and reading must find the row by the same name.
TEST_F(PrinterDefaults, NamesWithQuotesAreStoredAsTheyAre) {
    report::Report r = report();
    r.printerCodes() = {8, 2, 7, 0};
    const QString name = QStringLiteral("it's.rpt");
    SavePrinterDefaults(*app_.gCn, r, name);
    report::Report back = report();
    ApplyPrinterDefaults(*app_.gCn, back, name);
    EXPECT_EQ(back.printerCodes(), r.printerCodes());
    EXPECT_EQ(rows(), 1);
    // The LIKE lookup reads the stored name back directly from the table.
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT rpt FROM prndef WHERE rpt LIKE 'it%'")).toString(), name);
}

TEST_F(PrinterDefaults, AMissingTableGivesTheDefaultsAndASaveFails) {
    // Without prndef, applying the defaults falls back to them silently, while saving throws
    // db::Error.
    app_.gCn->exec(QStringLiteral("DROP TABLE prndef"));
    report::Report r = report();
    r.printerCodes() = {9, 2, 7, 2};
    ApplyPrinterDefaults(*app_.gCn, r, QStringLiteral("AdmReg.rpt"));
    EXPECT_EQ(r.printerCodes(), (report::PrinterCodes{0, 1, 7, 0}));
    EXPECT_THROW(SavePrinterDefaults(*app_.gCn, r, QStringLiteral("AdmReg.rpt")), db::Error);
}

}  // namespace
