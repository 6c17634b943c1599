// The attendance report window: opening from the main window, the lists as choices chain them,
// the threshold box, Show for all subjects, one subject and no data, the attendance rows read
// whatever the marks windows set meanwhile, and SMS queuing the texts and handing over to the
// modem sender.
#include "AttendanceFixture.h"
#include "MainWindowHost.h"
#include "WaitFor.h"
#include "WholeTexts.h"
#include "WindowControls.h"

#include "attendance/frmAttReport.h"
#include "messaging/frmSMSMessenger.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"
#include "reports/ReportSeams.h"
#include "reports/frmRepBase.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

namespace {

using attendance_test::AttendanceTest;

// The item of July 2016 by the MonthItems numbering: (2016 − 2000) × 100 + 7.
constexpr int kJuly = 1607;

// Hosts the real main window with the report window registered. The report seam records each
// report's name instead of showing it, so Show can be checked through shown_ and tmprp1.
class AttReportWindowTest : public AttendanceTest,
                            protected testing_support::MainWindowHost,
                            protected testing_support::WindowControls<frmAttReport> {
protected:
    void SetUp() override {
        AttendanceTest::SetUp();
        app_.gUserRights = 1;
        app_.gCollegeName = QStringLiteral("GOVT PU COLLEGE");
        app_.gCollegePlace = QStringLiteral("TARNEVA");
        // Points each of COM1 to COM16 at a path under the test folder, so no port setting names a
        // real device.
        for (int n = 1; n <= 16; ++n)
            settings::setText(QStringLiteral("COM%1").arg(n), folders_.root() + QStringLiteral("/none%1").arg(n));
        // Shortens the sender's dialogue second to 250 ms, so its timed steps fit inside the
        // test's waits.
        frmSMSMessenger::setDialogueSecondMs(250);
        beginMainWindow();
        mainWindowServices().windows.insert(QStringLiteral("frmAttReport"), MakeAttendanceReportWindow);
        mainWindowServices().windows.insert(QStringLiteral("frmSMSMessenger"), [](AppState& state, QWidget* parent) -> QWidget* {
            return new frmSMSMessenger(state, parent);
        });
        // Records gReportName in shown_ and schedules the report window for deletion. The second
        // argument is ignored.
        reports::seams().show = [this](frmRepBase& window, bool) {
            shown_ << app_.gReportName;
            window.deleteLater();
        };
        openMainWindow(app_);

        // Attendance of 1-A and 1-B in June and July, marks of July for 1-A and of August.
        db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX) VALUES "
                                 "('2016-17', '1-A', 3, '01', 1607, 0, '40'), ('2016-17', '1-A', 3, '01', 1607, 1, '100')"));
        // The iam row with ma 0 holds MX 40, so the report's percentages follow value / 40 × 100:
        // 30 gives 75 and 20 gives 50. Student 12's empty value stays empty.
        addIao(11, "1-A", kJuly, "30");
        addIao(12, "1-A", kJuly, "");
        addIao(13, "1-A", kJuly, "20");
        addIao(11, "1-A", 1606, "10");
        addIao(14, "1-B", 1606, "10");
        // These ma 1 rows hold 99 in July and August. The month list shows only June and July, and
        // no 99 reaches the report rows, so only ma 0 rows count as attendance.
        addIao(11, "1-A", kJuly, "99", 1);
        addIao(11, "1-A", 1608, "99", 1);
        main_->RefreshEntryReportMenus(0);  // the attendance rows enable the command
    }
    void TearDown() override {
        // The main window is destroyed first. Flushing deferred deletes then removes the windows
        // the seam scheduled before the seams are reset and the host ends.
        main_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reports::resetSeams();
        endMainWindow();
    }
    // s1 and s2 of the student's row: both languages hold the value.
    void addIao(int sid, const char* cls, int item, const char* value, int ma = 0) {
        db().exec(QStringLiteral("INSERT INTO iao (AccYear, StudentID, cClass, Item, ma, s1, s2) "
                                 "VALUES ('2016-17', ?, ?, ?, ?, ?, ?)"),
                  {sid, QString::fromLatin1(cls), item, ma, QString::fromLatin1(value), QString::fromLatin1(value)});
    }
    void open() {
        // Finds the report window among the MDI sub-windows after the menu command. The fatal
        // assertion inside this void helper is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        main_->item(QStringLiteral("mnuAttendanceRep"))->trigger();
        settle();
        for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList())
            if (auto* w = qobject_cast<frmAttReport*>(sub->widget())) window_ = w;
        ASSERT_FALSE(window_.isNull());
    }
    void choose(const char* name, const QString& text) {
        // Settles after each choice so that the lists chained to this one refill before the next
        // step.
        WindowControls::choose(name, text);
        settle();
    }
    QStringList items(const char* name) {
        QStringList texts;
        for (int n = 0; n < list(name)->count(); ++n) texts << list(name)->itemText(n);
        return texts;
    }
    static void settle() {
        // Runs five rounds, because a round of events can post more events or deferred deletes.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Science, 1-A, July and the subject given.
    void chooseJuly(const QString& subject) {
        choose("lstCourse", QStringLiteral("Science"));
        choose("lstClass", QStringLiteral("1-A"));
        choose("lstMonth", QStringLiteral("July, 2016"));
        choose("lstSubjects", subject);
    }
    QList<QStringList> feed() {
        // Reads the report's rows in ID order: the name and the two figures F1 and F2.
        db::Statement st = db().prepare(QStringLiteral("SELECT NM, F1, F2 FROM tmprp1 ORDER BY ID"));
        QList<QStringList> rows;
        while (st.step()) rows << QStringList{st.text(0), st.text(1), st.text(2)};
        return rows;
    }
    // Null when no sender window is open.
    frmSMSMessenger* sender() { return frmSMSMessenger::openInstance(); }

    // Report names in the order Show produced them.
    QStringList shown_;
};

TEST_F(AttReportWindowTest, OpensOnTheAttendanceRowsOfTheWholeYear) {
    // Set before opening, so the expected 0 shows that opening resets the marks mode.
    app_.gMarksMode = 1;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Attendance Report"));
    EXPECT_EQ(app_.gMarksMode, 0);
    EXPECT_EQ(items("lstMonth"), (QStringList{"June, 2016", "July, 2016"}));
    EXPECT_EQ(list("lstMonth")->currentIndex(), -1);
    EXPECT_EQ(list("lstCourse")->currentIndex(), -1);
    EXPECT_EQ(items("lstCourse"), (QStringList{"Commerce", "Science"}));
    EXPECT_TRUE(child<QRadioButton>("optAtt_0")->isChecked());
    EXPECT_EQ(child<QLineEdit>("txtPercent")->text(), QStringLiteral("75"));
    EXPECT_FALSE(child<QLineEdit>("txtPercent")->isEnabled());
    EXPECT_TRUE(child<QLineEdit>("txtPercent")->isReadOnly());
    EXPECT_FALSE(child<QSpinBox>("udControl")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdShow")->isDefault());
    EXPECT_EQ(child<QPushButton>("cmdClose")->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(child<QFrame>("Frame1")->isHidden());
    EXPECT_TRUE(list("lstClass")->isEditable());
    // Every text whole at the default size.
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList{});

    // The one instance.
    main_->item(QStringLiteral("mnuAttendanceRep"))->trigger();
    settle();
    // Triggering the command again while the window is open must not add a second window.
    int windows = 0;
    for (QMdiSubWindow* sub : main_->mdiArea()->subWindowList()) windows += qobject_cast<frmAttReport*>(sub->widget()) ? 1 : 0;
    EXPECT_EQ(windows, 1);

    // Esc is Cancel.
    QTest::keyClick(list("lstMonth"), Qt::Key_Escape);
    // After Esc the window is deleted on the next settle, so the QPointer reads null.
    settle();
    EXPECT_TRUE(window_.isNull());
}

TEST_F(AttReportWindowTest, ChoicesChainTheLists) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Choosing a course fills the classes with none current and leaves the months empty until a
    // class is chosen.
    choose("lstCourse", QStringLiteral("Science"));
    EXPECT_EQ(items("lstClass"), (QStringList{"1-A", "1-B"}));
    EXPECT_EQ(list("lstClass")->currentText(), QString());
    EXPECT_TRUE(items("lstMonth").isEmpty());
    choose("lstClass", QStringLiteral("1-B"));
    EXPECT_EQ(items("lstMonth"), QStringList{"June, 2016"});
    EXPECT_EQ(items("lstSubjects").value(0), QStringLiteral("All"));
    EXPECT_TRUE(items("lstSubjects").contains(QStringLiteral("01, English")));

    // Typing changes the text only; the class list gains no entry.
    list("lstClass")->setEditText(QStringLiteral("All"));
    // A typed text only changes classText, while classChosen stays false, so no refill runs.
    // Calling FillMonthList directly then lists the months of both classes.
    settle();
    EXPECT_EQ(items("lstMonth"), QStringList{"June, 2016"});
    EXPECT_EQ(items("lstClass"), (QStringList{"1-A", "1-B"}));
    EXPECT_EQ(window_->choice().classText, QStringLiteral("All"));
    EXPECT_FALSE(window_->choice().classChosen);
    window_->FillMonthList();
    EXPECT_EQ(items("lstMonth"), (QStringList{"June, 2016", "July, 2016"}));
}

TEST_F(AttReportWindowTest, ThresholdBoxFollowsTheOption) {
    ASSERT_NO_FATAL_FAILURE(open());
    auto* percent = child<QLineEdit>("txtPercent");
    auto* arrows = child<QSpinBox>("udControl");
    // The second option enables the box with the normal base colour and starts at 75.
    child<QRadioButton>("optAtt_1")->click();
    EXPECT_TRUE(percent->isEnabled());
    EXPECT_TRUE(arrows->isEnabled());
    EXPECT_EQ(percent->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    EXPECT_EQ(window_->choice().threshold, 75);
    arrows->stepUp();
    EXPECT_EQ(percent->text(), QStringLiteral("76"));
    EXPECT_EQ(window_->choice().threshold, 76);
    // The arrows stop at 100 going up and at 50 going down, and the box follows them.
    arrows->setValue(100);
    arrows->stepUp();
    EXPECT_EQ(percent->text(), QStringLiteral("100"));
    arrows->setValue(50);
    arrows->stepDown();
    EXPECT_EQ(percent->text(), QStringLiteral("50"));
    // Back on the first option the box is disabled, painted in the button colour, and the
    // threshold reads 0.
    child<QRadioButton>("optAtt_0")->click();
    EXPECT_FALSE(percent->isEnabled());
    EXPECT_FALSE(arrows->isEnabled());
    EXPECT_EQ(percent->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(window_->choice().threshold, 0);
}

TEST_F(AttReportWindowTest, ShowBuildsTheReportOfAllSubjectsOrOfOne) {
    ASSERT_NO_FATAL_FAILURE(open());
    chooseJuly(QStringLiteral("All"));
    app_.gMarksMode = 1;  // Marks Entry opened meanwhile
    child<QPushButton>("cmdShow")->click();
    settle();
    EXPECT_EQ(shown_, QStringList{"at.rpt"});
    // With all subjects and the first option, every student is listed and an empty value stays
    // empty. Frame1 stays hidden.
    EXPECT_EQ(feed(), (QList<QStringList>{{"ANAND", "30", "75"}, {"BHAVYA", "", ""}, {"CHANDAN", "20", "50"}}));
    EXPECT_TRUE(child<QFrame>("Frame1")->isHidden());
    EXPECT_TRUE(child<QFrame>("Frame2")->isEnabled());

    // With one subject and a threshold of 75, BHAVYA's empty value becomes 0. ANAND, at exactly
    // 75, drops out, so only figures below the threshold are listed.
    child<QRadioButton>("optAtt_1")->click();
    choose("lstSubjects", QStringLiteral("01, English"));
    // The 50 ms pause runs on the event loop, so the click returns before the report is shown.
    window_->showDelayMs = 50;
    child<QPushButton>("cmdShow")->click();
    EXPECT_EQ(shown_.size(), 1);  // not yet: the pause does not block
    ASSERT_EVENTUALLY_EQ(shown_.size(), 2, 5000);
    EXPECT_EQ(shown_.last(), QStringLiteral("at0.rpt"));
    EXPECT_EQ(feed(), (QList<QStringList>{{"BHAVYA", "0", "0"}, {"CHANDAN", "20", "50"}}));

    // A month without rows of the subject: the message, no report, the rows kept.
    db().exec(QStringLiteral("DELETE FROM iao WHERE Item=1606 AND StudentID=11"));
    // With student 11's June row gone, 1-A has no June rows. Show then gives the message, adds no
    // report, keeps the two earlier rows and restores the cursor.
    choose("lstMonth", QStringLiteral("June, 2016"));
    prompts_.clear();
    child<QPushButton>("cmdShow")->click();
    settle();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.shown()[0].text.contains(QStringLiteral("No data found")));
    EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Attendance Report"));
    EXPECT_EQ(shown_.size(), 2);
    EXPECT_EQ(feed().size(), 2);
    EXPECT_TRUE(child<QFrame>("Frame1")->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(AttReportWindowTest, SmsQueuesTheTextsAndHandsOverToTheSender) {
    ASSERT_NO_FATAL_FAILURE(open());
    child<QPushButton>("cmdSMS")->click();  // nothing chosen: nothing queued, no sender
    settle();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter")), 0);
    EXPECT_EQ(sender(), nullptr);

    chooseJuly(QStringLiteral("01, English"));  // the texts cover every subject whatever this shows
    child<QPushButton>("cmdSMS")->click();
    settle();
    // One text is queued for each of the three 1-A students with July rows, each waiting with Stat
    // '0'.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat='0'")), 3);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Suddi FROM SMSCenter WHERE Ge='9845000011'")).toString(),
              QStringLiteral("Atnd Rep of July, 2016\rANAND\rENG-T:75\rKAN-T:-\rMAT-T:-\rPHY-T:-,L:-\rCHE-T:-,L:-\r"
                             "BIO-T:-,L:-\rGOVT PU COLLEGE-TARNEVA"));
    // Queuing opens the sender, and its status counts the three waiting texts.
    ASSERT_NE(sender(), nullptr);
    EXPECT_TRUE(sender()->isVisible());
    EXPECT_EQ(sender()->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("3 Messages are waiting for dispatch in outbox"));

    // With the sender open its outbox is refreshed: the shortage texts of students below 80 %.
    app_.gMessengerOpen = true;
    child<QRadioButton>("optAtt_1")->click();
    child<QSpinBox>("udControl")->setValue(80);
    child<QPushButton>("cmdSMS")->click();
    settle();
    // These two shortage texts added to the three queued before make the five the open sender
    // reads again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Suddi LIKE 'Atnd Shrtg (>80) of July, 2016%'")), 2);
    // The open sender reads its waiting rows again (its run then waits for a modem); the status
    // text is Load's and stays.
    EXPECT_EVENTUALLY_EQ(sender()->outboxCount(), std::size_t{5}, 5000);
}

}  // namespace
