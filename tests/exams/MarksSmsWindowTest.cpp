// The SMS command of the marks report window, opened from the main window's Reports commands:
// its early stops, the texts queued for a class, the hand-over to the modem sender (with no
// modem attached) and the marks window closed; SMS, Show and Close doing nothing meanwhile.

#include "MarksFixture.h"

#include "../messaging/MainWindowWithSender.h"

#include "exams/ResultSheet.h"
#include "exams/frmMarksRep.h"
#include "messaging/frmSMSMessenger.h"
#include "WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <optional>

using exams_test::MarksTest;
using messaging_test::MainWindowWithSender;

namespace marks_sms_window_test {

class MarksSmsWindowTest : public MarksTest {
protected:
    void SetUp() override {
        MarksTest::SetUp();
        addAnnualMarks();
        main_.emplace(app_, folders_.root(), QStringLiteral("frmMarksRep"), MakeMarksReportWindow);
        exams::MarksReportModes().insert(exams::kResultSheetCaption, exams::ResultSheetMarksMode());
    }
    void TearDown() override {
        main_.reset();
        exams::MarksReportModes().clear();
    }

    // The marks window as the Reports command leaves it, with the course and its first class chosen.
    void openFrom(const char* command, bool chooseCourse = true) {
        window_ = main_->run<frmMarksRep>(QString::fromLatin1(command));
        ASSERT_FALSE(window_.isNull());
        if (!chooseCourse) return;
        auto* course = control<QComboBox>("lstCourse");
        course->setCurrentIndex(course->findText(QStringLiteral("Science")));
        window_->lstCourse_Click();
    }
    void chooseClassAndExam(const QString& cls, int item) {
        auto* classes = control<QComboBox>("lstClass");
        classes->setCurrentIndex(classes->findText(cls));
        window_->lstClass_Click();
        control<QComboBox>("lstItem")->setCurrentIndex(item - 1);
    }
    template <typename T>
    T* control(const char* name) {
        return namedChild<T>(window_, name);
    }
    static void settle() { MainWindowWithSender::settle(); }
    int queued() { return count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter")); }
    frmSMSMessenger* sender() { return frmSMSMessenger::openInstance(); }

    std::optional<MainWindowWithSender> main_;
    QPointer<frmMarksRep> window_;
};

TEST_F(MarksSmsWindowTest, EarlyStopsQueueNothing) {
    // No class: nothing happens.
    openFrom("mnuRepMarks", false);
    ASSERT_EQ(control<QComboBox>("lstClass")->currentText(), QString());
    window_->cmdSMS_Click();
    EXPECT_FALSE(control<QFrame>("Frame1")->isHidden());

    // The subject-wise selection has no texts.
    openFrom("mnuRepMarks");
    control<QRadioButton>("optType_1")->click();
    EXPECT_FALSE(control<QPushButton>("cmdSMS")->isEnabled());
    window_->cmdSMS_Click();
    EXPECT_FALSE(control<QFrame>("Frame1")->isHidden());

    // The appearance statistics only disable the button.
    openFrom("mnuExApStat");
    control<QPushButton>("cmdSMS")->setEnabled(true);
    window_->cmdSMS_Click();
    EXPECT_FALSE(control<QPushButton>("cmdSMS")->isEnabled());
    EXPECT_FALSE(control<QFrame>("Frame1")->isHidden());

    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(sender(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MarksSmsWindowTest, ABuilderFindingNothingSaysSoAndKeepsTheWindow) {
    const struct {
        const char* command;
        const char* cls;
        int item;
        const char* text;
        const char* title;
    } cases[] = {
        // 1-B has no marks of the annual examination; 1-A has no supplementary candidate.
        {"mnuRepMarks", "1-B", 6, "No any record to show", "No Data"},
        {"mnuRepResultSheet", "1-A", 7, "No records to show !", "Incmoplete Data"},
    };
    for (const auto& c : cases) {
        prompts_.clear();
        openFrom(c.command);
        chooseClassAndExam(QString::fromLatin1(c.cls), c.item);
        control<QCheckBox>("chkPractEntry")->setChecked(true);
        window_->cmdSMS_Click();
        settle();
        ASSERT_FALSE(window_.isNull()) << c.command;
        ASSERT_EQ(prompts_.shown().size(), 1) << c.command;
        EXPECT_EQ(prompts_.last().text, QString::fromLatin1(c.text));
        EXPECT_EQ(prompts_.last().title, QString::fromLatin1(c.title));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
        EXPECT_FALSE(control<QCheckBox>("chkPractEntry")->isChecked());
        // The building state stays until the window is closed.
        EXPECT_TRUE(control<QFrame>("Frame1")->isHidden());
        EXPECT_FALSE(control<QProgressBar>("prgBar")->isHidden());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(queued(), 0);
        EXPECT_EQ(sender(), nullptr);
        window_->close();
        settle();
        EXPECT_TRUE(window_.isNull()) << c.command;
    }
}

TEST_F(MarksSmsWindowTest, MarksTextsAreQueuedOnceAndHandedToTheSender) {
    addMarks(4, "1-B", 6, {"50", "50", "50", "50", "50", "50", "", "", "", ""});
    openFrom("mnuRepMarks");
    chooseClassAndExam(QStringLiteral("1-A"), 6);
    control<QCheckBox>("chkPractEntry")->setChecked(true);
    // While the texts are built and queued a second SMS, Show and Close do nothing.
    bool pressedMeanwhile = false;
    QTimer::singleShot(0, window_.data(), [&] {
        pressedMeanwhile = true;
        control<QPushButton>("cmdSMS")->click();
        control<QPushButton>("cmdShow")->click();
        EXPECT_FALSE(window_->close());
        EXPECT_FALSE(window_.isNull());
    });
    control<QPushButton>("cmdSMS")->click();
    settle();
    EXPECT_TRUE(pressedMeanwhile);
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    // The sender, shown with no modem listed, searches the ports at once under its own hourglass.
    ASSERT_EVENTUALLY_TRUE(sender() && !sender()->isBusy(), 10000);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // One text for the one student of 1-A with a mobile number, practical marks added in.
    ASSERT_EQ(queued(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Ge FROM SMSCenter")).toString(), QStringLiteral("9448012345"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Suddi FROM SMSCenter")).toString(),
              QStringLiteral("Annual Examination Rep of \rA Kumar\rENG-78\rKAN-65\rMAT-70\rPHY-70\rCHE-77\rBMA-60\r"
                             "Total:420\rGovernment PU College-Tarikere"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Stat FROM SMSCenter")).toString(), QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tmprp2")), 0);

    // The sender window is in front, listing the waiting row.
    ASSERT_NE(sender(), nullptr);
    EXPECT_TRUE(sender()->isVisible());
    EXPECT_EQ(main_->front(), sender());
    EXPECT_EQ(sender()->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("1 Messages are waiting for dispatch in outbox"));

    // The next marks window queues again; the open sender window is brought to the front.
    openFrom("mnuRepMarks");
    chooseClassAndExam(QStringLiteral("1-B"), 6);
    window_->cmdSMS_Click();
    settle();
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(main_->front(), sender());
}

TEST_F(MarksSmsWindowTest, AFailedQueueIsToldAndQueuesNothing) {
    db().exec(QStringLiteral("CREATE TRIGGER refuse_texts BEFORE INSERT ON SMSCenter BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    openFrom("mnuRepMarks");
    chooseClassAndExam(QStringLiteral("1-A"), 6);
    window_->cmdSMS_Click();
    settle();
    ASSERT_FALSE(window_.isNull());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("disk full")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Marks Report"));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(sender(), nullptr);
    // Back to the selection, the window usable again.
    EXPECT_FALSE(control<QFrame>("Frame1")->isHidden());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    window_->close();
    settle();
    EXPECT_TRUE(window_.isNull());
}

TEST_F(MarksSmsWindowTest, ResultTextsOfTheResultSheetWindow) {
    openFrom("mnuRepResultSheet");
    chooseClassAndExam(QStringLiteral("1-A"), 6);
    control<QCheckBox>("chkEnglish")->setChecked(true);
    ASSERT_TRUE(control<QPushButton>("cmdSMS")->isEnabled());
    control<QPushButton>("cmdSMS")->click();
    settle();
    EXPECT_TRUE(window_.isNull());
    ASSERT_EQ(queued(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Suddi FROM SMSCenter")).toString(),
              QStringLiteral("Annual Examination Rep of \rA Kumar\rENG:78/100\rKAN:65/100\rMAT:45/100\rPHY:70/100\r"
                             "CHE:77/100\rBMA:60/0\rTotl: 395/500\rRslt: Pass\rGovt PUCollege Tarikere"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Dina FROM SMSCenter")).toString(),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    ASSERT_NE(sender(), nullptr);
}

}  // namespace marks_sms_window_test
