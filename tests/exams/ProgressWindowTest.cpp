// The progress report and the appearance statistics in the marks report window, as the Reports
// commands open it: the template of each choice, the cards with their photos, and the golden
// pages of the four progress templates and of "exstat.rpt".
#include "MarksFixture.h"

#include "../reports/AddressRoom.h"
#include "../reports/GoldenReference.h"
#include "exams/AppearanceStats.h"
#include "exams/MarksReportModes.h"
#include "exams/ProgressReport.h"
#include "exams/frmMarksRep.h"
#include "platform/report/PageModel.h"
#include "reports/ReportPane.h"
#include "reports/ReportSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QPrinter>
#include <QRadioButton>

using exams_test::MarksTest;

namespace progress_window_test {

class ProgressWindowTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        // The window reads its templates from the program folder under test, so the five are
        // copied there from the built program's folder; the assertion inside the loop stops SetUp
        // at the first copy that fails and names that template.
        const QString built = testing_support::builtProgramFolder() + QStringLiteral("/Reports.pua/");
        const QString reports = folders_.programFolder() + QStringLiteral("/Reports.pua/");
        QDir().mkpath(reports);
        for (const char* name : {"Progress.rpt", "Progressp.rpt", "Progresse.rpt", "Progressep.rpt", "exstat.rpt"})
            ASSERT_TRUE(QFile::copy(built + QString::fromLatin1(name), reports + QString::fromLatin1(name))) << name;
        // A logo in the data folder, and a photo for student 2 alone under the 2016 folder, which
        // is why only the second card of each progress report carries a picture file.
        QImage logo(40, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        logo.save(app_.gDataFolder + QStringLiteral("/LOGO.JPG"), "JPG");
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::blue);
        QDir().mkpath(app_.gPhotoFolder + QStringLiteral("/2016"));
        photo.save(app_.gPhotoFolder + QStringLiteral("/2016/2.JPG"), "JPG");
        // Both dialogs are replaced by stubs that return false at once, as if cancelled, so no
        // modal dialog can block a test.
        reports::seams().printDialog = [](QPrinter&, QWidget*) { return false; };
        reports::seams().pageSetupDialog = [](QPrinter&, QWidget*) { return false; };
        // The modes are keyed by caption, the same caption openAs gives the window as its title;
        // TearDown clears them so no test sees another's modes.
        exams::MarksReportModes().insert(exams::kProgressReportCaption, exams::ProgressReportMarksMode());
        exams::MarksReportModes().insert(exams::kAppearanceStatsCaption, exams::AppearanceStatsMarksMode());

        app_.gCollegeNameK = QString::fromLatin1("\xC2\xC3\xC4");
        app_.gCollegePlaceK = QString::fromLatin1("\xC5\xC6");
        app_.gCollegeAddressK = QString::fromLatin1("\xC7\xC8");
        addAnnualMarks();
        addMaximum("1-A", "32", 6, "70", "30");
        // Every student is given names built from sid, a Sex of sid % 2 and a Category cycling on
        // sid % 3: sid 1 gets General, sid 2 IIA, sid 3 SC.
        db().exec(QStringLiteral("UPDATE Students SET RegNo='P10' || sid, Hesaru=?, Taayi=?, Tande=?, mName='M' || sid, "
                                 "fName='F' || sid, Sex=sid % 2, Category=CASE sid % 3 WHEN 0 THEN 'SC' WHEN 1 THEN "
                                 "'General' ELSE 'IIA' END"),
                  {QString::fromLatin1("\xAA\xC0\xC4"), QString::fromLatin1("\xAB\xC1"), QString::fromLatin1("\xAC\xC2")});
    }
    void TearDown() override {
        // If the window was already closed and deleted, the QPointer is null and this delete does
        // nothing.
        delete window_.data();
        reports::resetSeams();
        exams::MarksReportModes().clear();
    }

    // Opened as the Progress Report (or Exam Appearance Statistics) command opens it.
    void openAs(const QString& caption) {
        // With WA_DeleteOnClose, closing the window schedules its deletion, and window_ turns null
        // once closeWindow flushes it.
        window_ = new frmMarksRep(app_, nullptr);
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->showDelayMs = 0;
        window_->setWindowTitle(caption);
        // The controls are enabled and greyed as the Progress Report command leaves them, before
        // the window is shown.
        control<QWidget>("lstItem")->setEnabled(true);
        control<QWidget>("lstSubjects")->setEnabled(false);
        auto* byExam = control<QRadioButton>("optType_0");
        byExam->setEnabled(false);
        byExam->setChecked(true);
        control<QRadioButton>("optType_1")->setEnabled(false);
        control<QWidget>("chkPractEntry")->setEnabled(false);
        control<QWidget>("cmdSMS")->setEnabled(false);
        window_->show();
        settle();
        // The course is chosen before the class, and each choice is followed by its click handler.
        auto* course = control<QComboBox>("lstCourse");
        course->setCurrentIndex(course->findText(QStringLiteral("Science")));
        window_->lstCourse_Click();
        auto* cls = control<QComboBox>("lstClass");
        cls->setCurrentIndex(cls->findText(QStringLiteral("1-A")));
        window_->lstClass_Click();
        control<QComboBox>("lstItem")->setCurrentIndex(5);
    }
    void show() {
        window_->cmdShow_Click();
        settle();
    }
    void closeWindow() {
        // Sending the posted DeferredDelete events deletes the window now, so the next openAs in
        // the same loop starts from a fresh window.
        window_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    template <typename T>
    T* control(const char* name) {
        return namedChild<T>(window_, name);
    }
    static void settle() {
        // Five rounds of event processing, enough for the queued work after show or a build to run
        // before the test reads the window.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }

    QPointer<frmMarksRep> window_;
};

TEST_F(ProgressWindowTest, ProgressTemplatesOfEachChoiceWithTheirPhotos) {
    const struct {
        bool english, apart;
        const char* reference;
    } cases[] = {{false, false, "Progress"}, {false, true, "Progressp"}, {true, false, "Progresse"}, {true, true, "Progressep"}};
    // Each choice gets a freshly opened window, so no setting carries over from the one before.
    for (const auto& c : cases) {
        openAs(exams::kProgressReportCaption);
        control<QCheckBox>("chkEnglish")->setChecked(c.english);
        // The option is greyed in this mode, as the command leaves it; its value still counts.
        control<QCheckBox>("chkPractEntry")->setChecked(c.apart);
        show();
        ASSERT_TRUE(window_->showsReport()) << c.reference << prompts_.messageTexts().join(u'\n').toStdString();
        // The template name follows both checkboxes: English with practicals apart gives
        // "Progressep.rpt", neither gives "Progress.rpt".
        EXPECT_EQ(app_.gReportName, QString::fromLatin1(c.reference) + QStringLiteral(".rpt"));
        const report::PageModel& pages = window_->pane()->pages();
        ASSERT_EQ(pages.pageCount(), 3) << c.reference;
        // One card per page; the second student's photo only.
        QStringList photos;
        // Every StdPhoto item on every page is collected; an item with an empty pictureFile adds
        // an empty name, so the list keeps one entry per card.
        for (const report::Page& p : pages.pages)
            for (const report::PageItem& i : p.items)
                if (i.object == u"StdPhoto") photos << QFileInfo(i.pictureFile).fileName();
        EXPECT_EQ(photos, (QStringList{"", "2.JPG", ""})) << c.reference;
        golden_test::compareWithReference(QString::fromLatin1(c.reference), pages);
        closeWindow();
    }
    // No prompt may appear in any of the four runs.
    EXPECT_TRUE(prompts_.shown().isEmpty()) << prompts_.messageTexts().join(u'\n').toStdString();
}

TEST_F(ProgressWindowTest, ACollegeAddressOfThreeLinesHasItsRoom) {
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Kannada");
        // Both the English and the Kannada address get the three-line address, so whichever
        // language the checkbox picks prints it.
        app_.gCollegeAddress = app_.gCollegeAddressK = address_room::kCollegeAddress;
        openAs(exams::kProgressReportCaption);
        control<QCheckBox>("chkEnglish")->setChecked(english);
        show();
        ASSERT_TRUE(window_->showsReport()) << prompts_.messageTexts().join(u'\n').toStdString();
        const report::PageModel& pages = window_->pane()->pages();
        address_room::expectRoomForAddresses(pages);
        closeWindow();
    }
}

TEST_F(ProgressWindowTest, EmptyClassStillOpensTheTemplate) {
    openAs(exams::kProgressReportCaption);
    // A class that has no students is typed in; the template still opens, with no prompt.
    control<QComboBox>("lstClass")->setEditText(QStringLiteral("2-Z"));
    show();
    ASSERT_TRUE(window_->showsReport());
    EXPECT_EQ(app_.gReportName, QStringLiteral("Progress.rpt"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    // A failed build is told under the mode's title and goes back to the selection.
    closeWindow();
    openAs(exams::kProgressReportCaption);
    // With the iam table gone the build fails, so exactly one prompt is expected, titled by the
    // mode, and the selection frame is shown again instead of a report.
    db().exec(QStringLiteral("DROP TABLE iam"));
    show();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Progress Report"));
    EXPECT_FALSE(window_->showsReport());
    EXPECT_FALSE(control<QFrame>("Frame1")->isHidden());
}

TEST_F(ProgressWindowTest, AppearanceStatisticsOnALandscapePage) {
    openAs(exams::kAppearanceStatsCaption);
    show();
    ASSERT_TRUE(window_->showsReport()) << prompts_.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(app_.gReportName, QStringLiteral("exstat.rpt"));
    const report::PageModel& pages = window_->pane()->pages();
    ASSERT_EQ(pages.pageCount(), 1);
    // A page wider than it is tall is the landscape layout.
    EXPECT_GT(pages.pageSize.width(), pages.pageSize.height());
    golden_test::compareWithReference(QStringLiteral("exstat"), pages);
    closeWindow();

    // Nobody appeared: "-" for the percentage, and the report is still shown.
    db().exec(QStringLiteral("UPDATE iao SET s1='Ab'"));
    openAs(exams::kAppearanceStatsCaption);
    show();
    ASSERT_TRUE(window_->showsReport());
    QStringList texts;
    // Only the HSL4 items of the first page are collected; exactly one, holding "-", is expected.
    for (const report::PageItem& i : window_->pane()->pages().pages.at(0).items)
        if (i.object == u"HSL4") texts << i.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("-")});
}

}  // namespace progress_window_test
