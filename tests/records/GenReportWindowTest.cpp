// The certificates window offscreen: its load, the student list in both modes, Show with each
// caption, Printer Setting, Export, the pop-up menu on the report and the resize rule.
#include "CertificatesFixture.h"

#include "platform/kannada/KannadaTyping.h"
#include "platform/report/Report.h"
#include "records/frmGenReport.h"
#include "reports/ReportOpening.h"
#include "reports/ReportPane.h"
#include "reports/ReportViewer.h"
#include "shell/Background.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using certificates_test::CertificatesTest;
using namespace certificates_test;

namespace {

// Fixture for the certificates window: each test gets a new frmGenReport over the CertificatesTest
// data, and the helpers below drive its lists by object name as a user would, then read back the
// rows of the result list.
class GenReportTest : public CertificatesTest {
protected:
    void SetUp() override {
        CertificatesTest::SetUp();
        // The window is built only after the base SetUp, so app_ and the base fixture's data are
        // ready when its load fills the lists; it is shown so that isVisible checks on its
        // children can hold.
        window_ = std::make_unique<frmGenReport>(app_);
        window_->show();
    }
    void TearDown() override {
        // The window is destroyed before the base teardown runs, while what the base fixture set
        // up is still in place.
        window_.reset();
        CertificatesTest::TearDown();
    }

    template <typename T>
    T* child(const char* name) {
        // Looks up under whatever window_ holds now, so lookups follow a window that a test has
        // replaced.
        return testing_support::namedChild<T>(window_.get(), name);
    }
    QComboBox* combo(const char* name) { return child<QComboBox>(name); }
    QTreeWidget* list() { return child<QTreeWidget>("lstSrcKeyList"); }
    // A choice by the user: the entry becomes current and its handler runs.
    void click(const char* name, const QString& text) {
        QComboBox* box = combo(name);
        const int index = box->findText(text);
        // findText matches exactly and case-sensitively; a miss fails here with the combo and text
        // named, and since this is a void helper the assert ends only the helper, not the test.
        ASSERT_GE(index, 0) << name << " " << text.toStdString();
        box->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt raises only for user interaction, so
        // it is emitted by hand to run the window's handler.
        emit box->activated(index);
    }
    void chooseCourse(const char* course) { click("lstCourse", QString::fromLatin1(course)); }
    QStringList column(int c) {
        QStringList out;
        // Texts come in display order, so they reflect any header sort in force.
        for (int i = 0; i < list()->topLevelItemCount(); ++i) out << list()->topLevelItem(i)->text(c);
        return out;
    }
    QVector<qint32> keys() {
        QVector<qint32> out;
        // Each row carries its student key as column-0 Qt::UserRole data; a row without it would
        // read 0.
        for (int i = 0; i < list()->topLevelItemCount(); ++i) out << list()->topLevelItem(i)->data(0, Qt::UserRole).toInt();
        return out;
    }
    void select(std::initializer_list<int> rows) {
        // Adds to the selection without clearing it; the list is in MultiSelection mode, so rows
        // given across calls accumulate.
        for (int r : rows) list()->topLevelItem(r)->setSelected(true);
    }
    // The students of 2012, regular, Science, in name order: no name, Anil, Divya.
    void listAdmissions2012() {
        // The course must come first: a year clicked before any course fills nothing, as
        // ClicksBeforeACourseChooseNothing shows.
        chooseCourse("Science");
        click("lstAdmReg", QStringLiteral("2012"));
    }
    // isVisible is true only when the pane and every ancestor are shown, so this also reads false
    // once the window is hidden.
    bool viewerShown() { return window_->viewerPane()->isVisible(); }

    // Reassigning this destroys the previous window, which tests do to start over with a fresh
    // load.
    std::unique_ptr<frmGenReport> window_;
};

TEST_F(GenReportTest, LoadFillsTheListsWithNothingToList) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Reports"));
    EXPECT_EQ(window_->property("Tag").toString(), QStringLiteral("0"));
    QComboBox* course = combo("lstCourse");
    ASSERT_EQ(course->count(), 2);
    EXPECT_EQ(course->itemText(0), QStringLiteral("Science"));
    // Courses carry their code as item data; Arts is the second entry.
    EXPECT_EQ(course->itemData(1).toInt(), kArts);
    EXPECT_EQ(course->currentIndex(), -1);
    EXPECT_EQ(combo("lstRegister")->currentText(), QStringLiteral("Regular"));
    QComboBox* admissions = combo("lstAdmReg");
    // Three admission years, newest first: 2012 at index 0 and 2000 at index 2, with none chosen.
    EXPECT_EQ(admissions->count(), 3);
    EXPECT_EQ(admissions->itemText(0), QStringLiteral("2012"));
    EXPECT_EQ(admissions->itemText(2), QStringLiteral("2000"));
    EXPECT_EQ(admissions->currentIndex(), -1);
    // The oldest academic year, not the current one, and its classes.
    EXPECT_EQ(combo("lstAccYear")->currentText(), QStringLiteral("2000-01"));
    EXPECT_EQ(combo("lstAccYear")->count(), 3);
    EXPECT_EQ(combo("lstClass")->count(), 1);
    EXPECT_EQ(combo("lstClass")->currentText(), QStringLiteral("2-B"));
    for (const char* name : {"lstAdmReg", "lstAccYear", "lstClass"}) EXPECT_TRUE(combo(name)->isEnabled()) << name;
    EXPECT_TRUE(child<QRadioButton>("optRegister_0")->isChecked());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // Several rows can be selected at once, and Show passes them on together.
    EXPECT_EQ(list()->selectionMode(), QAbstractItemView::MultiSelection);
    EXPECT_EQ(list()->headerItem()->text(3), QStringLiteral("Combination"));
    EXPECT_FALSE(window_->showPhoto());
    EXPECT_FALSE(viewerShown());
    // The Print menu stays hidden until a report is shown.
    EXPECT_FALSE(window_->printMenu()->menuAction()->isVisible());
    EXPECT_TRUE(child<QPushButton>("cmdShow")->isEnabled());
    // The language captions are Kannada font text, byte for byte, in the Kannada font.
    auto* kannada = child<QRadioButton>("optLanguage_0");
    EXPECT_EQ(kannada->text().toLatin1(), QByteArray("\x50\xC0\xA3\xC0\xDF\x71\xC0"));
    EXPECT_EQ(child<QRadioButton>("optLanguage_1")->text().toLatin1(), QByteArray("\x45\x41\x56\xE8\xC3\xB5\xC0"));
    EXPECT_EQ(kannada->font().family(), kannada::fontName());
    EXPECT_TRUE(kannada->isChecked());
}

TEST_F(GenReportTest, ClicksBeforeACourseChooseNothing) {
    // No course is chosen yet, so none of these clicks lists a student.
    click("lstAdmReg", QStringLiteral("2012"));
    click("lstRegister", QStringLiteral("External"));
    click("lstClass", QStringLiteral("2-B"));
    click("lstAccYear", QStringLiteral("2012-13"));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // Without a course the class list keeps the classes of the year before.
    EXPECT_EQ(combo("lstClass")->count(), 1);
    EXPECT_EQ(combo("lstClass")->itemText(0), QStringLiteral("2-B"));
    // A course alone fills nothing until a list is clicked.
    chooseCourse("Science");
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // The External register clicked before the course still holds, so 2012 lists only kAnita, the
    // same row the External register gives in the next test.
    click("lstAdmReg", QStringLiteral("2012"));
    EXPECT_EQ(keys(), (QVector<qint32>{kAnita}));
}

TEST_F(GenReportTest, AdmissionRegisterModeListsTheYearByName) {
    listAdmissions2012();
    // In name order the rows map to keys: no name is kNoName, Anil is kAnil and Divya is
    // kUnlisted; serials 001 to 003 follow that order.
    EXPECT_EQ(keys(), (QVector<qint32>{kNoName, kAnil, kUnlisted}));
    EXPECT_EQ(column(0), (QStringList{"001", "002", "003"}));
    // A missing value shows as "*" in columns 1 and 2 but as empty text in column 3.
    EXPECT_EQ(column(1), (QStringList{"A3", "*", "A7"}));
    EXPECT_EQ(column(2), (QStringList{"*", "Anil", "Divya"}));
    EXPECT_EQ(column(3), (QStringList{"Suresh", "", "Harish"}));
    // The other register, and the other course.
    click("lstRegister", QStringLiteral("External"));
    EXPECT_EQ(keys(), (QVector<qint32>{kAnita}));
    click("lstRegister", QStringLiteral("Regular"));
    chooseCourse("Arts");
    click("lstAdmReg", QStringLiteral("2012"));
    EXPECT_EQ(keys(), (QVector<qint32>{kBharath}));
}

TEST_F(GenReportTest, AcademicYearModeListsAClassByRollNumber) {
    chooseCourse("Science");
    // click() emits the button's signals as a user click would, switching to academic-year mode.
    child<QRadioButton>("optRegister_1")->click();
    EXPECT_TRUE(combo("lstAccYear")->isEnabled());
    EXPECT_FALSE(combo("lstAdmReg")->isEnabled());
    // Another year empties the list and offers its classes, none chosen.
    click("lstAccYear", QStringLiteral("2012-13"));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_EQ(combo("lstClass")->count(), 4);
    EXPECT_EQ(combo("lstClass")->currentIndex(), -1);
    click("lstClass", QStringLiteral("1-A"));
    EXPECT_EQ(keys(), (QVector<qint32>{kNoName, kAnil}));
    click("lstClass", QStringLiteral("2-A"));
    EXPECT_EQ(keys(), (QVector<qint32>{kAnand}));
    click("lstAccYear", QStringLiteral("2011-12"));
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // In 2011-12 the same student, kAnand, sits in 1-A, a year before the 2-A listing above.
    click("lstClass", QStringLiteral("1-A"));
    EXPECT_EQ(keys(), (QVector<qint32>{kAnand}));
    // Back to the register: the list is not refilled by the option itself.
    child<QRadioButton>("optRegister_0")->click();
    EXPECT_TRUE(combo("lstAdmReg")->isEnabled());
    EXPECT_FALSE(combo("lstClass")->isEnabled());
    EXPECT_EQ(keys(), (QVector<qint32>{kAnand}));
}

// A header click sorts by that column and reverses the one direction of every column; a refill
// keeps the order. Serials from 1000 on sort as text among the three-digit ones.
TEST_F(GenReportTest, HeaderClicksSortInOneDirection) {
    listAdmissions2012();
    QHeaderView* header = list()->header();
    // The first click sorts column 2 descending: Divya, Anil, then the "*" row.
    emit header->sectionClicked(2);
    EXPECT_EQ(column(2), (QStringList{"Divya", "Anil", "*"}));
    emit header->sectionClicked(2);
    EXPECT_EQ(column(2), (QStringList{"*", "Anil", "Divya"}));
    // One direction is shared by all columns and flips on each click: the second click gave
    // ascending order, so this first click on column 0 gives descending again.
    emit header->sectionClicked(0);
    EXPECT_EQ(column(0), (QStringList{"003", "002", "001"}));
    // A refill sorts the new rows the same way instead of going back to name order.
    click("lstAdmReg", QStringLiteral("2012"));
    EXPECT_EQ(column(0), (QStringList{"003", "002", "001"}));
    emit header->sectionClicked(0);

    // The 1001 inserts run in one transaction and are committed before the window is rebuilt, so
    // its load sees them.
    db::Transaction tx(db());
    // The new students have sids 100 to 1100 and names S0000 to S1000, padded to four digits, each
    // admitted in 2015.
    for (int i = 0; i < 1001; ++i)
        db().exec(QStringLiteral("INSERT INTO Students (sid, AdmitDate, ext, Name, Core) VALUES (?, '2015-06-01', 0, ?, 1)"),
                  {100 + i, QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0'))});
    tx.commit();
    window_->close();
    // The new window is never shown; lookups by object name do not need it shown.
    window_ = std::make_unique<frmGenReport>(app_);
    chooseCourse("Science");
    click("lstAdmReg", QStringLiteral("2015"));
    ASSERT_EQ(list()->topLevelItemCount(), 1001);
    // Serials run 001 to 1001 in name order (S0000 is 001) and sort as text, so 100 is followed by
    // 1000 and 1001 and only then by 101.
    EXPECT_EQ(list()->topLevelItem(99)->text(0), QStringLiteral("100"));
    EXPECT_EQ(list()->topLevelItem(100)->text(0), QStringLiteral("1000"));
    EXPECT_EQ(list()->topLevelItem(101)->text(0), QStringLiteral("1001"));
    EXPECT_EQ(list()->topLevelItem(102)->text(0), QStringLiteral("101"));
    // The last row in text order is serial 999, the 999th name, S0998; serials 1000 and 1001 sit
    // near row 100 instead.
    EXPECT_EQ(list()->topLevelItem(1000)->text(2), QStringLiteral("S0998"));
}

TEST_F(GenReportTest, ShowWithoutASelectedRowDoesNothing) {
    window_->setWindowTitle(QStringLiteral("Identity Card"));
    // show_() runs Show directly; with nothing listed or selected it does nothing, and the same
    // holds after listing because no row is selected.
    window_->show_();
    listAdmissions2012();
    child<QPushButton>("cmdShow")->click();
    EXPECT_FALSE(viewerShown());
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(child<QPushButton>("cmdShow")->isEnabled());
    EXPECT_FALSE(window_->printMenu()->menuAction()->isVisible());
    EXPECT_FALSE(window_->report().isOpen());
}

// Each caption runs its own report over the selected rows, in list order; the selection gives
// way to the viewer. A caption without a report shows an empty viewer.
TEST_F(GenReportTest, ShowRunsTheReportOfTheCaption) {
    // Each case gives the window caption, whether the English language option is set, the expected
    // template file and whether the report takes photos.
    const struct {
        const char* caption;
        bool english;
        const char* file;
        bool photo;
    } cases[] = {
        {"Identity Card", false, "IC.rpt", true},
        {"Admission Abstract", false, "AdmAbstract.rpt", false},
        {"Charecter Certificate", false, "CharCertificate.rpt", false},
        {"Study cum Date of birth Certificate", false, "StudyCumDOBk.rpt", false},
        {"Study cum Date of birth Certificate", true, "StudyCumDOBe.rpt", false},
        {"Kannada Medium Study Certificate", false, "kms.rpt", false},
        {"Rural Certificate", false, "RurStudy.rpt", false},
        {"Grameena Sindhutva Certificate", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case gets a fresh window, so the language and sort state of one case do not carry
        // into the next.
        window_ = std::make_unique<frmGenReport>(app_);
        window_->setWindowTitle(QString::fromLatin1(c.caption));
        window_->show();
        if (c.english) child<QRadioButton>("optLanguage_1")->click();
        listAdmissions2012();
        emit list()->header()->sectionClicked(2);  // Divya, Anil, no name
        // After the sort the rows are Divya, Anil and no name, so rows 2 and 0 are no name and
        // Divya.
        select({2, 0});
        child<QPushButton>("cmdShow")->click();
        EXPECT_EQ(window_->report().templateName(), QString::fromLatin1(c.file));
        EXPECT_EQ(window_->showPhoto(), c.photo);
        EXPECT_TRUE(viewerShown());
        EXPECT_FALSE(child<QGroupBox>("Frame1")->isVisible());
        EXPECT_FALSE(list()->isVisible());
        EXPECT_FALSE(child<QPushButton>("cmdShow")->isEnabled());
        EXPECT_TRUE(child<QPushButton>("cmdClose")->isVisible());
        EXPECT_TRUE(window_->printMenu()->menuAction()->isVisible());
        EXPECT_TRUE(prompts_.shown().isEmpty());
        if (*c.file) {
            EXPECT_TRUE(window_->viewerPane()->statusText().isEmpty()) << window_->viewerPane()->statusText().toStdString();
            const QString key = QString::fromLatin1(c.photo ? "ID" : "StudentID");
            // The values come in list order, Divya (kUnlisted) then no name (kNoName), not in the
            // order the rows were selected; photo reports take them under "ID" and the others
            // under "StudentID".
            EXPECT_EQ(window_->report().report()->parameterValues(key), (QVariantList{kUnlisted, kNoName}));
            EXPECT_GE(window_->viewerPane()->pages().pageCount(), 1);
        } else {
            // The last case has no template, so the viewer opens with no pages.
            EXPECT_EQ(window_->viewerPane()->pages().pageCount(), 0);
        }
    }
}

// Identity cards chosen by admission year still carry the academic year the disabled list holds;
// the abstract's class is the class list's text.
TEST_F(GenReportTest, AdmissionRegisterModeKeepsTheYearAndClassLists) {
    listAdmissions2012();
    select({1});
    // choice() gathers what Show would use; in register mode the academic year and class come from
    // the lists as the load left them, 2000-01 and 2-B.
    const records::CertificateChoice c = window_->choice();
    EXPECT_EQ(c.course, QStringLiteral("Science"));
    EXPECT_EQ(c.academicYear, QStringLiteral("2000-01"));
    EXPECT_EQ(c.cls, QStringLiteral("2-B"));
    EXPECT_EQ(c.students, (QVector<qint32>{kAnil}));
    window_->setWindowTitle(QStringLiteral("Admission Abstract"));
    window_->show_();
    EXPECT_EQ(window_->report().report()->parameterValues(QStringLiteral("Class")), QVariantList{QStringLiteral("2-B")});
    EXPECT_EQ(window_->report().report()->parameterValues(QStringLiteral("AccYear")), QVariantList{QStringLiteral("2000-01")});
}

// A failure while opening the report is told, and the window stays usable.
TEST_F(GenReportTest, AReportThatCannotOpenIsTold) {
    // Removing kms.rpt makes the open fail for this caption only.
    QFile::remove(folders_.programFolder() + QStringLiteral("/Reports.pua/kms.rpt"));
    window_->setWindowTitle(QStringLiteral("Kannada Medium Study Certificate"));
    listAdmissions2012();
    select({0});
    window_->show_();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("kms.rpt"))) << prompts_.last().text.toStdString();
    // The same message is kept as the viewer pane's status text, and the pane is shown all the
    // same.
    EXPECT_EQ(window_->viewerPane()->statusText(), prompts_.last().text);
    EXPECT_TRUE(viewerShown());
    child<QPushButton>("cmdClose")->click();
    // Close still works after the failure and hides the window.
    EXPECT_FALSE(window_->isVisible());
}

// Printer Setting saves under the window's own template, and only when confirmed.
TEST_F(GenReportTest, PrinterSettingSavesUnderItsOwnTemplateWhenConfirmed) {
    window_->setWindowTitle(QStringLiteral("Identity Card"));
    listAdmissions2012();
    select({0, 1});
    window_->show_();
    // Set after Show, so the saved entry can be keyed only by the window's own template, IC.rpt.
    app_.gReportName = QStringLiteral("Other.rpt");  // another window's report since
    int asked = 0;
    // This stands in for the page setup dialog: it counts the call, turns the page to landscape
    // and answers cancel, so nothing may be saved.
    reports::seams().pageSetupDialog = [&](QPrinter& printer, QWidget*) {
        ++asked;
        printer.setPageOrientation(QPageLayout::Landscape);
        return false;
    };
    // The menu action and printerSettings() both lead to the same setting; this test uses each of
    // them once.
    window_->findChild<QAction*>(QStringLiteral("mnuSettings"))->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='IC.rpt'")).toInt(), 0);
    reports::seams().pageSetupDialog = [&](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    };
    window_->printerSettings();
    // Once confirmed, the landscape choice is stored for IC.rpt with por 2, and Other.rpt gets no
    // row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT por FROM prndef WHERE rpt='IC.rpt'")).toInt(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM prndef WHERE rpt='Other.rpt'")).toInt(), 0);
    // Redrawn on landscape pages.
    const QSizeF page = window_->viewerPane()->pages().pageSize;
    EXPECT_GT(page.width(), page.height());
}

// Identity cards exported as PDF: every selected name is in it, one picture per card with a
// photo file (one in capitals, one missing).
TEST_F(GenReportTest, IdentityCardsExportWithTheirPhotos) {
    // The photo is saved in the 2012 folder, the admission year of the listed students.
    savePhoto(app_.gPhotoFolder + QStringLiteral("/2012/7.jpg"), Qt::cyan);
    window_->setWindowTitle(QStringLiteral("Identity Card"));
    listAdmissions2012();  // no name (3.JPG), Anil (no photo), Divya (7.jpg)
    select({0, 1, 2});
    window_->show_();
    ASSERT_TRUE(window_->viewerPane()->statusText().isEmpty()) << window_->viewerPane()->statusText().toStdString();
    const QString pdf = folders_.root() + QStringLiteral("/cards.pdf");
    // This answers the save-file prompt with the path, so the export writes there without a
    // dialog.
    prompts_.setNextFileName(pdf);
    window_->findChild<QAction*>(QStringLiteral("mnuExport"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess text;
    // pdftotext must be on the PATH; "-" sends the text to standard output, and the test waits up
    // to 30 seconds for it.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* expected : {"anil", "DIVYA", "SURESH", "IDENTITY CARD", "2000-01", "Code:PU0412"})
        EXPECT_TRUE(words.contains(QString::fromLatin1(expected))) << expected;
    QProcess images;
    // -list reports each embedded image as one output line instead of extracting the images.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(images.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size() - 2, 2);  // after the heading and its rule
}

// A right click on the report pops up the Print menu, which the viewer does not act on further.
TEST_F(GenReportTest, RightClickOnTheReportPopsUpThePrintMenu) {
    window_->setWindowTitle(QStringLiteral("Rural Certificate"));
    listAdmissions2012();
    select({1});
    window_->show_();
    QWidget* viewport = window_->viewerPane()->viewer()->viewport();
    // A mouse context-menu event at (20, 20) in the viewport is sent synchronously, so its effect
    // can be checked right after.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(viewport, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_TRUE(window_->printMenu()->isVisible());
    // The popup is hidden by hand because nothing else in the test closes it; the menu bar must
    // stay visible afterwards.
    window_->printMenu()->hide();
    EXPECT_TRUE(window_->findChild<QMenuBar*>()->isVisible());
}

// The viewer and the buttons follow the window's size; the selection keeps to the space above.
TEST_F(GenReportTest, ResizeKeepsTheViewerAndButtonsToTheEdges) {
    window_->resize(900, 640);
    auto* show = child<QPushButton>("cmdShow");
    auto* close = child<QPushButton>("cmdClose");
    // Offsets are given in twips and turned into pixels by integer division by kTwipsPerPixel, so
    // each expected value is truncated.
    const int t = kTwipsPerPixel;
    // Show's left edge sits 3165 twips from the right edge and Close's sits 1965, so Show ends no
    // further right than where Close begins.
    EXPECT_EQ(show->x(), 900 - 3165 / t);
    EXPECT_EQ(close->x(), 900 - 1965 / t);
    // Both buttons' tops sit 600 twips above the bottom edge.
    EXPECT_EQ(show->y(), 640 - 600 / t);
    EXPECT_EQ(close->y(), show->y());
    EXPECT_LE(show->geometry().right(), close->x());
    EXPECT_LE(list()->geometry().bottom(), show->y());
    EXPECT_GE(list()->y(), child<QGroupBox>("Frame1")->geometry().bottom());
    window_->setWindowTitle(QStringLiteral("Admission Abstract"));
    listAdmissions2012();
    select({0});
    // Showing the report brings the viewer pane into the layout before the next resize.
    window_->show_();
    window_->resize(1000, 700);
    const QWidget* menu = window_->findChild<QMenuBar*>();
    const QRect pane = window_->viewerPane()->geometry();
    // The pane spans the width less 100 twips, starts right under the menu bar and leaves 750
    // twips below it for the buttons.
    EXPECT_EQ(pane.width(), 1000 - 100 / t);
    EXPECT_EQ(pane.top(), menu->geometry().bottom() + 1);
    EXPECT_EQ(pane.height(), 700 - menu->height() - 750 / t);
    EXPECT_LE(pane.bottom(), show->y());
    EXPECT_EQ(close->x(), 1000 - 1965 / t);
}

// Every caption and entry shows whole at the default size.
TEST_F(GenReportTest, DefaultSizeShowsEveryCaption) {
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        // Only shown widgets with an object name are checked; hidden ones are skipped.
        if (!w->isVisible() || w->objectName().isEmpty()) continue;
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w)) {
            // A width below the minimum size hint would cut off the caption or entry.
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
        }
        if (auto* label = qobject_cast<QLabel*>(w)) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width());
        }
    }
    const QRect frame = child<QGroupBox>("Frame1")->geometry();
    EXPECT_LE(frame.right(), window_->width());
    // The option frame must fit inside the window and still be wide enough for its own contents.
    EXPECT_GE(frame.width(), child<QGroupBox>("Frame1")->minimumSizeHint().width());
}

}  // namespace
