// "Import TC" of the register window offscreen: a cancelled dialog, a run whose results and
// fonts land in column R of the workbook with every other cell kept, the count message, the
// sheet "Sheet1" in another letter case, and the workbooks that cannot be read or written.
#include "RecordsFixture.h"

#include "records/frmTCReg.h"

#include "../platform/workbook/OpenPyxl.h"
#include "../spreadsheets/SheetFixtures.h"

#include <QFile>
#include <QPointer>
#include <QPushButton>

namespace tc_import_window_test {

using sheet_fixtures::FixtureCell;
using sheet_fixtures::FixtureSheet;
using workbook_testing::RunPython;

class TCImportWindowTest : public records_test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The window is held in a QPointer, so TearDown can tell whether it still exists.
        window_ = new frmTCReg(app_);
        window_->show();
    }
    // If the window is already gone, the pointer's data is null and deleting it does nothing.
    void TearDown() override { delete window_.data(); }

    // A notes sheet first, then the certificates on a sheet called sheetName.
    QString workbookWith(const QString& sheetName) {
        FixtureSheet sheet{sheetName, sheet_fixtures::Headings(19)};
        // Row 4 names an unknown student, and row 5 a second certificate for A1. Row 6 has no TC
        // number and already holds text in column R, which the import must leave as it is.
        const std::vector<FixtureCell> rows{
            {2, 1, QStringLiteral("Serial")},
            {3, 1, 1}, {3, 2, QStringLiteral("A1")}, {3, 3, QStringLiteral("Ravi")}, {3, 9, QDate(2017, 4, 2)},
            {3, 10, QStringLiteral("010/2016-17")},
            {4, 1, 2}, {4, 2, QStringLiteral("A77")}, {4, 10, QStringLiteral("011/2016-17")},
            {5, 1, 3}, {5, 2, QStringLiteral("A1")}, {5, 10, QStringLiteral("012/2016-17")},
            {6, 1, 4}, {6, 2, QStringLiteral("A2")}, {6, 10, QString()}, {6, 18, QStringLiteral("left alone")}};
        sheet.cells.insert(sheet.cells.end(), rows.begin(), rows.end());
        const QString path = folders_.root() + QStringLiteral("/tc.xlsx");
        // A "Notes" sheet with a serial and a TC number comes first, so the import must choose the
        // sheet by its name, not by its position.
        sheet_fixtures::WriteWorkbook(path, {FixtureSheet{QStringLiteral("Notes"), {{3, 1, 1}, {3, 10, QStringLiteral("x")}}},
                                             sheet});
        return path;
    }
    void import(const QString& path) {
        // The recorded file dialog answers with this path. An empty path stands for a cancelled
        // dialog.
        prompts_.setNextFileName(path);
        // The import starts only through the window's button, as a user would start it.
        namedChild<QPushButton>(window_, "cmdImport")->click();
    }
    // "row:text:font size" of the R cells 3 to 6 of the sheet.
    static QString resultCells(const QString& path, const QString& sheet) {
        // For each row, the script prints the text of column R (18) with its font name and size,
        // joined by "|".
        return RunPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])[sys.argv[2]]
print('|'.join('%d:%s:%s %s' % (r, ws.cell(r, 18).value, ws.cell(r, 18).font.name, ws.cell(r, 18).font.sz)
               for r in range(3, 7)))
)"),
                         {path, sheet})
            .trimmed();
    }

    QPointer<frmTCReg> window_;
};

TEST_F(TCImportWindowTest, ACancelledDialogStartsNothing) {
    import(QString());
    EXPECT_TRUE(prompts_.messageTexts().isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 0);
}

TEST_F(TCImportWindowTest, ResultsLandInColumnRAndEveryOtherCellIsKept) {
    const QString path = workbookWith(QStringLiteral("SHEET1"));
    // Every cell of the workbook is listed before the import, to compare with the list afterwards.
    const QStringList before = sheet_fixtures::WorkbookCells(path);
    import(path);
    ASSERT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("1 Imported")});
    EXPECT_EQ(prompts_.last().title, QStringLiteral("TC Import"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(certificate("TCNo", records_test::kRavi).toString(), QStringLiteral("010/2016-17"));
    EXPECT_EQ(certificate("fld14", records_test::kRavi).toString(), QStringLiteral("2017-04-02"));
    EXPECT_EQ(certificate("ext", records_test::kRavi).toInt(), 0);

    // Written results use Arial 9, except "Multiple TC", which keeps the default Calibri 11. Row 6
    // got no result and keeps its own text.
    EXPECT_EQ(resultCells(path, QStringLiteral("SHEET1")),
              QStringLiteral("3:Copied Successfully:Arial 9.0|4:Not Copied: AdmitNo Not found:Arial 9.0|"
                             "5:Not Copied: Multiple TC Being Issued:Calibri 11.0|6:left alone:Calibri 11.0"));
    QStringList after = sheet_fixtures::WorkbookCells(path);
    for (const QString& r : {QStringLiteral("SHEET1!R3='Copied Successfully'"),
                             QStringLiteral("SHEET1!R4='Not Copied: AdmitNo Not found'"),
                             QStringLiteral("SHEET1!R5='Not Copied: Multiple TC Being Issued'")})
        EXPECT_TRUE(after.removeOne(r)) << r.toStdString();
    EXPECT_EQ(after, before);

    // A re-run tells the certificate added before as a duplicate.
    import(path);
    EXPECT_EQ(prompts_.messageTexts().last(), QStringLiteral("0 Imported"));
    EXPECT_TRUE(resultCells(path, QStringLiteral("SHEET1")).startsWith(QStringLiteral("3:Not Copied: Duplicate TC No:Arial")));
}

TEST_F(TCImportWindowTest, WorkbooksThatCannotBeReadOrWrittenAreTold) {
    // Not a workbook: told, nothing imported (the count "0 Imported" would hide the reason).
    const QString notBook = folders_.root() + QStringLiteral("/notes.xlsx");
    QFile f(notBook);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    import(notBook);
    ASSERT_EQ(prompts_.messageTexts().size(), 1);
    EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The workbook is too large or damaged.")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("TC Import"));

    // A sheet that unpacks past its bound: told with the part, nothing imported.
    {
        // Lowers the unpacked-size bound for this block only, while the bounds object lives.
        const workbook_testing::SmallPartBounds bounds(64 * 1024, -1);
        const QString bomb = folders_.root() + QStringLiteral("/bomb.xlsx");
        // The certificates sheet is the second sheet, sheet2.xml. Its content is replaced by a
        // sheet large enough to pass the 64 KB bound when unpacked.
        workbook_testing::RepackWorkbook(workbookWith(QStringLiteral("Sheet1")), bomb,
                                         {.part = QStringLiteral("xl/worksheets/sheet2.xml"), .content = workbook_testing::SheetOfOnes(3, 7999)});
        prompts_.clear();
        import(bomb);
        ASSERT_EQ(prompts_.messageTexts().size(), 1);
        EXPECT_TRUE(prompts_.last().text.startsWith(QStringLiteral("The workbook is too large or damaged.\n")));
        EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("xl/worksheets/sheet2.xml is larger than 64 KB unpacked")))
            << prompts_.last().text.toStdString();
        // Nothing was imported by either unreadable workbook.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 0);
    }

    // A read-only workbook: the certificates go in, the results cannot be written back.
    const QString path = workbookWith(QStringLiteral("Sheet1"));
    const QStringList before = sheet_fixtures::WorkbookCells(path);
    // Only the owner's read permission is left, so writing the results back fails.
    QFile::setPermissions(path, QFile::ReadOwner);
    prompts_.clear();
    import(path);
    ASSERT_EQ(prompts_.messageTexts().size(), 2);
    // The count message still comes first, because the certificates were saved before the
    // write-back was tried.
    EXPECT_EQ(prompts_.messageTexts().first(), QStringLiteral("1 Imported"));
    EXPECT_TRUE(prompts_.last().text.startsWith(
        QStringLiteral("The certificates were imported, but their results could not be written into the workbook.")));
    // The failed write left every cell of the workbook as it was.
    EXPECT_EQ(sheet_fixtures::WorkbookCells(path), before);
    // The only row in the register is this run's import.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 1);
}

}  // namespace tc_import_window_test
