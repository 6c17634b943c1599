// The daily attendance window: opening, the roll of a lesson with its ticks and counts, the
// period clash, saving, the absence messages through the local gateway, Resend SMS up to its
// limit, a failing gateway, closing refused while sending, and the main window's command.
#include "AttendanceFixture.h"
#include "MainWindowHost.h"
#include "WindowControls.h"
#include "GatewayFixture.h"
#include "WholeTexts.h"

#include "attendance/ClassSubjectSelector.h"
#include "attendance/frmAttend.h"
#include "messaging/Outbox.h"
#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"
#include "settings/frmSchoolInfo.h"
#include "shell/MainWindowServices.h"
#include "shell/mdiMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

using attendance_test::AttendanceTest;
using attendance_test::LocalGateway;

class AttendWindowTest : public AttendanceTest, protected testing_support::WindowControls<frmAttend> {
protected:
    void TearDown() override { delete window_.data(); }

    void open() {
        window_ = qobject_cast<frmAttend*>(MakeAttendWindow(app_, nullptr));
        ASSERT_NE(window_, nullptr);
        window_->show();
    }
    // Science, every combination, class 1-A, the subject and period given.
    void chooseLesson(const char* subject, const char* period = "1") {
        choose("lstCourse", QStringLiteral("Science"));
        choose("lstClass", QStringLiteral("1-A"));
        choose("lstPeriod", QString::fromLatin1(period));
        choose("lstSubjects", QString::fromLatin1(subject));
    }
    QTreeWidget* roll() { return child<QTreeWidget>("lstAtt"); }
    QString text(const char* name) {
        if (auto* label = window_->findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        if (auto* box = window_->findChild<QLineEdit*>(QString::fromLatin1(name))) return box->text();
        return child<QPushButton>(name)->text();
    }
    bool enabled(const char* name) { return child<QWidget>(name)->isEnabled(); }
    // The ticks of the roll, "1" present and "0" absent, in roll order.
    QString ticks() {
        QString t;
        for (int n = 0; n < roll()->topLevelItemCount(); ++n)
            t += roll()->topLevelItem(n)->checkState(0) == Qt::Checked ? u'1' : u'0';
        return t;
    }
    // The user's own click on the check box of row n.
    void clickTick(int n) {
        QTreeWidgetItem* item = roll()->topLevelItem(n);
        const QRect row = roll()->visualItemRect(item);
        QTest::mouseClick(roll()->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 12, row.center().y()));
    }
    void doubleClick(int n) {
        roll()->setCurrentItem(roll()->topLevelItem(n));
        emit roll()->itemDoubleClicked(roll()->topLevelItem(n), 2);
    }
    void save() { child<QPushButton>("cmdSave")->click(); }
};

TEST_F(AttendWindowTest, OpensWithItsControlsAndTheYearsDates) {
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Daily Attendance Entry"));
    EXPECT_TRUE(window_->isModal());
    EXPECT_EQ(list("lstPeriod")->currentText(), QStringLiteral("1"));
    EXPECT_EQ(list("lstPeriod")->count(), 8);
    EXPECT_EQ(list("lstCourse")->currentText(), QStringLiteral("Commerce"));
    EXPECT_EQ(list("lstScheme")->currentText(), QStringLiteral("-"));
    EXPECT_EQ(list("lstClass")->count(), 1);
    auto* picker = child<QDateEdit>("DTPicker1");
    EXPECT_EQ(picker->minimumDate(), QDate(2016, 6, 1));
    EXPECT_EQ(picker->maximumDate(), QDate(2017, 3, 31));
    EXPECT_EQ(picker->date(), std::clamp(QDate::currentDate(), QDate(2016, 6, 1), QDate(2017, 3, 31)));
    EXPECT_EQ(picker->displayFormat(), QStringLiteral("dd-MMM-yyyy"));

    struct Caption {
        const char* name;
        const char* text;
        const char* tip;
        bool enabled;
    } captions[] = {
        {"cmdSave", "Save", "Save and Process SMS", true},
        {"cmdSMS", "Resend SMS", "", false},
        {"cmdAbsentee", "Absentee List", "Abesntees List of a day", false},
        {"cmdAttBook", "Attendance Book", "Cumulative Attendance Report", false},
        {"cmdClose", "&Close", "", true},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.name);
        auto* b = child<QPushButton>(c.name);
        EXPECT_EQ(b->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.tip));
        EXPECT_EQ(b->isEnabled(), c.enabled);
    }
    auto* sms = child<QCheckBox>("chkSMS");
    EXPECT_EQ(sms->text(), QStringLiteral("&Send SMS Alert to Parents"));
    EXPECT_EQ(sms->toolTip(), QStringLiteral("SMS will be sent to parents if pupils are absent."));
    EXPECT_FALSE(sms->isChecked());
    EXPECT_EQ(child<QCheckBox>("chkPresent")->text(), QStringLiteral("&All Present"));
    EXPECT_TRUE(child<QLineEdit>("txtAttId")->isReadOnly());
    child<QWidget>("txtTopic");
    child<QWidget>("fraButton");
    QStringList headings;
    for (int c = 0; c < roll()->columnCount(); ++c) headings << roll()->headerItem()->text(c);
    EXPECT_EQ(headings, (QStringList{"sid", "Roll No", "Name", "Sub No", "atid", "extra", "Father"}));
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // Every text whole at the default size, also with a roll loaded.
    chooseLesson("33, Computer Science");
    EXPECT_EQ(testing_support::CutTexts(window_), QStringList{});
}

TEST_F(AttendWindowTest, TheLongestCombinationsStayWholeInsideTheWindow) {
    addLongestCombinations();
    open();
    expectLongestCombinationsWhole(window_);
}

TEST_F(AttendWindowTest, ResizingMovesTheRollAndTheButtonsAndNeverGoesNegative) {
    open();
    window_->resize(900, 700);
    QApplication::processEvents();
    // 15 twips a pixel: the roll 4000 and 3100 twips short of the window, the frame 3500 from
    // its right and 8000 from its bottom.
    EXPECT_EQ(roll()->width(), (900 * 15 - 4000) / 15);
    EXPECT_EQ(roll()->height(), (700 * 15 - 3100) / 15);
    EXPECT_EQ(child<QWidget>("fraButton")->x(), (900 * 15 - 3500) / 15);
    EXPECT_EQ(child<QWidget>("fraButton")->y(), (700 * 15 - 8000) / 15);
    window_->resize(150, 120);
    QApplication::processEvents();
    EXPECT_EQ(roll()->width(), 0);
    EXPECT_EQ(roll()->height(), 0);
    EXPECT_EQ(child<QWidget>("fraButton")->y(), 0);
}

TEST_F(AttendWindowTest, WithoutTermDatesTheWindowDoesNotOpen) {
    db().exec(QStringLiteral("UPDATE Info SET D4=NULL"));
    EXPECT_EQ(MakeAttendWindow(app_, nullptr), nullptr);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral("2016-17")));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Daily Attendance Entry"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
}

TEST_F(AttendWindowTest, NewLessonTicksAndCounts) {
    open();
    chooseLesson("01, English");
    EXPECT_EQ(roll()->topLevelItemCount(), 3);
    EXPECT_EQ(ticks(), QStringLiteral("111"));
    EXPECT_EQ(text("lblCount"), QStringLiteral("3"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("0"));
    EXPECT_EQ(text("txtAttId"), QStringLiteral("0"));
    EXPECT_FALSE(enabled("cmdAbsentee"));
    EXPECT_EQ(roll()->topLevelItem(1)->text(3), QStringLiteral("2-0201"));
    EXPECT_EQ(roll()->topLevelItem(1)->text(5), QStringLiteral("9845000012"));

    // The user's click on a box counts; a double click only reverses the tick.
    clickTick(1);
    EXPECT_EQ(ticks(), QStringLiteral("101"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("1"));
    EXPECT_TRUE(enabled("cmdAbsentee"));
    doubleClick(0);
    EXPECT_EQ(ticks(), QStringLiteral("001"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("1"));
    roll()->setCurrentItem(nullptr);
    roll()->clearSelection();
    emit roll()->itemDoubleClicked(roll()->topLevelItem(2), 2);  // no row selected: nothing
    EXPECT_EQ(ticks(), QStringLiteral("001"));
    clickTick(1);
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("1"));

    // All Present cleared: every row clear, all counted; the Absentee List button stays.
    child<QCheckBox>("chkPresent")->click();
    EXPECT_EQ(ticks(), QStringLiteral("000"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("3"));
    EXPECT_TRUE(enabled("cmdAbsentee"));
    child<QCheckBox>("chkPresent")->click();
    EXPECT_EQ(ticks(), QStringLiteral("111"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("0"));

    // Another new lesson after changed ticks, with All Present still ticked: all present again.
    clickTick(2);
    EXPECT_TRUE(child<QCheckBox>("chkPresent")->isChecked());
    choose("lstPeriod", QStringLiteral("2"));
    EXPECT_EQ(ticks(), QStringLiteral("111"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("0"));

    // Another class keeps this roll until a subject is chosen.
    choose("lstClass", QStringLiteral("1-B"));
    EXPECT_EQ(roll()->topLevelItemCount(), 3);
    choose("lstSubjects", QStringLiteral("33, Computer Science"));
    EXPECT_EQ(roll()->topLevelItemCount(), 1);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendWindowTest, ATypedDateLoadsOnceWhenFinished) {
    // Physics has period 1 of 1 and of 15 March 2017, so a load of another subject on either day
    // says so. Typing "15" into the day passes through the 1st.
    for (const char* day : {"2017-03-01", "2017-03-15"})
        db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode) "
                                 "VALUES ('2016-17', 3, '1-A', ?, 1, '29')"),
                  {QString::fromLatin1(day)});
    open();
    auto* picker = child<QDateEdit>("DTPicker1");
    chooseLesson("28, Mathematics");
    picker->setDate(QDate(2017, 3, 20));  // as the calendar chooses: loads at once
    ASSERT_TRUE(prompts_.shown().isEmpty());
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    picker->setFocus();
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, QStringLiteral("15"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2017, 3, 15));
    EXPECT_EQ(prompts_.messageTexts(), QStringList{"Period 1 is already alloted for other classes"});
    EXPECT_FALSE(enabled("cmdSave"));
    // Leaving the box after typing loads once too.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(picker, QStringLiteral("01"));
    EXPECT_EQ(prompts_.shown().size(), 1);
    child<QLineEdit>("txtTopic")->setFocus();
    EXPECT_EQ(picker->date(), QDate(2017, 3, 1));
    EXPECT_EQ(prompts_.shown().size(), 2);
}

TEST_F(AttendWindowTest, SavedLessonReloadsWithItsTicks) {
    open();
    child<QLineEdit>("txtTopic")->setText(QStringLiteral(" Keats' Ode "));
    chooseLesson("01, English", "3");
    clickTick(1);
    save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet")), 3);
    const QString lessonId = text("txtAttId");
    EXPECT_EQ(lessonId, db().scalar(QStringLiteral("SELECT id FROM attreg")).toString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT topic FROM attreg")).toString(), QStringLiteral("Keats' Ode"));
    EXPECT_TRUE(enabled("cmdSave"));
    // Saved again: no rows added.
    clickTick(0);
    save();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet WHERE att=0")), 2);

    // A student joins; the lesson loads again (another period and back) with its ticks.
    addStudent({16, "INDU", 3, "0102", "28293032", "1-A", 4, ""});
    choose("lstPeriod", QStringLiteral("4"));
    choose("lstPeriod", QStringLiteral("3"));
    EXPECT_EQ(ticks(), QStringLiteral("0010"));
    EXPECT_EQ(text("lblAbsent"), QStringLiteral("2"));
    EXPECT_EQ(text("txtAttId"), lessonId);
    EXPECT_TRUE(enabled("cmdSave"));  // the lesson itself is no clash
    EXPECT_FALSE(enabled("cmdSMS"));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(AttendWindowTest, AnotherSubjectsPeriodIsRefusedUntilAFreeOne) {
    open();
    // Physics in period 2 of the day the picker shows.
    db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode, sms) "
                             "VALUES ('2016-17', 3, '1-A', ?, 2, '29', 0)"),
              {child<QDateEdit>("DTPicker1")->date().toString(Qt::ISODate)});
    chooseLesson("28, Mathematics", "2");
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Period 2 is already alloted for other classes"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Change Period"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_FALSE(enabled("cmdSave"));
    EXPECT_EQ(roll()->topLevelItemCount(), 3);  // the roll is still shown
    choose("lstPeriod", QStringLiteral("5"));
    EXPECT_TRUE(enabled("cmdSave"));

    // A language subject loads twice, so its clash is told twice.
    prompts_.clear();
    choose("lstPeriod", QStringLiteral("2"));
    prompts_.clear();
    choose("lstSubjects", QStringLiteral("02, Kannada"));
    EXPECT_EQ(prompts_.messageTexts(), (QStringList{"Period 2 is already alloted for other classes",
                                                    "Period 2 is already alloted for other classes"}));
}

TEST_F(AttendWindowTest, AClassWithoutMatchingStudentsIsIncompleteData) {
    // A student of the combination whose course was never set: the class is listed, the roll is empty.
    addStudent({16, "JAYA", 0, "0102", "28293032", "1-D", 1, ""});
    open();
    choose("lstCourse", QStringLiteral("Science"));
    choose("lstScheme", QStringLiteral("28293032, PCMB"));
    choose("lstClass", QStringLiteral("1-D"));
    choose("lstSubjects", QStringLiteral("28, Mathematics"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Please Generate student keylist for the academic year 2016-17"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Incomplete Data"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(roll()->topLevelItemCount(), 0);
    save();  // an empty roll saves nothing
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 0);
}

}  // namespace

namespace {

class AttendSmsTest : public AttendWindowTest {
protected:
    void SetUp() override {
        AttendWindowTest::SetUp();
        gateway_ = std::make_unique<LocalGateway>(db());
    }
    void TearDown() override {
        AttendWindowTest::TearDown();
        gateway_.reset();
    }
    // English in period 1 of 1-A with the given students absent, messages ticked.
    void absentInEnglish(std::initializer_list<int> rows) {
        open();
        chooseLesson("01, English");
        for (int n : rows) clickTick(n);
        child<QCheckBox>("chkSMS")->setChecked(true);
    }
    QString day() { return vb::FormatDate(child<QDateEdit>("DTPicker1")->date(), u"dd-MMM-yy"); }
    QVariant rounds() { return db().scalar(QStringLiteral("SELECT sms FROM attreg")); }
    // Loads the lesson again through another period.
    void reload() {
        choose("lstPeriod", QStringLiteral("2"));
        choose("lstPeriod", QStringLiteral("1"));
    }

    std::unique_ptr<LocalGateway> gateway_;
};

TEST_F(AttendSmsTest, AbsenteesParentsGetTheMessageAndResendStopsAtThree) {
    db().exec(QStringLiteral("UPDATE Students SET pPhone='9845000013,9845000031' WHERE sid=13"));
    absentInEnglish({0, 1, 2});
    save();
    EXPECT_EQ(gateway_->numbers(), (QStringList{"9845000011", "9845000012"}));
    ASSERT_EQ(gateway_->requests().size(), 2);
    EXPECT_EQ(gateway_->requests().at(0).value(QStringLiteral("msgtxt")),
              QStringLiteral("Sir ANAND was absent for  English class on ") + day() +
                  QStringLiteral("\r\nPeriod:1\r\nGPU College Tarikere"));
    EXPECT_EQ(gateway_->requests().at(0).value(QStringLiteral("user")), QStringLiteral("college01:secret"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("SMS not sent to following due to improper Mobile Number\r\n3=>CHANDAN\r\n"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Incorrect Mobile Number"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(text("lblSMSStatus"), QStringLiteral("Total 2 SMS Sent"));
    EXPECT_EQ(rounds().toInt(), 1);
    const QString lesson = text("txtAttId");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE lnkid=? AND reasn=1 AND Stat='Message Accepted' "
                                   "AND sid IN (11, 12)"),
                    {lesson}),
              2);
    EXPECT_FALSE(enabled("cmdSMS"));  // saving does not enable it

    // Save again: the ticks are stored, nothing is sent.
    save();
    EXPECT_EQ(gateway_->requests().size(), 2);
    EXPECT_EQ(rounds().toInt(), 1);

    // Loaded again, Resend SMS shows the rounds; each resend sends to the current absentees.
    reload();
    EXPECT_TRUE(enabled("cmdSMS"));
    EXPECT_EQ(text("cmdSMS"), QStringLiteral("Resend SMS (1)"));
    child<QCheckBox>("chkSMS")->setChecked(false);
    clickTick(1);  // Bhavya came after all
    child<QPushButton>("cmdSMS")->click();
    EXPECT_TRUE(child<QCheckBox>("chkSMS")->isChecked());
    EXPECT_EQ(gateway_->numbers().mid(2), QStringList{"9845000011"});
    EXPECT_EQ(text("cmdSMS"), QStringLiteral("Resend SMS (2)"));
    child<QPushButton>("cmdSMS")->click();
    EXPECT_EQ(text("cmdSMS"), QStringLiteral("Resend SMS (3)"));
    EXPECT_EQ(rounds().toInt(), 3);
    EXPECT_EQ(gateway_->requests().size(), 4);
    prompts_.clear();
    child<QPushButton>("cmdSMS")->click();
    EXPECT_EQ(prompts_.messageTexts(), QStringList{"Sorry already 3 SMS's have been sent\r\nYou reached the limit"});
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS Sending Limited"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(gateway_->requests().size(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter")), 4);

    // A lesson not saved yet starts again without rounds, and its first save sends.
    choose("lstPeriod", QStringLiteral("2"));
    EXPECT_FALSE(enabled("cmdSMS"));
    EXPECT_EQ(text("cmdSMS"), QStringLiteral("Resend SMS"));
    clickTick(0);
    save();
    EXPECT_EQ(gateway_->requests().size(), 5);
}

TEST_F(AttendSmsTest, TheGatewayAddressTypedInTheSettingsWindowCarriesTheNextMessage) {
    const QString gatewayKey = QString::fromLatin1(smsnames::GatewaySettingName);
    settings::setText(gatewayKey, QString());
    settings::setText(QStringLiteral("ACYEAR"), app_.gAcademicYear);
    QPointer<frmSchoolInfo> settingsWindow = frmSchoolInfo::showWindow(app_);
    settingsWindow->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(7);
    settingsWindow->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settingsWindow.data()));
    auto* gateway = settingsWindow->findChild<QComboBox*>(QStringLiteral("lstSMSGateway"));
    ASSERT_NE(gateway, nullptr);
    gateway->setFocus();
    QTest::keyClicks(gateway->lineEdit(), gateway_->address());
    settingsWindow->findChild<QLineEdit*>(QStringLiteral("txtSMSuid"))->setFocus();
    settingsWindow->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(settingsWindow.isNull()) << prompts_.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(settings::text(gatewayKey, QString()) + u'/', gateway_->address());  // stored without the "/"

    // The settings window saved the account it showed; the absence goes to the typed gateway.
    absentInEnglish({0});
    save();
    EXPECT_EQ(gateway_->numbers(), QStringList{"9845000011"});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat='Message Accepted'")), 1);
}

TEST_F(AttendSmsTest, WithoutTheGatewayAccountTheAttendanceIsSavedAlone) {
    gateway_->setAccount(QString(), QStringLiteral("secret"), QStringLiteral("footer"));
    absentInEnglish({0});
    save();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Message Cannot be sent as SMS Gateway information is not set.\r\n"
                                                   "Please register for SMS and set the details in settings"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS Cannot be Sent"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_FALSE(child<QCheckBox>("chkSMS")->isChecked());
    EXPECT_FALSE(enabled("chkSMS"));
    EXPECT_TRUE(gateway_->requests().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet WHERE att=0")), 1);
    EXPECT_TRUE(rounds().isNull());
    // It stays off while the window is open.
    reload();
    EXPECT_FALSE(enabled("chkSMS"));
}

TEST_F(AttendSmsTest, AFailingGatewayIsToldApartAndCountsNoRound) {
    gateway_->answer({.status = 404});
    absentInEnglish({0, 2});
    save();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("SMS not sent to following due to gateway error\r\n1=>ANAND\r\n3=>CHANDAN\r\n"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS Sending Failed"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    EXPECT_EQ(text("lblSMSStatus"), QString());
    EXPECT_TRUE(rounds().isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat='404 Error'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attdet")), 3);
    // Nothing went out, so the first save may send again.
    gateway_->answer({.body = "OK"});
    prompts_.clear();
    save();
    EXPECT_EQ(text("lblSMSStatus"), QStringLiteral("Total 2 SMS Sent"));
    EXPECT_EQ(rounds().toInt(), 1);
}

TEST_F(AttendSmsTest, GatewayAnswersAreNeverTakenForOutboxStatesOrForSuccessOnAnErrorStatus) {
    // An error page is no acceptance: listed with the failures, stored with its status.
    gateway_->answer({.status = 500, .body = "Internal error page"});
    absentInEnglish({0, 1});
    save();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text,
              QStringLiteral("SMS not sent to following due to gateway error\r\n1=>ANAND\r\n2=>BHAVYA\r\n"));
    EXPECT_EQ(text("lblSMSStatus"), QString());
    EXPECT_TRUE(rounds().isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat='HTTP 500: Internal error page'")), 2);

    // Replies that read as the outbox's own states keep the gateway's words behind a prefix, so
    // the modem sender never sends those texts again.
    const std::pair<QByteArray, const char*> replies[] = {{"0", "Gateway: 0"}, {"1", "Gateway: 1"}, {"3", "Gateway: 3"}};
    int period = 1;
    for (const auto& [reply, stored] : replies) {
        SCOPED_TRACE(reply.constData());
        gateway_->answer({.body = reply});
        prompts_.clear();
        choose("lstPeriod", QString::number(++period));
        clickTick(0);
        save();
        EXPECT_EQ(text("lblSMSStatus"), QStringLiteral("Total 1 SMS Sent"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat=?"), {QString::fromLatin1(stored)}), 1);
    }
    EXPECT_TRUE(outbox::WaitingMessages(db()).empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat IN ('0', '1', '3')")), 0);
}

TEST_F(AttendSmsTest, NothingClosesTheWindowOrChangesTheLessonWhileItSends) {
    gateway_->answer({.body = "late", .stall = true});  // each request waits for its time-out
    absentInEnglish({0, 1});
    struct During {
        QString status;
        bool visible = false;
        bool courseEnabled = true;
        bool rollEnabled = true;
        bool closeEnabled = true;
        int requests = 0;
    } during;
    QTimer::singleShot(300, window_, [&] {
        during.status = text("lblSMSStatus");
        during.courseEnabled = enabled("lstCourse");
        during.rollEnabled = enabled("lstAtt");
        during.closeEnabled = enabled("cmdClose");
        window_->close();
        QTest::keyClick(window_, Qt::Key_Escape);
        window_->cmdClose_Click();
        window_->cmdSave_Click();  // not entered again
        QApplication::processEvents();
        during.visible = window_ && window_->isVisible();
    });
    save();
    ASSERT_TRUE(window_);
    EXPECT_EQ(during.status, QStringLiteral("Sending 1 of 2"));
    EXPECT_FALSE(during.courseEnabled);
    EXPECT_FALSE(during.rollEnabled);
    EXPECT_FALSE(during.closeEnabled);
    EXPECT_TRUE(during.visible);
    EXPECT_EQ(gateway_->requests().size(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM attreg")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM SMSCenter WHERE Stat='ERROR'")), 2);
    EXPECT_TRUE(enabled("lstCourse"));
    EXPECT_TRUE(enabled("cmdClose"));
    // Afterwards Close closes.
    child<QPushButton>("cmdClose")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window_);
}

// The main window's Daily Attendance command, and the report item it tests again on Close only.
class AttendMenuTest : public AttendanceTest, protected testing_support::MainWindowHost {
protected:
    void SetUp() override {
        AttendanceTest::SetUp();
        signInAsAdministrator();
        beginMainWindow();
        mainWindowServices().windows.insert(QStringLiteral("frmAttend"),
                                            [](AppState& state, QWidget* parent) { return MakeAttendWindow(state, parent); });
        // A stand-in report window, so that the report item follows its data test alone.
        standIn(QStringLiteral("frmAttReport"));
        openMainWindow(app_, false);
    }
    void TearDown() override { endMainWindow(); }
    // Runs Daily Attendance; how closes the window once it shows. Whether it showed modal.
    bool runDailyAttendance(const std::function<void(frmAttend&)>& how) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<frmAttend*>(QApplication::activeModalWidget());
            if (!w) return;
            shown = true;
            how(*w);
        });
        main_->item(QStringLiteral("mnuAttDaily"))->trigger();
        return shown;
    }
};

TEST_F(AttendMenuTest, CloseButtonTestsTheAttendanceReportItemAgain) {
    QAction* report = main_->item(QStringLiteral("mnuAttendanceRep"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(main_->item(QStringLiteral("mnuAttDaily"))->isEnabled());
    EXPECT_FALSE(report->isEnabled());
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item) VALUES ('2016-17', '1-A', 11, 0, 1606)"));

    // The close box leaves the item as it was; Close tests it again.
    EXPECT_TRUE(runDailyAttendance([](frmAttend& w) { w.close(); }));
    EXPECT_FALSE(report->isEnabled());
    EXPECT_TRUE(runDailyAttendance([](frmAttend& w) { w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click(); }));
    EXPECT_TRUE(report->isEnabled());
}

}  // namespace
