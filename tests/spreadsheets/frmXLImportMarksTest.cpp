// The marks import run through the window, under a main window: no examination chosen, a run
// with its log, statuses written into the workbook with every other cell kept, the refreshed
// Marks Statement item and the end message after a failing row.
#include "spreadsheets/frmXLImport.h"

#include "common/AppState.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include "MainWindowHost.h"
#include "SheetFixtures.h"
#include "SignedInCollege.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace xlimport_marks_window_test {

using sheet_fixtures::FixtureCell;
using sheet_fixtures::FixtureSheet;

// Each test signs in on a fresh template copy with students 11 ASHA and 12 RAVI sharing language,
// combination and core 2, opens the main window and shows the import window on its own; TearDown
// deletes the window before the main window ends.
class MarksWindowTest : public ::testing::Test, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        sheet_fixtures::OpenSignedInCollege(app_, folders_);
        app_.db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, Name, Lang, Comb, Core) VALUES "
                                      "(11, 11, '0001/2016-17', 'ASHA', '0102', '06212223', 2), "
                                      "(12, 12, '0002/2016-17', 'RAVI', '0102', '06212223', 2)"));
        beginMainWindow();
        // A stand-in marks report window, so that Marks Statement follows its data test alone.
        standIn(QStringLiteral("frmMarksRep"));
        openMainWindow(app_, false);
        window_ = new frmXLImport(app_);
        window_->show();
    }
    void TearDown() override {
        delete window_.data();
        endMainWindow();
    }

    // A class sheet of two students with marks, beside a notes sheet.
    QString classWorkbook() {
        // Fourteen headings put the status column at N, where the run test expects the statuses.
        FixtureSheet marks{QStringLiteral("Commerce-2-A"), sheet_fixtures::Headings(14)};
        // Row 2 holds six maxima of 100 in H to M; ASHA's row has 55 and "Ab", RAVI's has 66 and a
        // text in column T, beyond the status column, that must survive the status write.
        const std::vector<FixtureCell> rest{
            {2, 1, 2},     {2, 8, 100},   {2, 9, 100},   {2, 10, 100},  {2, 11, 100},  {2, 12, 100}, {2, 13, 100},
            {3, 1, QStringLiteral("2-A")}, {3, 2, QStringLiteral("0001/2016-17")}, {3, 5, QStringLiteral("ASHA")},
            {3, 6, QStringLiteral("0102")}, {3, 7, QStringLiteral("06212223")}, {3, 8, 55}, {3, 9, QStringLiteral("Ab")},
            {4, 1, QStringLiteral("2-A")}, {4, 2, QStringLiteral("0002/2016-17")}, {4, 5, QStringLiteral("RAVI")},
            {4, 6, QStringLiteral("0102")}, {4, 7, QStringLiteral("06212223")}, {4, 8, 66}, {4, 20, QStringLiteral("kept")}};
        marks.cells.insert(marks.cells.end(), rest.begin(), rest.end());
        const QString path = folders_.root() + QStringLiteral("/class.xlsx");
        // The notes sheet comes first, so the marks sheet is index 1 in the sheet list that open
        // selects.
        sheet_fixtures::WriteWorkbook(path, {FixtureSheet{QStringLiteral("Notes"), {{1, 1, QStringLiteral("n")}}}, marks});
        return path;
    }
    template <typename T>
    T* child(const char* name) {
        return window_->findChild<T*>(QLatin1String(name));
    }
    // The prompter answers the browse dialog with path; activated is emitted by hand because
    // setCurrentIndex does not emit it.
    void open(const QString& path) {
        prompter_.setNextFileName(path);
        child<QPushButton>("cmdBrowse")->click();
        auto* list = child<QComboBox>("lstSheetName");
        list->setCurrentIndex(1);
        emit list->activated(1);
    }
    QStringList messages() const { return prompter_.messageTexts(); }
    // Counts marks rows only (ma = 1), any item.
    int marksRows() { return app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM iao WHERE ma = 1")).toInt(); }
    bool marksStatementEnabled() { return main_->item(QStringLiteral("mnuRepMarks"))->isEnabled(); }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompter_;
    AppState app_;
    // A QPointer turns null if the window is deleted elsewhere, and TearDown's delete of null then
    // does nothing.
    QPointer<frmXLImport> window_;
};

// With no examination picked, Import refuses with a critical message, sends the window back to
// choosing a sheet with Import disabled, and writes neither marks nor maxima.
TEST_F(MarksWindowTest, NoExaminationChosenChangesNothing) {
    open(classWorkbook());
    EXPECT_EQ(child<QLabel>("lblInfo")->text(), QStringLiteral("Marks List"));
    EXPECT_EQ(child<QLabel>("lblRecordCount")->text(), QStringLiteral("2"));
    // The examination list is shown once the sheet reads as a marks list.
    EXPECT_TRUE(child<QComboBox>("lstExam")->isVisible());
    ASSERT_TRUE(child<QPushButton>("cmdImport")->isEnabled());
    child<QPushButton>("cmdImport")->click();
    EXPECT_EQ(prompter_.last().text, QStringLiteral("Select the Exam to which data to import"));
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Import Exam Marks"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(child<QComboBox>("lstSheetName")->isVisible());
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());
    EXPECT_EQ(marksRows(), 0);
    EXPECT_EQ(app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM iam")).toInt(), 0);
}

// Importing both rows as item 6 with the log shown stores two marks rows, enables the Marks
// Statement item and adds only the two status cells to the workbook.
TEST_F(MarksWindowTest, ARunStoresTheMarksWritesTheStatusesAndRefreshesMarksStatement) {
    const QString path = classWorkbook();
    const QStringList before = sheet_fixtures::WorkbookCells(path);
    EXPECT_FALSE(marksStatementEnabled());
    open(path);
    child<QComboBox>("lstExam")->setCurrentIndex(5);  // "Final Exam", item 6
    child<QCheckBox>("chkShowLog")->setChecked(true);
    child<QPushButton>("cmdImport")->click();

    EXPECT_EQ(marksRows(), 2);
    EXPECT_EQ(app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM iao WHERE Item = 6")).toInt(), 2);
    EXPECT_TRUE(marksStatementEnabled());
    EXPECT_TRUE(messages().isEmpty());
    // One log line per row, new rows marked "+", names capitalised, no line break after the last.
    EXPECT_EQ(child<QPlainTextEdit>("txtLog")->toPlainText(),
              QStringLiteral("1\t+ 0001/2016-17\tAsha\n2\t+ 0002/2016-17\tRavi"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->isVisible());

    // The statuses stand in column N; every other cell is as it was.
    QStringList after = sheet_fixtures::WorkbookCells(path);
    EXPECT_TRUE(after.removeOne(QStringLiteral("Commerce-2-A!N3='Import Successful'")));
    EXPECT_TRUE(after.removeOne(QStringLiteral("Commerce-2-A!N4='Import Successful'")));
    EXPECT_EQ(after, before);
}

// The trigger refuses RAVI's insert, so ASHA's row is stored and RAVI's fails, and the window ends
// the run with a single error message.
TEST_F(MarksWindowTest, AFailingRowEndsWithTheErrorMessage) {
    app_.db().execScript(QStringLiteral("CREATE TRIGGER refuse_ravi BEFORE INSERT ON iao WHEN NEW.StudentID = 12 "
                                        "BEGIN SELECT RAISE(ABORT, 'no room'); END;"));
    const QString path = classWorkbook();
    open(path);
    child<QComboBox>("lstExam")->setCurrentIndex(0);
    child<QPushButton>("cmdImport")->click();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(prompter_.last().text, QStringLiteral("Error occured during import !\nPlease verify the status in excel sheet?"));
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Import Error"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Critical);
    // One stored marks row is enough to enable Marks Statement.
    EXPECT_EQ(marksRows(), 1);
    EXPECT_TRUE(marksStatementEnabled());
    const QStringList after = sheet_fixtures::WorkbookCells(path);
    EXPECT_TRUE(after.contains(QStringLiteral("Commerce-2-A!N3='Import Successful'")));
    // filter keeps every line containing the text, so exactly one N4 line must carry the failure
    // status.
    EXPECT_TRUE(after.filter(QStringLiteral("Commerce-2-A!N4='Not imported: ")).size() == 1) << after.join(u'\n').toStdString();
}

}  // namespace xlimport_marks_window_test
