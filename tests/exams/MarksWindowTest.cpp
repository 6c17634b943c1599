// The marks report window: its modes as the Reports commands set them, the course and class
// clicks, Show with its checks and failures, the report in the window's own viewer with the
// pop-up's Printer Settings and Export, a registered mode's photos, and the golden pages of the
// marks templates.
#include "MainWindowHost.h"
#include "MarksFixture.h"

#include "../reports/AddressRoom.h"
#include "../reports/GoldenReference.h"
#include "WholeTexts.h"
#include "exams/MarksReportModes.h"
#include "exams/ResultSheet.h"
#include "exams/frmMarksRep.h"
#include "platform/report/PageModel.h"
#include "reports/ReportPane.h"
#include "reports/ReportSeams.h"
#include "reports/ReportViewer.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using exams_test::MarksTest;

namespace marks_window_test {

// The database fixture plus a host for a main window, which the Reports-command tests open with
// openMainWindowWithReports.
class MarksWindowTest : public MarksTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        // Copies the three marks templates into the program folder's Reports.pua.
        // FailuresReturnToTheSelection deletes mat.rpt there to make opening the template fail.
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/");
        reportsFolder_ = folders_.programFolder() + QStringLiteral("/Reports.pua/");
        QDir().mkpath(reportsFolder_);
        for (const char* name : {"mr.rpt", "mat.rpt", "at.rpt"})
            QFile::copy(built + QString::fromLatin1(name), reportsFolder_ + QString::fromLatin1(name));
        // A red logo in the data folder. ShowsTheMarksListInItsOwnViewer expects the page header's
        // LOGO item to name this file.
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(app_.gDataFolder + QStringLiteral("/LOGO.JPG"), "JPG");
        // Both dialogs are answered false at once so no real dialog blocks a test. The export test
        // swaps in its own page-setup answer.
        reports::seams().printDialog = [](QPrinter&, QWidget*) { return false; };
        reports::seams().pageSetupDialog = [](QPrinter&, QWidget*) { return false; };
    }
    // Ends the main window before deleting a marks window that is still open (a null QPointer
    // makes the delete do nothing). Then it resets the seams and clears the mode registry so a
    // registered mode does not reach the next test.
    void TearDown() override {
        endMainWindow();
        delete window_.data();
        reports::resetSeams();
        exams::MarksReportModes().clear();
    }

    // A main window whose Reports commands open the marks window.
    void openMainWindowWithReports() {
        app_.gUserRights = 1;
        beginMainWindow();
        // Registers the marks window's factory under "frmMarksRep" so the Reports commands can
        // open it.
        mainWindowServices().windows.insert(QStringLiteral("frmMarksRep"), MakeMarksReportWindow);
        openMainWindow(app_);
    }
    // Runs a Reports command; window_ is then the marks window it left in the work area.
    void runReportsCommand(const char* item) { window_ = runCommand<frmMarksRep>(QString::fromLatin1(item)); }

    // Made and shown as the Marks Statement command does.
    frmMarksRep* open() {
        // Parentless and WA_DeleteOnClose, so closing deletes it and window_ turns null, which the
        // close tests check.
        window_ = new frmMarksRep(app_, nullptr);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        // With no pause, Show builds at once. ClosedDuringThePauseBeforeTheReport sets a long
        // pause instead.
        window_->showDelayMs = 0;
        window_->setWindowTitle(QStringLiteral("Marks Report"));
        // The load test still expects chkPractEntry enabled after show(), so the window's marks
        // mode enables it again.
        control<QWidget>("chkEnglish")->setEnabled(false);
        control<QWidget>("chkPractEntry")->setEnabled(false);
        window_->show();
        return window_;
    }
    // What the Final Result Sheet (and Progress Report) command sets on the window.
    void commandResultSheetStates(const QString& caption, bool smsOff) {
        window_->setWindowTitle(caption);
        control<QWidget>("lstItem")->setEnabled(true);
        control<QWidget>("lstSubjects")->setEnabled(false);
        auto* byExam = control<QRadioButton>("optType_0");
        auto* bySubject = control<QRadioButton>("optType_1");
        byExam->setEnabled(false);
        byExam->setChecked(true);
        bySubject->setEnabled(false);
        bySubject->setChecked(false);
        control<QWidget>("chkPractEntry")->setEnabled(false);
        if (smsOff) control<QWidget>("cmdSMS")->setEnabled(false);
        window_->show();
        // Lets the window react to the new title and states before the test reads them.
        settle();
    }
    template <typename T>
    T* control(const char* name) {
        return namedChild<T>(window_, name);
    }
    // Five rounds of event processing run the posted events and zero-delay timers that Show and
    // the clicks leave queued.
    static void settle() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    static QStringList entries(QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
    // setCurrentIndex does not run the window's click handler, so it is called by hand. The tests
    // depend on its filling of schemes, classes and subjects.
    void chooseCourse(const QString& name) {
        auto* course = control<QComboBox>("lstCourse");
        course->setCurrentIndex(course->findText(name));
        window_->lstCourse_Click();
    }
    void chooseClass(const QString& cls) {
        auto* list = control<QComboBox>("lstClass");
        list->setCurrentIndex(list->findText(cls));
        window_->lstClass_Click();
    }
    void show() {
        window_->cmdShow_Click();
        settle();
    }
    // Frame1 holds the selection controls. It is hidden while a report is being built or shown.
    bool selectionShown() { return !control<QFrame>("Frame1")->isHidden(); }
    // Joins every item text on every page with '|', so contains() searches the whole report.
    QString pageText() {
        QStringList texts;
        for (const report::Page& p : window_->pane()->pages().pages)
            for (const report::PageItem& i : p.items) texts << i.text;
        return texts.join(u'|');
    }
    // Runs the external pdftotext tool with -layout to stdout. If it has not finished within 30
    // seconds the text is empty, and the contains checks then fail.
    QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }

    QString reportsFolder_;
    QPointer<frmMarksRep> window_;
};

TEST_F(MarksWindowTest, LoadsWithNothingChosenAndAppliesTheMarksReportMode) {
    // A stale row in tmprp3 lets the test check that loading the window empties that table.
    db().exec(QStringLiteral("INSERT INTO tmprp3 (T1) VALUES ('old')"));
    // Opening the window changes gMarksMode from 0 to 1.
    app_.gMarksMode = 0;
    open();
    EXPECT_EQ(app_.gMarksMode, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp3")), 0);
    EXPECT_EQ(entries(control<QComboBox>("lstCourse")), (QStringList{"Arts", "Science"}));
    // No course is chosen at load, so the class box is empty too.
    EXPECT_EQ(control<QComboBox>("lstCourse")->currentIndex(), -1);
    EXPECT_EQ(control<QComboBox>("lstClass")->currentText(), QString());
    EXPECT_EQ(entries(control<QComboBox>("lstItem")),
              (QStringList{"First Test", "Second Test", "Mid Term Examination", "Third Test", "Fourth Test",
                           "Annual Examination", "Supplimentry Examination"}));
    // "Based on Exam" selected and its state applied.
    EXPECT_TRUE(control<QRadioButton>("optType_0")->isChecked());
    EXPECT_EQ(control<QComboBox>("lstItem")->currentIndex(), 0);
    EXPECT_TRUE(control<QWidget>("lstItem")->isVisible());
    EXPECT_FALSE(control<QWidget>("lstSubjects")->isVisible());
    EXPECT_EQ(control<QLabel>("lblSubject")->text(), QStringLiteral("Exam"));
    EXPECT_TRUE(control<QWidget>("chkPractEntry")->isEnabled());
    EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkEnglish")->isEnabled());
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList());
}

TEST_F(MarksWindowTest, CourseClickFillsCombinationsClassesAndSubjects) {
    open();
    chooseCourse(QStringLiteral("Science"));
    auto* scheme = control<QComboBox>("lstScheme");
    // The scheme box starts with "-" and then lists the Science combinations. It stays enabled
    // because there is more than one.
    EXPECT_EQ(entries(scheme), (QStringList{"-", "28293024", "28293032"}));
    EXPECT_EQ(scheme->currentText(), QStringLiteral("-"));
    EXPECT_TRUE(scheme->isEnabled());
    auto* classes = control<QComboBox>("lstClass");
    EXPECT_EQ(entries(classes), (QStringList{"1-A", "1-B", "2", "All"}));
    // The first class is chosen by the course click, which in turn ran the class click.
    EXPECT_EQ(classes->currentText(), QStringLiteral("1-A"));
    // The first class chosen ran the class click: the subjects of 1-A, none chosen.
    auto* subjects = control<QComboBox>("lstSubjects");
    EXPECT_EQ(entries(subjects), (QStringList{"All Subjects", "01, English", "02, Kannada", "03, Hindi",
                                              "24, Basic Mathematics", "28, Mathematics", "29, Physics",
                                              "30, Chemistry", "32, Biology"}));
    EXPECT_EQ(subjects->currentIndex(), -1);
    // Item data differs from the code shown: English (01) carries 1 and Basic Mathematics (24)
    // carries 2.
    EXPECT_EQ(subjects->itemData(1).toInt(), 1);
    EXPECT_EQ(subjects->itemData(4).toInt(), 2);

    // Arts has a single combination, so the scheme box is disabled.
    chooseCourse(QStringLiteral("Arts"));
    EXPECT_EQ(entries(scheme), QStringList{"05101112"});
    EXPECT_FALSE(scheme->isEnabled());
    EXPECT_EQ(entries(classes), (QStringList{"1-C", "All"}));

    // Based on Subject: the course click runs again; one class at a time.
    chooseCourse(QStringLiteral("Science"));
    // Clicking "Based on Subject" reruns the course click. The class list loses "All" because one
    // class is reported at a time.
    control<QRadioButton>("optType_1")->click();
    EXPECT_EQ(entries(classes), (QStringList{"1-A", "1-B", "2"}));
    EXPECT_EQ(control<QLabel>("lblSubject")->text(), QStringLiteral("Subject"));
    EXPECT_TRUE(control<QWidget>("lstSubjects")->isVisible());
    EXPECT_FALSE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkPractEntry")->isEnabled());
}

TEST_F(MarksWindowTest, OtherModesApplyTheExamWiseStateAlsoToAnOpenWindow) {
    open();
    chooseCourse(QStringLiteral("Science"));
    // Subject mode and the fifth item are set first to show that the command's states override
    // them: lstItem visible again and item 0.
    control<QRadioButton>("optType_1")->click();
    control<QComboBox>("lstItem")->setCurrentIndex(4);
    commandResultSheetStates(QStringLiteral("Result Sheet"), false);
    EXPECT_TRUE(control<QWidget>("lstItem")->isVisible());
    EXPECT_EQ(control<QComboBox>("lstItem")->currentIndex(), 0);
    EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkPractEntry")->isEnabled());
    // The class box has no "All" outside the marks statement.
    chooseCourse(QStringLiteral("Science"));
    EXPECT_EQ(entries(control<QComboBox>("lstClass")), (QStringList{"1-A", "1-B", "2"}));

    commandResultSheetStates(QStringLiteral("Progress Report"), true);
    EXPECT_FALSE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkPractEntry")->isEnabled());

    // Back to the marks statement: both options usable again, "Based on Exam" selected.
    window_->setWindowTitle(QStringLiteral("Marks Report"));
    settle();
    EXPECT_TRUE(control<QWidget>("optType_1")->isEnabled());
    EXPECT_TRUE(control<QRadioButton>("optType_0")->isChecked());
    EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
}

TEST_F(MarksWindowTest, ShowChecksTheCourseAndTheRows) {
    addAnnualMarks();
    open();
    // Enter presses the default button.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    QTest::keyClick(control<QComboBox>("lstItem"), Qt::Key_Return);
    settle();
    // Show with no course stops with a critical prompt titled with the application's name and
    // leaves the selection shown.
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Select Course"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_TRUE(selectionShown());

    chooseCourse(QStringLiteral("Science"));
    // With the default first item, 1-B has no marks, so Show reports no data and hides the
    // progress bar again.
    chooseClass(QStringLiteral("1-B"));
    prompts_.clear();
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("No any record to show"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("No Data"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(selectionShown());
    EXPECT_FALSE(control<QWidget>("prgBar")->isVisible());
    EXPECT_FALSE(window_->showsReport());
}

TEST_F(MarksWindowTest, ShowsTheMarksListInItsOwnViewer) {
    addAnnualMarks();
    open();
    chooseCourse(QStringLiteral("Science"));
    // "All" as the user picks it from the list: 1-A and 2 have marks of the first test.
    chooseClass(QStringLiteral("All"));
    show();
    ASSERT_TRUE(window_->showsReport()) << prompts_.messageTexts().join(u'\n').toStdString();
    EXPECT_FALSE(selectionShown());
    EXPECT_TRUE(window_->pane()->isVisible());
    // The exam-wise list with practical marks not separate uses mat.rpt.
    EXPECT_EQ(app_.gReportName, QStringLiteral("mat.rpt"));
    EXPECT_EQ(window_->pane()->pages().pageCount(), 2);
    EXPECT_TRUE(pageText().contains(QStringLiteral("Anand Kumar")));
    EXPECT_TRUE(pageText().contains(QStringLiteral("Second PUC Science")));
    // The logo of the data folder in the page header.
    const report::PageItem* logo = nullptr;
    // Finds the header picture by its object name "LOGO".
    for (const report::PageItem& i : window_->pane()->pages().pages.at(0).items)
        if (i.object == u"LOGO") logo = &i;
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(QFileInfo(logo->pictureFile).fileName(), QStringLiteral("LOGO.JPG"));

    // The hourglass is removed once the report is shown.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The selection does not come back: Show does nothing more.
    prompts_.clear();
    // Pressing Show again while the report is shown neither prompts nor brings the selection back.
    show();
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_FALSE(selectionShown());
}

TEST_F(MarksWindowTest, ClosedDuringThePauseBeforeTheReport) {
    addAnnualMarks();
    open();
    // A one-minute pause holds Show before the build, with the hourglass up and no report.
    window_->showDelayMs = 60000;
    chooseCourse(QStringLiteral("Science"));
    show();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(window_->showsReport());
    control<QPushButton>("cmdClose")->click();
    // Flushing deferred deletes makes the close take effect. The cursor must already be restored
    // even though the pause never ran out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MarksWindowTest, PopUpExportsAndSavesPrinterSettingsUnderItsTemplate) {
    addAnnualMarks();
    open();
    chooseCourse(QStringLiteral("Science"));
    // With practical marks shown apart and the annual item (index 5), the window opens mr.rpt.
    control<QCheckBox>("chkPractEntry")->setChecked(true);
    control<QComboBox>("lstItem")->setCurrentIndex(5);
    show();
    ASSERT_TRUE(window_->showsReport());
    EXPECT_EQ(window_->opening().templateName(), QStringLiteral("mr.rpt"));

    const QString pdf = folders_.root() + QStringLiteral("/marks.pdf");
    // Answers the export's file dialog with this path.
    prompts_.setNextFileName(pdf);
    control<QAction>("mnuExport")->trigger();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Marks List (2016-17)")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anand Kumar")));
    EXPECT_TRUE(text.contains(QStringLiteral("Annual Examination")));

    // Another report window opened another template meanwhile.
    app_.gReportName = QStringLiteral("AdmReg.rpt");
    reports::seams().pageSetupDialog = [](QPrinter& p, QWidget*) {
        p.setPageSize(QPageSize(QPageSize::A3));
        return false;  // cancelled
    };
    control<QAction>("mnuSetting")->trigger();
    // After the cancelled dialog, psz reads 0 for mr.rpt, so nothing was saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT psz FROM prndef WHERE rpt='mr.rpt'")).toInt(), 0);
    reports::seams().pageSetupDialog = [](QPrinter& p, QWidget*) {
        p.setPageSize(QPageSize(QPageSize::A3));
        return true;
    };
    control<QAction>("mnuSetting")->trigger();
    // A3, the template's own landscape page kept.
    EXPECT_EQ(scalar(QStringLiteral("SELECT psz || ',' || por FROM prndef WHERE rpt='mr.rpt'")).toString(),
              QStringLiteral("8,0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='AdmReg.rpt'")), 0);
    // The pages are laid out again at 420 by 297, A3 with its long side across.
    EXPECT_EQ(window_->pane()->pages().pageSize, QSizeF(420, 297));  // laid out again

    // Exit closes the window.
    control<QAction>("mnuExit")->trigger();
    // The Exit action only closes the window. Flushing deferred deletes removes it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(MarksWindowTest, FailuresReturnToTheSelection) {
    addAnnualMarks();
    open();
    chooseCourse(QStringLiteral("Science"));
    // A template that cannot be opened.
    QFile::remove(reportsFolder_ + QStringLiteral("mat.rpt"));
    show();
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Marks Report"));
    EXPECT_TRUE(selectionShown());
    EXPECT_FALSE(window_->showsReport());
    // A subject code missing from the catalogue.
    db().exec(QStringLiteral("UPDATE Students SET Comb='99293024' WHERE sid=1"));
    prompts_.clear();
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("99")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Marks Report"));
    EXPECT_TRUE(selectionShown());
    // A mode whose builder is not there yet.
    commandResultSheetStates(QStringLiteral("Result Sheet"), false);
    prompts_.clear();
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(selectionShown());
}

TEST_F(MarksWindowTest, RegisteredModeShowsItsTemplateWithThePhotosItNames) {
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QDir().mkpath(app_.gPhotoFolder + QStringLiteral("/2016"));
    // The only photo file, at 2016/11.JPG under the photo folder.
    photo.save(app_.gPhotoFolder + QStringLiteral("/2016/11.JPG"), "JPG");
    // A minimal template: one detail row per tmprp1 row, with field SL4 and picture StdPhoto.
    QFile t(reportsFolder_ + QStringLiteral("Progress.rpt"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(R"(<report><data table="tmprp1"><query>SELECT ID, SL4 FROM tmprp1 ORDER BY ID</query></data>
        <section kind="D" height="20"><field name="SL4" column="SL4" x="0" y="0" w="30" h="6"/>
        <picture name="StdPhoto" x="40" y="0" w="15" h="20"/></section></report>)");
    t.close();
    exams::MarksMode mode;
    // The builder writes four photo names and returns false (nothing built). Because
    // onNothingBuilt is OpenAnyway, the report opens all the same.
    mode.build = [](AppState& app, const exams::MarksChoice&, exams::MarksBuildState& state, const exams::MarksProgress&) {
        for (const char* value : {"2016\\11", "2016\\12", "../2016\\11", "2016/11"})
            app.db().exec(QStringLiteral("INSERT INTO tmprp1 (SL4) VALUES (?)"), {QString::fromLatin1(value)});
        state.practicalApart = false;
        return false;
    };
    mode.onNothingBuilt = exams::OnNothingBuilt::OpenAnyway;
    // Registered under the caption that commandResultSheetStates then sets as the window title.
    exams::MarksReportModes().insert(QStringLiteral("Progress Report"), mode);

    open();
    commandResultSheetStates(QStringLiteral("Progress Report"), true);
    chooseCourse(QStringLiteral("Science"));
    show();
    ASSERT_TRUE(window_->showsReport()) << prompts_.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(app_.gReportName, QStringLiteral("Progress.rpt"));
    QStringList photos;
    for (const report::PageItem& i : window_->pane()->pages().pages.at(0).items)
        if (i.object == u"StdPhoto") photos << QFileInfo(i.pictureFile).fileName();
    // Only "2016\11" gives the photo. "2016\12" has no file, and the ".." and forward-slash forms
    // are expected with an empty picture.
    EXPECT_EQ(photos, (QStringList{"11.JPG", "", "", ""}));
}

// The main window's Reports commands on the one window: each mode applied as it is shown, also
// when the window is open in another mode.
TEST_F(MarksWindowTest, ReportsCommandsSetTheModesOfTheOneWindow) {
    addAnnualMarks();
    openMainWindowWithReports();
    runReportsCommand("mnuRepMarks");
    ASSERT_FALSE(window_.isNull());
    // Kept so that each later command can be checked to reuse this same window.
    frmMarksRep* marks = window_;
    EXPECT_TRUE(control<QRadioButton>("optType_0")->isChecked());
    EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_TRUE(control<QWidget>("chkPractEntry")->isEnabled());
    // The switch to subject mode checks that the Progress Report command restores the exam-wise
    // state.
    control<QRadioButton>("optType_1")->click();

    runReportsCommand("mnuRepProgress");
    EXPECT_EQ(window_, marks);
    EXPECT_EQ(marks->windowTitle(), QStringLiteral("Progress Report"));
    EXPECT_TRUE(control<QWidget>("lstItem")->isVisible());
    EXPECT_FALSE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkPractEntry")->isEnabled());
    EXPECT_FALSE(control<QWidget>("optType_1")->isEnabled());

    // Result Sheet enables SMS and the English option. Marks Statement then disables English
    // again.
    runReportsCommand("mnuRepResultSheet");
    EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
    EXPECT_TRUE(control<QWidget>("chkEnglish")->isEnabled());

    runReportsCommand("mnuRepMarks");
    EXPECT_TRUE(control<QWidget>("optType_1")->isEnabled());
    EXPECT_FALSE(control<QWidget>("chkEnglish")->isEnabled());
    EXPECT_TRUE(control<QWidget>("chkPractEntry")->isEnabled());
}

// Marks Statement chosen again with the window open in that mode: the exam-wise state again, with
// "Show Practical marks Separately" usable, also after the user switched to "Based on Subject".
TEST_F(MarksWindowTest, TheMarksStatementCommandAgainGivesTheExamWiseState) {
    addAnnualMarks();
    openMainWindowWithReports();
    runReportsCommand("mnuRepMarks");
    ASSERT_FALSE(window_.isNull());
    frmMarksRep* marks = window_;
    struct Case {
        const char* before;  // what the user did before the command came again
        bool bySubject;
    };
    // The command must give the same state whether or not the user switched to subject mode before
    // it.
    for (const Case c : {Case{"nothing", false}, Case{"Based on Subject", true}}) {
        SCOPED_TRACE(c.before);
        if (c.bySubject) control<QRadioButton>("optType_1")->click();
        runReportsCommand("mnuRepMarks");
        EXPECT_EQ(window_, marks);
        EXPECT_TRUE(control<QRadioButton>("optType_0")->isChecked());
        EXPECT_FALSE(control<QRadioButton>("optType_1")->isChecked());
        EXPECT_TRUE(control<QWidget>("optType_1")->isEnabled());
        EXPECT_TRUE(control<QWidget>("lstItem")->isVisible());
        EXPECT_FALSE(control<QWidget>("lstSubjects")->isVisible());
        EXPECT_EQ(control<QLabel>("lblSubject")->text(), QStringLiteral("Exam"));
        EXPECT_TRUE(control<QWidget>("chkPractEntry")->isEnabled());
        EXPECT_FALSE(control<QWidget>("chkEnglish")->isEnabled());
        EXPECT_TRUE(control<QWidget>("cmdSMS")->isEnabled());
    }
}

// The marks templates over the college's rows, compared with their reference pages.
TEST_F(MarksWindowTest, GoldenPagesOfTheMarksTemplates) {
    addAnnualMarks();
    // Adds student 2's first-test marks in seven columns for the golden pages.
    addMarks(2, "1-A", 1, {"19", "18", "17", "16", "15", "14", "13"});
    const struct {
        const char* reference;
        bool bySubject;
        bool apart;
        const char* subject;
    } cases[] = {{"mr", false, true, nullptr}, {"mat", false, false, nullptr}, {"at", true, false, "29, Physics"}};
    for (const auto& c : cases) {
        open();
        chooseCourse(QStringLiteral("Science"));
        if (c.bySubject) {
            control<QRadioButton>("optType_1")->click();
            auto* subjects = control<QComboBox>("lstSubjects");
            subjects->setCurrentIndex(subjects->findText(QString::fromLatin1(c.subject)));
        } else {
            control<QComboBox>("lstItem")->setCurrentIndex(5);
            control<QCheckBox>("chkPractEntry")->setChecked(c.apart);
        }
        show();
        ASSERT_TRUE(window_->showsReport()) << c.reference;
        EXPECT_EQ(app_.gReportName, QString::fromLatin1(c.reference) + QStringLiteral(".rpt"));
        golden_test::compareWithReference(QString::fromLatin1(c.reference), window_->pane()->pages());
        // Closing and flushing deletes the window, so the next case's open() starts afresh.
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The result sheet as the Final Result Sheet command opens it: the mode registered as at start-up,
// the sheets of the result templates.
class ResultSheetWindowTest : public MarksWindowTest {
protected:
    void SetUp() override {
        MarksWindowTest::SetUp();
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/");
        // Copies rslt0 to rslt4 and rslte0 to rslte4 into the program's Reports.pua.
        for (const QString& prefix : {QStringLiteral("rslt"), QStringLiteral("rslte")})
            for (int n = 0; n <= 4; ++n) {
                const QString name = prefix + QString::number(n) + QStringLiteral(".rpt");
                QFile::copy(built + name, reportsFolder_ + name);
            }
        // Registered under the result sheet caption, as at start-up, so Show builds the result
        // sheet.
        exams::MarksReportModes().insert(exams::kResultSheetCaption, exams::ResultSheetMarksMode());
        addAnnualMarks();
        addMaximum("1-A", "32", 6, "70", "30");
        // Fixed Latin-1 strings for the K college fields, every student's Hesaru, and scheme 3's
        // CRS. RegNo becomes 'P10' followed by the sid.
        app_.gCollegeNameK = QString::fromLatin1("\xC2\xC3\xC4");
        app_.gCollegePlaceK = QString::fromLatin1("\xC5\xC6");
        app_.gCollegeAddressK = QString::fromLatin1("\xC7\xC8");
        db().exec(QStringLiteral("UPDATE Students SET RegNo='P10' || sid, Hesaru=?"), {QString::fromLatin1("\xAA\xC0\xC4")});
        db().exec(QStringLiteral("UPDATE Schemes SET CRS=? WHERE SCH=3"), {QString::fromLatin1("\xC9\xEB\x41")});
    }
    void openResultSheet(bool english) {
        open();
        commandResultSheetStates(exams::kResultSheetCaption, false);
        chooseCourse(QStringLiteral("Science"));
        chooseClass(QStringLiteral("1-A"));
        control<QComboBox>("lstItem")->setCurrentIndex(5);
        control<QCheckBox>("chkEnglish")->setChecked(english);
    }
};

// The first student's combination and the English option select the template: the rslt set without
// English, the rslte set with it, and a different digit for different combinations.
TEST_F(ResultSheetWindowTest, ShowsTheSheetOfItsPracticalColumnsAndLanguage) {
    const struct {
        const char* comb;  // of the first listed student
        bool english;
        const char* reference;
    } cases[] = {{"28242824", false, "rslt0"}, {"28293024", false, "rslt2"}, {"28292424", true, "rslte1"},
                 {"29303229", true, "rslte4"}};
    for (const auto& c : cases) {
        db().exec(QStringLiteral("UPDATE Students SET Comb=? WHERE sid=1"), {QString::fromLatin1(c.comb)});
        openResultSheet(c.english);
        show();
        ASSERT_TRUE(window_->showsReport()) << c.reference << prompts_.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(app_.gReportName, QString::fromLatin1(c.reference) + QStringLiteral(".rpt"));
        EXPECT_EQ(window_->opening().templateName(), QString::fromLatin1(c.reference) + QStringLiteral(".rpt"));
        golden_test::compareWithReference(QString::fromLatin1(c.reference), window_->pane()->pages());
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No prompt was shown in any of the four cases.
    EXPECT_TRUE(prompts_.shown().isEmpty()) << prompts_.messageTexts().join(u'\n').toStdString();
}

TEST_F(ResultSheetWindowTest, ACollegeAddressOfThreeLinesHasItsRoom) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Kannada");
        // A three-line address set in both the English and the K field, so both languages' sheets
        // are checked for room.
        app_.gCollegeAddress = app_.gCollegeAddressK = address_room::kCollegeAddress;
        openResultSheet(english);
        show();
        ASSERT_TRUE(window_->showsReport()) << prompts_.messageTexts().join(u'\n').toStdString();
        const report::PageModel& pages = window_->pane()->pages();
        address_room::expectRoomForAddresses(pages);
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ResultSheetWindowTest, NothingBuiltOrAFailureGoesBackToTheSelection) {
    openResultSheet(true);
    // A class typed into the box that has no rows gives only the builder's own message, with no
    // further prompt from the window.
    control<QComboBox>("lstClass")->setEditText(QStringLiteral("2-Z"));
    show();
    // Only the builder's own message.
    EXPECT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("No records to show !")});
    EXPECT_TRUE(selectionShown());
    EXPECT_FALSE(window_->showsReport());

    prompts_.clear();
    chooseClass(QStringLiteral("1-A"));
    // Dropping iam makes the build fail. The prompt names the table under the window's "Result
    // Sheet" title.
    db().exec(QStringLiteral("DROP TABLE iam"));
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Result Sheet"));
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("iam"))) << prompts_.last().text.toStdString();
    EXPECT_TRUE(selectionShown());
    EXPECT_FALSE(window_->showsReport());
}

}  // namespace marks_window_test
