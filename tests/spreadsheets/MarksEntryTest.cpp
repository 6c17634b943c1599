// The marks-entry workbook generator: what another program reads in the workbook (sheets and
// their order, A2's count and colour, protection, locked and open cells, codes as text, students
// in roll-number order whatever their status), the template and key-list messages, a cancelled
// dialog, a target that cannot be written, sheet names that cannot be used, the main window's
// command, and the round trip through the marks import.
#include "spreadsheets/MarksEntryWorkbook.h"
#include "spreadsheets/SheetDetection.h"
#include "spreadsheets/frmXLImport.h"

#include "common/AppState.h"
#include "common/ShellOpen.h"
#include "common/frmProgress.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/UserStore.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include "../platform/workbook/OpenPyxl.h"
#include "ScriptedPrompter.h"
#include "SignedInCollege.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

namespace marks_entry_test {

using workbook_testing::RunPython;

class MarksEntryTest : public ::testing::Test {
protected:
    // Opens a signed-in college in the temporary folders and replaces the shell opener with a
    // recorder. Each file the code would open is only listed in opened_, and the recorder reports
    // 42.
    void SetUp() override {
        sheet_fixtures::OpenSignedInCollege(app_, folders_);
        setShellOpener([this](const ShellRequest& r) {
            opened_ << r.file;
            return 42;
        });
    }
    void TearDown() override {
        // Deleting through a null QPointer does nothing, which covers both no window and a window
        // that already deleted itself. The real shell opener is then restored.
        delete window_.data();
        setShellOpener(nullptr);
    }

    void copyTemplate() {
        // The generator looks for the template in the program folder's Tools, so the built
        // template is copied there.
        QDir().mkpath(folders_.programFolder() + QStringLiteral("/Tools"));
        ASSERT_TRUE(QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/Tools/Marks_Entry.xlt"),
                                folders_.programFolder() + QStringLiteral("/Tools/Marks_Entry.xlt")));
    }
    void addStudent(int sid, const QString& name, int core, const QString& cls, int roll, const QString& status,
                    const QString& year = QStringLiteral("2016-17")) {
        // Each student gets a four-digit admission number in 2016-17, a register number of R plus
        // the id, and language code 0102. The combination follows the core: 3 gets a Science
        // combination and anything else a Commerce one.
        app_.db().exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, RegNo, Name, Lang, Comb, Core) "
                                      "VALUES (?,?,?,?,?,?,?,?)"),
                       {sid, sid, QStringLiteral("%1/2016-17").arg(sid, 4, 10, QChar(u'0')), QStringLiteral("R%1").arg(sid),
                        name, QStringLiteral("0102"), core == 3 ? QStringLiteral("28293032") : QStringLiteral("06212223"),
                        core});
        // The KeyList row places the student in a class, with a roll number and status, for the
        // given academic year.
        app_.db().exec(QStringLiteral("INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo, Status) VALUES (?,?,?,?,?)"),
                       {year, sid, cls, roll, status});
    }
    // A college of two courses: Commerce 2-A (three students, listed whatever their status) and
    // 2-B, Science 1-A; a student of another year.
    void addCollege() {
        // In 2-A the roll numbers come as 3, 1, 2 and the statuses include a leaver, so the sheet
        // must sort by roll number and list every status.
        addStudent(11, QStringLiteral("ASHA"), 2, QStringLiteral("2-A"), 3, QStringLiteral("Admitted"));
        addStudent(12, QStringLiteral("BHAVYA"), 2, QStringLiteral("2-A"), 1, QStringLiteral("S2016-17"));
        addStudent(13, QStringLiteral("CHETAN"), 2, QStringLiteral("2-A"), 2, QStringLiteral("Left on31-Mar-17"));
        addStudent(14, QStringLiteral("DEEPA"), 2, QStringLiteral("2-B"), 1, QStringLiteral("DROPED"));
        addStudent(15, QStringLiteral("ESHWAR"), 3, QStringLiteral("1-A"), 1, QStringLiteral("Admitted"));
        // This student belongs to 2015-16 and must not appear in a 2016-17 workbook.
        addStudent(16, QStringLiteral("FARAH"), 3, QStringLiteral("1-A"), 2, QStringLiteral("Admitted"), QStringLiteral("2015-16"));
    }
    frmXLImport& window() {
        // The window is created on first use. The QPointer turns null if the window deletes
        // itself, and the next call then builds a fresh one.
        if (!window_) window_ = new frmXLImport(app_);
        return *window_;
    }
    QString generate(const QString& chosenName, bool unload = false) {
        // The scripted prompter answers the save dialog with this name; an empty name acts as a
        // cancel.
        prompter_.setNextFileName(chosenName);
        window().ExportMarksEntrySheet(QStringLiteral("ALL"), unload);
        return chosenName;
    }
    QString target(const QString& name) const { return folders_.root() + u'/' + name; }

    testing_support::TempFolders folders_;
    testing_support::ScriptedPrompter prompter_;
    AppState app_;
    QPointer<frmXLImport> window_;
    QStringList opened_;
};

TEST_F(MarksEntryTest, TheWorkbookAsAnotherProgramReadsIt) {
    copyTemplate();
    addCollege();
    // The name has no extension, so the workbook is saved as marks.xlsx, and that file goes to the
    // shell opener.
    generate(target(QStringLiteral("marks")));
    const QString file = target(QStringLiteral("marks.xlsx"));
    EXPECT_EQ(opened_, QStringList{file});
    EXPECT_TRUE(prompter_.messageTexts().isEmpty());
    EXPECT_FALSE(frmProgress::instance().isVisible());
    // For each sheet, openpyxl prints A2's value and colour, the header count in row 1, the
    // protection flag and whether the password hash matches. It also prints the locked flags of
    // seven cells, and columns 1 to 7 of every student row with column F's number format.
    const QString read = RunPython(QStringLiteral(R"(
import sys, openpyxl
from openpyxl.worksheet.protection import hash_password
wb = openpyxl.load_workbook(sys.argv[1])
print(','.join(wb.sheetnames))
for ws in wb.worksheets:
    a2 = ws['A2']
    heads = sum(1 for c in range(1, 31) if ws.cell(1, c).value not in (None, ''))
    last = heads
    print(ws.title, a2.value, a2.font.color.rgb, heads, ws.protection.sheet,
          ws.protection.password == hash_password('Lekoid'))
    print(' locked:', ''.join('1' if ws[c].protection.locked else '0'
          for c in ('A1', 'B3', 'E2', 'H2', 'H3', 'M3', '%s3' % openpyxl.utils.get_column_letter(last))))
    for r in range(3, ws.max_row + 1):
        print(' ', '|'.join(repr(ws.cell(r, c).value) for c in range(1, 8)), ws.cell(r, 6).number_format)
)"),
                                   {file});
    // A2 holds each sheet's student count, and Commerce sheets have 14 headers while Science has
    // 18. A1, B3 and E2 are locked, H2, H3 and M3 are open, and row 3 under the last header is
    // locked. Rows follow roll numbers, the 2015-16 student is absent, and column F is text, so
    // 0102 keeps its zero.
    EXPECT_EQ(read.trimmed(), QStringLiteral(
        "Commerce-2-A,Commerce-2-B,Science-1-A\n"
        "Commerce-2-A 3 FFFF8000 14 True True\n"
        " locked: 1110001\n"
        "  '2-A'|'0012/2016-17'|'R12'|1|'BHAVYA'|'0102'|'06212223' @\n"
        "  '2-A'|'0013/2016-17'|'R13'|2|'CHETAN'|'0102'|'06212223' @\n"
        "  '2-A'|'0011/2016-17'|'R11'|3|'ASHA'|'0102'|'06212223' @\n"
        "Commerce-2-B 1 FFFF8000 14 True True\n"
        " locked: 1110001\n"
        "  '2-B'|'0014/2016-17'|'R14'|1|'DEEPA'|'0102'|'06212223' @\n"
        "Science-1-A 1 FFFF8000 18 True True\n"
        " locked: 1110001\n"
        "  '1-A'|'0015/2016-17'|'R15'|1|'ESHWAR'|'0102'|'28293032' @"));
}

TEST_F(MarksEntryTest, MissingTemplateEmptyKeyListCancelAndUnwritableTarget) {
    // No template: the message with the maker's address, and no dialog.
    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QStringLiteral("https://maker.example/"));
    // Without the template, only an information box appears. Its text is built from the server
    // base URL setting, with the trailing slash dropped.
    window().ExportMarksEntrySheet(QStringLiteral("ALL"), false);
    ASSERT_EQ(prompter_.shown().size(), 1);
    EXPECT_EQ(prompter_.last().text, QStringLiteral("File is missing on the system !\r\nPlease download the file from "
                                                    "https://maker.example\\support.html"));
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Marks Import Format"));
    EXPECT_EQ(prompter_.last().icon, ui::Icon::Information);

    copyTemplate();
    // A cancelled dialog starts nothing.
    prompter_.clear();
    // An empty file name from the dialog is a cancel: the dialog is the only prompt, and nothing
    // is opened.
    generate(QString());
    EXPECT_EQ(prompter_.shown().size(), 1);
    EXPECT_TRUE(prompter_.messageTexts().isEmpty());
    EXPECT_TRUE(opened_.isEmpty());

    // No key list for the year: told, and the workbook is still saved and opened.
    generate(target(QStringLiteral("empty.XLSX")));
    // An extension in capitals is kept as given. With no key-list rows for 2016-17, the export
    // warns but still saves and opens the file.
    EXPECT_EQ(prompter_.messageTexts(), QStringList{QStringLiteral("It seems Student Keylist is not generated in 2016-17")});
    EXPECT_EQ(prompter_.last().title, QStringLiteral("Export"));
    EXPECT_EQ(opened_, QStringList{target(QStringLiteral("empty.XLSX"))});
    EXPECT_TRUE(QFile::exists(target(QStringLiteral("empty.XLSX"))));

    // A target that cannot be written is told and nothing is opened.
    addCollege();
    prompter_.clear();
    // The folder does not exist, so saving fails. The progress window must be hidden again, and
    // opened_ keeps only the earlier file.
    generate(folders_.root() + QStringLiteral("/missing/folder/marks.xls"));
    ASSERT_EQ(prompter_.messageTexts().size(), 1);
    EXPECT_TRUE(prompter_.last().text.startsWith(QStringLiteral("The marks entry workbook could not be written.")));
    EXPECT_EQ(opened_.size(), 1);
    EXPECT_FALSE(frmProgress::instance().isVisible());

    // An existing file is replaced without a question.
    prompter_.clear();
    // Generating over the earlier empty workbook overwrites it without asking; it now has the
    // college's three class sheets.
    generate(target(QStringLiteral("empty.XLSX")));
    EXPECT_TRUE(prompter_.messageTexts().isEmpty());
    EXPECT_EQ(opened_.size(), 2);
    EXPECT_EQ(workbook::Workbook(target(QStringLiteral("empty.XLSX"))).sheetCount(), 3);
}

TEST_F(MarksEntryTest, SheetNamesThatCannotBeUsedKeepTheDefaultName) {
    struct Case {
        const char* classCode;
        std::set<QString> used;
        const char* name;
    } cases[] = {
        {"1-A", {}, "Arts-1-A"},
        {"1/A", {}, "Sheet4"},
        {"A:B", {}, "Sheet4"},
        {"[1]", {}, "Sheet4"},
        {"1-A*", {}, "Sheet4"},
        {"123456789012345678901234567", {}, "Sheet4"},  // 32 characters with "Arts-"
        {"12345678901234567890123456", {}, "Arts-12345678901234567890123456"},
        {"1-a", {QStringLiteral("arts-1-a")}, "Sheet4"},
        {"1/A", {QStringLiteral("sheet4"), QStringLiteral("sheet5")}, "Sheet6"},
        {"1-A'", {}, "Sheet4"},
    };
    // ClassSheetName joins course and class with a dash. It falls back to Sheet plus the given
    // position when the name holds one of / : [ ] * ', runs past 31 characters, or is already
    // used, compared without case. The fallback also skips used names, so with Sheet4 and Sheet5
    // taken it gives Sheet6.
    for (const Case& c : cases)
        EXPECT_EQ(marks_entry::ClassSheetName(QStringLiteral("Arts"), QString::fromLatin1(c.classCode), 4, c.used),
                  QString::fromLatin1(c.name))
            << c.classCode;

    // In a workbook: the class sheet keeps its default name and imports all the same.
    copyTemplate();
    // A class code with a slash cannot become a sheet name.
    addStudent(11, QStringLiteral("ASHA"), 2, QStringLiteral("2/A"), 1, QStringLiteral("Admitted"));
    addStudent(12, QStringLiteral("RAVI"), 2, QStringLiteral("2-B"), 1, QStringLiteral("Admitted"));
    // A course without a template sheet of its own is laid out as Arts.
    addStudent(13, QStringLiteral("SUMA"), 5, QStringLiteral("9-Z"), 1, QStringLiteral("Admitted"));
    generate(target(QStringLiteral("names.xlsx")));
    workbook::Workbook book(target(QStringLiteral("names.xlsx")));
    // The 2/A sheet is second and named Sheet2. Course 5, which CourseName shows as a dash, yields
    // --9-Z.
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Commerce-2-B"), QStringLiteral("Sheet2"), QStringLiteral("--9-Z")}));
    EXPECT_EQ(book.sheet(1).text(3, 1), QStringLiteral("2/A"));
    // The renamed sheet still has a marks-list header count, so the importer recognises it.
    EXPECT_EQ(SheetKindOf(int(HeaderTexts(book.sheet(1)).size())), SheetKind::MarksList);
    const workbook::Workbook templ(folders_.programFolder() + QStringLiteral("/Tools/Marks_Entry.xlt"));
    // The course-5 sheet carries the headers of the template sheet S1, which differ from those of
    // the sheet beside it.
    EXPECT_EQ(HeaderTexts(book.sheet(2)), HeaderTexts(templ.sheet(templ.sheetIndex(QStringLiteral("S1")))));
    EXPECT_NE(HeaderTexts(book.sheet(2)), HeaderTexts(book.sheet(1)));
}

TEST_F(MarksEntryTest, TheMainWindowsCommandRunsTheHiddenWindowAndUnloadsIt) {
    copyTemplate();
    addCollege();
    // Resets the services and registers a factory that records the window the menu command
    // creates, so the test can follow that window's lifetime.
    mainWindowServices() = MainWindowServices{};
    mainWindowServices().windows.insert(QStringLiteral("frmXLImport"), [this](AppState& state, QWidget* parent) -> QWidget* {
        window_ = new frmXLImport(state, parent);
        return window_;
    });
    // A do-nothing quit handler stays in place while the main window exists and is removed at the
    // end.
    mdiMain::setQuitHandler([] {});
    {
        mdiMain main(app_);
        prompter_.setNextFileName(target(QStringLiteral("menu.xlsx")));
        // Triggering the menu item runs the whole export without the window ever being shown.
        main.item(QStringLiteral("mnuNewMrkXLS"))->trigger();
        EXPECT_TRUE(prompter_.messageTexts().isEmpty()) << prompter_.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(opened_, QStringList{target(QStringLiteral("menu.xlsx"))});
        ASSERT_FALSE(window_.isNull());
        EXPECT_FALSE(window_->isVisible());
        // The window schedules its own deletion; processing deferred deletes destroys it and nulls
        // the QPointer.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window_.isNull()) << "the window unloads itself";
        EXPECT_FALSE(frmProgress::instance().isVisible());
    }
    // The services and the quit handler are reset so that later tests see neither.
    mainWindowServices() = MainWindowServices{};
    mdiMain::setQuitHandler(nullptr);
}

TEST_F(MarksEntryTest, RoundTripThroughTheMarksImport) {
    copyTemplate();
    addCollege();
    generate(target(QStringLiteral("round.xlsx")));
    // The Python step writes maxima into row 2 from column H: 100 for the first two subject
    // columns and 50 for the rest. It fills six columns on the Commerce sheet and ten on the
    // Science one, giving row r at column offset c the mark 10*(r-2)+c.
    const QString file = target(QStringLiteral("round.xlsx"));
    // Teachers fill in the maxima and marks.
    RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for name, count in (('Commerce-2-A', 6), ('Science-1-A', 10)):
    ws = wb[name]
    for c in range(count):
        ws.cell(2, 8 + c, 100 if c < 2 else 50)
    for r in range(3, 3 + ws['A2'].value):
        for c in range(count):
            ws.cell(r, 8 + c, 10 * (r - 2) + c)
wb.save(sys.argv[1])
)"),
              {file});
    // The window is shown so its buttons and lists respond. Sheets 0 and 2 are the two filled
    // ones; Commerce-2-B stays blank.
    window().show();
    for (int sheet : {0, 2}) {
        prompter_.setNextFileName(file);
        // Browse takes the file name from the prompter and fills the sheet list.
        window().findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
        auto* sheets = window().findChild<QComboBox*>(QStringLiteral("lstSheetName"));
        sheets->setCurrentIndex(sheet);
        // Setting the index alone is not enough: emitting activated runs the handler that
        // identifies the sheet and sets lblInfo.
        emit sheets->activated(sheet);
        EXPECT_EQ(window().findChild<QLabel*>(QStringLiteral("lblInfo"))->text(), QStringLiteral("Marks List"));
        window().findChild<QComboBox*>(QStringLiteral("lstExam"))->setCurrentIndex(0);
        window().findChild<QPushButton*>(QStringLiteral("cmdImport"))->click();
    }
    const auto marks = [this](const char* sql) { return app_.db().scalar(QString::fromLatin1(sql)).toString(); };
    // Three Commerce students and one Science student get marks rows. The third by roll in 2-A
    // sits on row 5, so s1 and s6 read 30 and 35. The Science student on row 3 gets 10 plus the
    // offset: 12, 13 and 19.
    EXPECT_EQ(marks("SELECT COUNT(*) FROM iao WHERE ma = 1 AND Item = 1"), QStringLiteral("4"));
    EXPECT_EQ(marks("SELECT s1 || '/' || s6 FROM iao WHERE StudentID = 11"), QStringLiteral("30/35"));
    EXPECT_EQ(marks("SELECT s3 || '/' || s13 || '/' || s16 FROM iao WHERE StudentID = 15"), QStringLiteral("12/13/19"));
    EXPECT_EQ(marks("SELECT COUNT(*) FROM iam"), QStringLiteral("12"));
    EXPECT_EQ(marks("SELECT MX || '/' || MXL FROM iam WHERE SubCode = '28' AND cClass = '1-A'"), QStringLiteral("50/50"));
    EXPECT_EQ(prompter_.messageTexts(), QStringList());

    // The same sheets again update and add nothing.
    for (int sheet : {0, 2}) {
        // The file stays loaded, so each sheet is picked and imported again without browsing.
        auto* sheets = window().findChild<QComboBox*>(QStringLiteral("lstSheetName"));
        sheets->setCurrentIndex(sheet);
        emit sheets->activated(sheet);
        window().findChild<QPushButton*>(QStringLiteral("cmdImport"))->click();
    }
    // The counts are unchanged: a repeated import adds no new marks rows.
    EXPECT_EQ(marks("SELECT COUNT(*) FROM iao"), QStringLiteral("4"));
    EXPECT_EQ(marks("SELECT COUNT(*) FROM iam"), QStringLiteral("12"));
}

}  // namespace marks_entry_test
