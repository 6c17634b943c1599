/*
 * Drives the student import window through its widgets. Each test builds a workbook with openpyxl
 * through RunPython. It picks the file with the Browse button while the scripted prompter supplies
 * the name, then chooses a sheet. It checks labels, button states, prompts, the Students table and
 * the cells written back into the workbook. The fixture gives every test a template database copy
 * in a temporary data folder and a shown window, reached only through its children's object names.
 * Messages come from the prompter's record, which keeps everything shown during the test, so
 * message counts add up across browses.
 */
#include "spreadsheets/frmXLImport.h"

#include "common/AppState.h"

#include "../platform/workbook/OpenPyxl.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using workbook_testing::RunPython;

namespace {

class frmXLImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy lives in this test's own data folder and must exist before the window is built
        // on app_ below.
        app_.gCn = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        // The column is added only when the template lacks it, since adding it a second time would
        // fail the ALTER.
        if (!app_.gCn->columnExists(QStringLiteral("Students"), QStringLiteral("slno")))
            app_.gCn->exec(QStringLiteral("ALTER TABLE Students ADD COLUMN slno INTEGER"));
        // window_ is a QPointer, so it turns null when the window destroys itself, which the Close
        // test relies on.
        window_ = new frmXLImport(app_);
        window_->show();
    }
    // When the window already deleted itself, data() is null and the delete does nothing.
    void TearDown() override { delete window_.data(); }

    // A register written by openpyxl: the header cells at the given columns of row 1, data rows
    // (serial, name, course) at the given rows.
    QString registerWorkbook(const QString& name, const QList<int>& headerColumns, const QList<int>& dataRows,
                             const QString& course = QStringLiteral("Science")) {
        const QString path = folders_.root() + u'/' + name;
        QStringList headers, rows;
        // The lists travel to the script as comma-joined arguments, e.g. {4, 5, 7} becomes
        // "4,5,7", and the script splits them back.
        for (int c : headerColumns) headers << QString::number(c);
        for (int r : dataRows) rows << QString::number(r);
        // The i-th listed row gets serial i+1 in column 1, 2013 in column 2, "Student n" in column
        // 3, the course in column 22 and the serial as text in column 27. Empty items are skipped,
        // so an empty row list writes no data. The extra Notes sheet is why the sheet list counts
        // 2.
        RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Admissions'
for c in sys.argv[2].split(','):
    ws.cell(1, int(c), 'Heading %s' % c)
for i, r in enumerate(x for x in sys.argv[3].split(',') if x):
    r = int(r)
    ws.cell(r, 1, i + 1); ws.cell(r, 2, 2013); ws.cell(r, 3, 'Student %d' % (i + 1))
    ws.cell(r, 22, sys.argv[4]); ws.cell(r, 27, str(i + 1))
wb.create_sheet('Notes')['A1'] = 'nothing here'
wb.save(sys.argv[1])
)"),
                  {path, headers.join(u','), rows.join(u','), course});
        return path;
    }

    template <typename T>
    T* child(const char* name) {
        // Searches all descendants by object name and gives null when the name or the type does
        // not match.
        return window_->findChild<T*>(QLatin1String(name));
    }

    void browse(const QString& path) {
        // The name must be queued before the click, because the click is what asks the prompter
        // for a file.
        prompter_.setNextFileName(path);
        QTest::mouseClick(child<QPushButton>("cmdBrowse"), Qt::LeftButton);
    }
    // The messages shown (file dialogs left out).
    QList<testing_support::Shown> messages() const {
        QList<testing_support::Shown> list;
        // File dialogs are recorded too, so keeping only Message entries lets tests count what the
        // user was told.
        for (const auto& s : prompter_.shown())
            if (s.kind == testing_support::Shown::Kind::Message) list << s;
        return list;
    }
    void chooseSheet(int index) {
        auto* list = child<QComboBox>("lstSheetName");
        // setCurrentIndex alone never emits activated, which Qt raises only for user choices, so
        // the test emits it to run the window's sheet handling.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // Declared first, so it is destroyed last, after the window, app state and prompter that use
    // its files.
    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompter_;
    AppState app_;
    QPointer<frmXLImport> window_;
};

// Checks the state before any file is chosen.
TEST_F(frmXLImportTest, OpensWithItsControlsInTheirFirstStates) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Import Student Info"));
    EXPECT_EQ(child<QComboBox>("lstExternal")->currentIndex(), 0);
    EXPECT_FALSE(child<QComboBox>("lstExternal")->isEditable());
    EXPECT_EQ(child<QComboBox>("lstExam")->currentIndex(), -1);
    EXPECT_FALSE(child<QComboBox>("lstExam")->isVisible());
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdNewXLS")->isEnabled());
    EXPECT_EQ(child<QLabel>("lblInfo")->text(), QStringLiteral("?"));
    EXPECT_FALSE(child<QPlainTextEdit>("txtLog")->isVisible());
    EXPECT_EQ(window_->logFlag(), QStringLiteral("0"));
}

TEST_F(frmXLImportTest, HeaderCountsWithGapsDecideTheKind) {
    // 11 headings among columns 1 to 30 with gaps: an admission register.
    browse(registerWorkbook(QStringLiteral("eleven.xlsx"), {1, 3, 5, 7, 9, 11, 13, 20, 25, 29, 30}, {4, 5, 7}));
    EXPECT_EQ(child<QComboBox>("lstSheetName")->count(), 2);
    EXPECT_EQ(child<QComboBox>("lstSheetName")->currentIndex(), -1) << "nothing detected before a choice";
    chooseSheet(0);
    EXPECT_EQ(child<QListWidget>("lstFields")->count(), 11);
    // "Science" is the course written into column 22 of each data row.
    EXPECT_EQ(child<QLabel>("lblInfo")->text(), QStringLiteral("Admission Register - Science"));
    EXPECT_EQ(child<QLabel>("lblRecordCount")->text(), QStringLiteral("3"));
    EXPECT_TRUE(child<QPushButton>("cmdImport")->isEnabled());
    // A workbook that is recognised raises no prompt at all.
    EXPECT_TRUE(messages().isEmpty());

    // 12: nothing to import.
    browse(registerWorkbook(QStringLiteral("twelve.xlsx"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {4}));
    chooseSheet(0);
    // The label is cleared, not set back to "?".
    EXPECT_EQ(child<QLabel>("lblInfo")->text(), QString());
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());

    // 10: the old version, told once per choice.
    browse(registerWorkbook(QStringLiteral("ten.xlsx"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {4}, QStringLiteral("B")));
    chooseSheet(0);
    // Exactly one message after three browses: the two earlier workbooks told the user nothing.
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages().last().text, QStringLiteral("This EXCEL sheet of old version"));
    EXPECT_EQ(messages().last().title, QStringLiteral("Import Admission Register"));
    EXPECT_EQ(child<QLabel>("lblInfo")->text(), QStringLiteral("Course Not Mentioned !"));
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());

    // An old binary workbook is refused with the way out.
    const QString xls = folders_.root() + QStringLiteral("/old.xls");
    QFile f(xls);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(504, '\0'));
    f.close();
    browse(xls);
    EXPECT_TRUE(prompter_.last().text.contains(QStringLiteral("without a password")));
}

TEST_F(frmXLImportTest, ImportAcrossEmptyRowsWritesStatusesAndShowsTheLog) {
    // Headings in columns 1 to 11 and data at rows 4, 5 and 7, with row 6 left empty.
    const QString path = registerWorkbook(QStringLiteral("register.xlsx"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {4, 5, 7});
    browse(path);
    chooseSheet(0);
    // The log box is asked for before importing, and the log then appears with the flag "1".
    child<QCheckBox>("chkShowLog")->setChecked(true);
    QTest::mouseClick(child<QPushButton>("cmdImport"), Qt::LeftButton);
    // Three rows stored from four spanned rows: the empty row 6 adds nothing.
    EXPECT_EQ(app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(), 3);
    EXPECT_EQ(child<QLabel>("lblProg")->text(), QStringLiteral("Total 3 student records imported"));
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());
    EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->isVisible());
    EXPECT_EQ(window_->logFlag(), QStringLiteral("1"));
    // The third record's line holds serial 3, then "+ 0003/2013-14", the zero-padded serial with
    // the 2013 of column 2, then the name.
    EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->toPlainText().contains(QStringLiteral("3\t+ 0003/2013-14\tStudent 3")));
    // Reads column 29 of rows 4 to 7 back from the saved file. Each imported row holds its status
    // there, and the empty row 6 stays None.
    const QString statuses = RunPython(QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Admissions']
print('|'.join(str(ws.cell(r, 29).value) for r in (4, 5, 6, 7)))
)"),
                                       {path});
    EXPECT_EQ(statuses.trimmed(), QStringLiteral("0001/2013-14 - Imported Successfully|0002/2013-14 - Imported "
                                                 "Successfully|None|0003/2013-14 - Imported Successfully"));
    // Choosing the sheet again enables Import; Close hides the log first, then closes.
    chooseSheet(0);
    EXPECT_TRUE(child<QPushButton>("cmdImport")->isEnabled());
    // The first Close only hides the visible log; the window must still exist.
    QTest::mouseClick(child<QPushButton>("cmdClose"), Qt::LeftButton);
    ASSERT_FALSE(window_.isNull());
    EXPECT_FALSE(child<QPlainTextEdit>("txtLog")->isVisible());
    QTest::mouseClick(child<QPushButton>("cmdClose"), Qt::LeftButton);
    // The window is deleted later rather than at once, so posted DeferredDelete events are flushed
    // before window_ is checked for null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(frmXLImportTest, AHiddenFileOfTheUsersBesideTheWorkbookSurvivesTheWriteBack) {
    const QString path = registerWorkbook(QStringLiteral("adm.xlsx"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {4});
    // A file named like a hidden companion of the workbook must keep its bytes after the import
    // saves adm.xlsx.
    const QString notes = folders_.root() + QStringLiteral("/.adm.xlsx.Notes1");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the user's notes");
    }
    browse(path);
    chooseSheet(0);
    QTest::mouseClick(child<QPushButton>("cmdImport"), Qt::LeftButton);
    // Confirms that the write-back really happened before the companion file is checked.
    EXPECT_EQ(RunPython(QStringLiteral("import sys, openpyxl\n"
                                       "print(openpyxl.load_workbook(sys.argv[1])['Admissions'].cell(4, 29).value)"),
                        {path})
                  .trimmed(),
              QStringLiteral("0001/2013-14 - Imported Successfully"));
    QFile f(notes);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("the user's notes"));
}

TEST_F(frmXLImportTest, WorkbooksTooLargeToReadAreToldAndNothingIsStored) {
    // Bombs of a few KB against bounds lowered to 64 KB.
    const workbook_testing::SmallPartBounds bounds(64 * 1024, 64 * 1024);
    const QString source = registerWorkbook(QStringLiteral("register.xlsx"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {4, 5, 7});

    // Shared strings past their bound: the workbook is refused when chosen.
    const QString stringsBomb = folders_.root() + QStringLiteral("/strings.xlsx");
    // A sample workbook is repacked with its shared strings part replaced. The refusal comes at
    // browse time, and the sheet list stays empty.
    workbook_testing::RepackWorkbook(workbook_testing::SampleWorkbook(QStringLiteral("libxlsxwriter/simple01.xlsx")),
                                     stringsBomb, {.part = QStringLiteral("xl/sharedStrings.xml"), .content = workbook_testing::LongSharedString()});
    browse(stringsBomb);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("The workbook is too large or damaged.\n")));
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("xl/sharedStrings.xml is larger than 64 KB unpacked")))
        << messages().last().text.toStdString();
    EXPECT_EQ(messages().last().title, QStringLiteral("Import Student Info"));
    EXPECT_EQ(child<QComboBox>("lstSheetName")->count(), 0);

    // A sheet past its bound: refused when the sheet is chosen.
    const QString sheetBomb = folders_.root() + QStringLiteral("/sheet.xlsx");
    // The register's own first sheet part is replaced. The sheet list still fills with both
    // sheets, so the file opens, and only the sheet's choice fails.
    workbook_testing::RepackWorkbook(source, sheetBomb, {.part = QStringLiteral("xl/worksheets/sheet1.xml"), .content = workbook_testing::SheetOfOnes(1, 7999)});
    browse(sheetBomb);
    ASSERT_EQ(child<QComboBox>("lstSheetName")->count(), 2);
    chooseSheet(0);
    // Two messages in all; the first came from the strings workbook.
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages().last().text.startsWith(QStringLiteral("The workbook is too large or damaged.\n")));
    EXPECT_TRUE(messages().last().text.contains(QStringLiteral("xl/worksheets/sheet1.xml is larger than 64 KB unpacked")))
        << messages().last().text.toStdString();
    EXPECT_FALSE(child<QPushButton>("cmdImport")->isEnabled());
    // The Students table of the template copy is still empty.
    EXPECT_EQ(app_.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(), 0);
}

}  // namespace
