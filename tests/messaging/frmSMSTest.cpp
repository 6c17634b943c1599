// The SMS centre window: browsing the outbox by day and status, scrolling, Delete and Resend,
// composing a custom message to typed and picked recipients, Cancel with the hand-over to the
// modem sender (no modem attached), and the main window's SMS Center command.

#include "messaging/frmSMS.h"

#include "MainWindowWithSender.h"
#include "SmsCentreFixture.h"

#include "messaging/frmSMSMessenger.h"
#include "platform/runtime/VbRuntime.h"
#include "WholeTexts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <optional>

namespace {

using messaging_test::MainWindowWithSender;
using messaging_test::SmsCentreTest;

// Drives the SMS centre window through its child widgets, looked up by object name, and checks
// captions, list entries, enabled states, the SMSCenter outbox rows and the prompts recorded by
// prompts_. Each test queues its rows through the inherited fixture before open(), so the window
// starts with them. A prompt's answer is set with setNextAnswer before the click that raises it.
// The Cancel tests open the window from a main window that also hosts the sender window, and call
// settle() before checking that anything has closed. Most rows fall on kWindowDay, which the date
// list shows as 15-Aug-2012.
const QDate kWindowDay(2012, 8, 15);

class SmsCentreWindowTest : public SmsCentreTest {
protected:
    // window_ is a QPointer, so data() is null once the window has deleted itself on close, and
    // deleting a null pointer does nothing.
    void TearDown() override { delete window_.data(); }

    void open() {
        window_ = new frmSMS(app_);
        // Closing the window destroys it, which nulls window_; tests use isNull() to tell that
        // Cancel really closed the window.
        window_->setAttribute(Qt::WA_DeleteOnClose);
        window_->show();
    }
    template <typename T>
    T* child(const char* name) {
        // A missing name fails the test and streams the name, but the null pointer is still
        // returned to the caller.
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* list(const char* name) { return child<QComboBox>(name); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    bool enabled(const char* name) { return child<QWidget>(name)->isEnabled(); }
    static QStringList entries(QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
        return out;
    }
    // Chooses an entry as a click does.
    void choose(const char* name, int index) {
        // setCurrentIndex alone emits only currentIndexChanged, while a user's pick also emits
        // activated; emitting activated here gives the window the same pair of signals a click
        // would.
        QComboBox* box = list(name);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    void chooseDay(int index) { choose("lstDate", index); }
    void chooseStatus(int index) { choose("lstStatus", index); }
    // QScrollBar::setValue emits valueChanged only when the value differs, so scrolling to the
    // position already shown triggers nothing.
    void scrollTo(int value) { child<QScrollBar>("vsSMS")->setValue(value); }
    QString shownText() { return child<QPlainTextEdit>("txtMsg")->toPlainText(); }
    QString shownTo() { return list("lstCellTo")->currentText(); }
    // setEditText only fills the edit field; an entry is added to the list only when the window
    // accepts the number.
    void type(const QString& number) { list("lstCellTo")->setEditText(number); }
    void write(const QString& text) { child<QPlainTextEdit>("txtMsg")->setPlainText(text); }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    QStringList messages() { return prompts_.messageTexts(); }

    QPointer<frmSMS> window_;
};

TEST_F(SmsCentreWindowTest, AnEmptyOutboxShowsNothing) {
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("SMS Center"));
    // With no outbox rows there is no day to pick, while the four status entries are always there.
    EXPECT_EQ(list("lstDate")->count(), 0);
    EXPECT_EQ(entries(list("lstStatus")),
              (QStringList{"All Messages", "Unsent Messages", "Sent Messages", "Sending Failed!"}));
    EXPECT_EQ(list("lstStatus")->currentIndex(), 0);
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_FALSE(enabled("cmdReSend"));
    // Picking a status with no rows loaded still leaves Delete and Resend disabled.
    chooseStatus(2);
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_FALSE(enabled("cmdReSend"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message"));
    EXPECT_EQ(shownText(), QString());
    // The figure before the slash counts the message's characters, with each line break counted as
    // two (see the 60/1 case in the Save test).
    EXPECT_EQ(label("lblCount"), QStringLiteral("0/1"));
    // Locked outside composing.
    EXPECT_TRUE(child<QPlainTextEdit>("txtMsg")->isReadOnly());
    EXPECT_TRUE(list("lstCellTo")->lineEdit()->isReadOnly());
    const std::pair<const char*, const char*> captions[] = {
        {"cmdDelete", "Delete"}, {"cmdReSend", "Resend"}, {"cmdCustSMS", "Custom SMS"},
        {"cmdAddRecipients", "Add Recipients List"}, {"cmCancel", "Cancel"}, {"cmOK", "OK"}};
    for (auto [name, caption] : captions) EXPECT_EQ(child<QPushButton>(name)->text(), QString::fromLatin1(caption));
    EXPECT_TRUE(child<QFrame>("fraRecipientList")->isHidden());
    EXPECT_EQ(testing_support::CutTexts(window_).join(u'\n').toStdString(), "");
}

TEST_F(SmsCentreWindowTest, DaysAndStatuses) {
    queueOn(kWindowDay.addDays(-1), QStringLiteral("yesterday"));
    // The returned ID is kept so Resend's effect on this row can be read straight from SMSCenter.
    const qint64 sent = queueAt(QDateTime(kWindowDay, QTime(9, 0)), QStringLiteral("sent"), outbox::kSent);
    queueAt(QDateTime(kWindowDay, QTime(10, 30)), QStringLiteral("failed"), outbox::kFailed);
    queueOn(kWindowDay, QStringLiteral("waiting"));
    // This row is also stored under kWindowDay: it becomes the fourth row of that day under All
    // Messages, yet appears in none of the three status filters below.
    outbox::RecordSentMessage(db(), QStringLiteral("9448011111"), QStringLiteral("absent"), kWindowDay,
                              QStringLiteral("Message Accepted"), 1, 7);
    open();
    // Each distinct Dina is an entry: three of them fall on the 15th.
    EXPECT_EQ(entries(list("lstDate")), (QStringList{"14-Aug-2012", "15-Aug-2012", "15-Aug-2012", "15-Aug-2012"}));
    // The latest is chosen without showing its rows.
    EXPECT_EQ(list("lstDate")->currentIndex(), 3);
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message"));
    EXPECT_FALSE(enabled("cmdDelete"));

    // Any entry of a day shows every row of that day, in ID order.
    chooseDay(1);
    // The position reads shown row/row count: the first of the 15th's four rows.
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/4"));
    EXPECT_EQ(shownText(), QStringLiteral("sent"));
    EXPECT_EQ(shownTo(), QStringLiteral("9448099999"));
    EXPECT_TRUE(enabled("cmdDelete"));
    EXPECT_FALSE(enabled("cmdReSend"));

    const struct {
        int entry;
        const char* first;
        int rows;
        bool resend;
    } statuses[] = {{0, "sent", 4, false}, {1, "waiting", 1, false}, {2, "sent", 1, true}, {3, "failed", 1, true}};
    for (const auto& s : statuses) {
        chooseStatus(s.entry);
        EXPECT_EQ(shownText(), QString::fromLatin1(s.first)) << s.entry;
        EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/%1").arg(s.rows)) << s.entry;
        EXPECT_EQ(enabled("cmdReSend"), s.resend) << s.entry;
        EXPECT_TRUE(enabled("cmdDelete"));
    }

    // Resend puts the shown row back to waiting; nothing changes on screen.
    chooseStatus(2);
    click("cmdReSend");
    // Stat goes back to "0", the waiting state, the same value Save writes in the third field of
    // each outbox row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Stat FROM SMSCenter WHERE ID=?"), {sent}).toString(), QStringLiteral("0"));
    EXPECT_EQ(shownText(), QStringLiteral("sent"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/1"));
    chooseStatus(1);
    // Unsent Messages now counts the resent row beside "waiting", giving two rows.
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/2"));
}

TEST_F(SmsCentreWindowTest, ScrollingAndAnotherDay) {
    for (const char* text : {"a1", "a2", "a3"}) queueOn(kWindowDay, QString::fromLatin1(text));
    // The text is stored with CR separators, and the shown text turns each CR into a newline, the
    // empty line included.
    queueOn(kWindowDay.addDays(1), QStringLiteral("b1\rsecond line\r\rfourth"));
    queueOn(kWindowDay.addDays(1), QStringLiteral("b2"));
    open();
    chooseDay(0);
    EXPECT_EQ(shownText(), QStringLiteral("a1"));
    // Scroll positions count from 1, so position 3 is the third row, a3.
    scrollTo(3);
    EXPECT_EQ(shownText(), QStringLiteral("a3"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n3/3"));
    scrollTo(2);
    EXPECT_EQ(shownText(), QStringLiteral("a2"));
    // Another day shows its first row, also when the scroll bar already stood at 1; each CR is a
    // line of its own.
    chooseDay(1);
    EXPECT_EQ(shownText(), QStringLiteral("b1\nsecond line\n\nfourth"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/2"));
    chooseDay(0);
    // The bar was already at 1 after day 1, so setValue raised no signal; the first row and
    // position 1/3 come from the day choice itself refreshing the view.
    EXPECT_EQ(child<QScrollBar>("vsSMS")->value(), 1);
    EXPECT_EQ(shownText(), QStringLiteral("a1"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/3"));
}

TEST_F(SmsCentreWindowTest, DeleteTheFirstAMiddleTheLastAndTheOnlyRow) {
    for (const char* text : {"m1", "m2", "m3", "m4", "m5"}) queueOn(kWindowDay, QString::fromLatin1(text));
    open();
    chooseDay(0);
    auto remaining = [&] {
        QStringList texts;
        // Section 1 of each "number|text|stat|date" outbox row is the message text.
        for (const QString& row : outboxRows()) texts << row.section(u'|', 1, 1);
        return texts;
    };

    // No keeps the row.
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmdDelete");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Delete this message"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    // Answering No leaves all five rows in the outbox.
    EXPECT_EQ(remaining().size(), 5);

    const struct {
        int at;             // the scroll position deleted
        const char* shown;  // the row shown afterwards
        const char* position;
        QStringList left;
    } steps[] = {
        {1, "m2", "1/4", {"m2", "m3", "m4", "m5"}},  // the first: the next row takes its place
        {2, "m4", "2/3", {"m2", "m4", "m5"}},        // a middle one: the same
        {3, "m4", "2/2", {"m2", "m4"}},              // the last: the one before it
        {1, "m4", "1/1", {"m4"}},
    };
    // Trace: deleting m1 at 1 shows m2 at 1/4; deleting m3 at 2 of m2..m5 shows m4 at 2/3;
    // deleting m5 at 3 of m2,m4,m5 steps back to m4 at 2/2; deleting m2 at 1 leaves m4 alone at
    // 1/1.
    for (const auto& s : steps) {
        scrollTo(s.at);
        prompts_.setNextAnswer(ui::Answer::Yes);
        click("cmdDelete");
        EXPECT_EQ(shownText(), QString::fromLatin1(s.shown)) << s.at;
        EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n") + QString::fromLatin1(s.position));
        EXPECT_EQ(remaining(), s.left);
        EXPECT_TRUE(enabled("cmdDelete"));
    }
    // The only row: nothing is left to show.
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmdDelete");
    EXPECT_TRUE(remaining().isEmpty());
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message"));
    EXPECT_EQ(shownText(), QString());
    // With no rows left, the bar's range collapses to a maximum of 0.
    EXPECT_EQ(child<QScrollBar>("vsSMS")->maximum(), 0);
    EXPECT_FALSE(enabled("cmdDelete"));
    // The date list is not refreshed.
    EXPECT_EQ(list("lstDate")->count(), 1);
}

TEST_F(SmsCentreWindowTest, ComposeAddsTodayOnceAndShowsItsWaitingRows) {
    const QDate today = QDate::currentDate();
    queueOn(kWindowDay, QStringLiteral("old"));
    // One second past midnight gives today a second Dina value, so today is listed twice.
    queueAt(QDateTime(today, QTime(0, 0, 1)), QStringLiteral("sent today"), outbox::kSent);
    queueOn(today, QStringLiteral("waiting today"));
    open();
    const QString todayText = vb::FormatDate(today, u"dd-MMM-yyyy");
    ASSERT_EQ(entries(list("lstDate")), (QStringList{"15-Aug-2012", todayText, todayText}));
    chooseDay(0);
    click("cmdCustSMS");
    EXPECT_TRUE(window_->composing());
    EXPECT_EQ(child<QPushButton>("cmdCustSMS")->text(), QStringLiteral("Save"));
    // Today is already listed, so composing adds no entry; it selects today and switches the
    // filter to Unsent, which hides "sent today".
    EXPECT_EQ(list("lstDate")->count(), 3);
    EXPECT_EQ(list("lstDate")->currentText(), todayText);
    EXPECT_EQ(list("lstStatus")->currentText(), QStringLiteral("Unsent Messages"));
    EXPECT_EQ(shownText(), QStringLiteral("waiting today"));
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message\n1/1"));
    // Delete stays off while composing, and the recipient box starts empty with no carried-over
    // number.
    EXPECT_FALSE(enabled("cmdDelete"));
    EXPECT_FALSE(child<QPlainTextEdit>("txtMsg")->isReadOnly());
    EXPECT_FALSE(list("lstCellTo")->lineEdit()->isReadOnly());
    EXPECT_EQ(list("lstCellTo")->count(), 0);
    EXPECT_EQ(shownTo(), QString());

    // Cancel while composing queues nothing and keeps the text; composing again adds no second today.
    click("cmCancel");
    EXPECT_FALSE(window_->composing());
    EXPECT_EQ(child<QPushButton>("cmdCustSMS")->text(), QStringLiteral("Custom SMS"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtMsg")->isReadOnly());
    EXPECT_EQ(shownText(), QStringLiteral("waiting today"));
    EXPECT_FALSE(window_.isNull());
    click("cmdCustSMS");
    // Still three entries and three rows after composing again: Cancel queued nothing, and today
    // was not added twice.
    EXPECT_EQ(list("lstDate")->count(), 3);
    EXPECT_EQ(outboxRows().size(), 3);
}

TEST_F(SmsCentreWindowTest, ComposeWithoutRowsTodayAddsTodayAtTheEnd) {
    queueOn(kWindowDay, QStringLiteral("old"));
    open();
    // With no row dated today, composing appends today's entry and selects it, but loads no rows
    // for it.
    click("cmdCustSMS");
    const QString todayText = vb::FormatDate(QDate::currentDate(), u"dd-MMM-yyyy");
    EXPECT_EQ(entries(list("lstDate")), (QStringList{"15-Aug-2012", todayText}));
    EXPECT_EQ(list("lstDate")->currentIndex(), 1);
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message"));
    EXPECT_EQ(shownText(), QString());
}

TEST_F(SmsCentreWindowTest, AddNumberAroundTenAndElevenCharacters) {
    open();
    click("cmdCustSMS");
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"944801234", false}, {"9448012345", true}, {"94480123456", true}, {"944801234567", false},
                 {"9448012345", true}};
    for (const auto& c : cases) {
        prompts_.clear();
        type(QString::fromLatin1(c.typed));
        // lstCellTo_Validate returns true when it accepts the typed number and false after showing
        // the refusal prompt.
        EXPECT_EQ(window_->lstCellTo_Validate(), c.taken) << c.typed;
        EXPECT_EQ(messages(), c.taken ? QStringList() : QStringList{"Enter a valid mobile number"}) << c.typed;
    }
    EXPECT_EQ(entries(list("lstCellTo")), (QStringList{"9448012345", "94480123456"}));

    // Leaving the box for another control of the window runs it.
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
    list("lstCellTo")->setFocus();
    type(QStringLiteral("12345"));
    prompts_.clear();
    child<QPlainTextEdit>("txtMsg")->setFocus();
    EXPECT_EQ(messages(), QStringList{"Enter a valid mobile number"});
    // A refused number keeps focus in the recipient box.
    EXPECT_TRUE(list("lstCellTo")->hasFocus());
    type(QStringLiteral("9448000777"));
    child<QPlainTextEdit>("txtMsg")->setFocus();
    EXPECT_EQ(entries(list("lstCellTo")), (QStringList{"9448012345", "94480123456", "9448000777"}));
    // prompts_ was last cleared before the refusal, so the one message counted is that refusal;
    // accepting 9448000777 showed none.
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(SmsCentreWindowTest, SaveChecksThenQueuesOneRowPerRecipient) {
    open();
    click("cmdCustSMS");
    // Save with no number prompts "Enter phone" before the text is checked; text of only spaces is
    // then refused as blank.
    click("cmdCustSMS");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Enter phone"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    type(QStringLiteral("9448012345"));
    write(QStringLiteral("   "));
    click("cmdCustSMS");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Blank Message cannot be sent"));
    // A refused number stops Save.
    type(QStringLiteral("944801"));
    write(QStringLiteral("Dear parent,\nthe PTA meets on Monday.\n\nPrincipal's office"));
    prompts_.clear();
    click("cmdCustSMS");
    EXPECT_EQ(messages(), QStringList{"Enter a valid mobile number"});
    EXPECT_TRUE(outboxRows().isEmpty());
    EXPECT_TRUE(window_->composing());

    // A typed number not yet listed joins the list first, then every entry is queued.
    type(QStringLiteral("9448012345"));
    window_->lstCellTo_Validate();
    // This eleven-digit number is left unlisted in the edit box; Save lists it first, then queues
    // both entries.
    type(QStringLiteral("94480123456"));
    // 54 characters and three line breaks of two
    EXPECT_EQ(label("lblCount"), QStringLiteral("60/1"));
    prompts_.clear();
    click("cmdCustSMS");
    EXPECT_TRUE(prompts_.shown().isEmpty());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Each newline is stored as a CR, the reverse of how CRs are shown.
    const QString stored = QStringLiteral("Dear parent,\rthe PTA meets on Monday.\r\rPrincipal's office");
    EXPECT_EQ(outboxRows(), (QStringList{"9448012345|" + stored + "|0|" + today, "94480123456|" + stored + "|0|" + today}));
    EXPECT_FALSE(window_->composing());
    EXPECT_EQ(child<QPushButton>("cmdCustSMS")->text(), QStringLiteral("Custom SMS"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtMsg")->isReadOnly());
    EXPECT_TRUE(list("lstCellTo")->lineEdit()->isReadOnly());
    // No override cursor is left set after Save.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The rows shown are not refreshed.
    EXPECT_EQ(label("lblMsg"), QStringLiteral("Message"));
}

TEST_F(SmsCentreWindowTest, RecipientsByEachOptionAndTheNumbersTheyKeep) {
    open();
    EXPECT_EQ(entries(list("lstCourse")), (QStringList{"Arts", "Science"}));
    EXPECT_EQ(list("lstCourse")->currentIndex(), 0);
    EXPECT_EQ(entries(list("lstClass")), QStringList{"1-C"});
    // For the first course, Arts, the class list has one entry and none selected.
    EXPECT_EQ(list("lstClass")->currentIndex(), -1);
    click("cmdCustSMS");
    click("cmdAddRecipients");
    EXPECT_FALSE(child<QFrame>("fraRecipientList")->isHidden());
    EXPECT_EQ(child<QFrame>("fraRecipientList")->y(), 8);
    EXPECT_EQ(testing_support::CutTexts(window_).join(u'\n').toStdString(), "");
    EXPECT_FALSE(enabled("cmdAddRecipients"));
    auto* recipients = child<QListWidget>("lstRecipient");
    auto listed = [&] {
        QStringList texts;
        for (int i = 0; i < recipients->count(); ++i) texts << recipients->item(i)->text();
        return texts;
    };
    // Nothing chosen lists nothing.
    child<QRadioButton>("optReg_0")->click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(enabled("lstClass"));
    EXPECT_FALSE(enabled("lstAdmYear"));

    choose("lstCourse", 1);
    // Choosing Science refills both the class and the admission-year lists.
    EXPECT_EQ(entries(list("lstClass")), (QStringList{"1-A", "2"}));
    EXPECT_EQ(entries(list("lstAdmYear")), (QStringList{"2015", "2016"}));
    choose("lstClass", 0);
    EXPECT_EQ(listed(), (QStringList{"1\tRAVISHANKR", "2\tSHANKARAN", "3\tNO PHONE"}));
    child<QRadioButton>("optReg_1")->click();
    EXPECT_FALSE(enabled("lstClass"));
    EXPECT_TRUE(listed().isEmpty());
    choose("lstAdmYear", 0);
    EXPECT_EQ(listed(), (QStringList{"1\tANAND KUMAR", "3\tANAND KUMAR"}));
    child<QRadioButton>("optReg_0")->click();
    // Going back to the class option lists the chosen class's three students again.
    EXPECT_EQ(listed().size(), 3);

    // Names of ten and nine characters: the entry shows the name, the row gets the number.
    for (int i = 0; i < recipients->count(); ++i) recipients->item(i)->setSelected(true);
    // All three are selected, but NO PHONE yields no entry, and names are turned from upper case
    // to title case after the number.
    click("cmOK");
    EXPECT_TRUE(child<QFrame>("fraRecipientList")->isHidden());
    EXPECT_TRUE(enabled("cmdAddRecipients"));
    EXPECT_EQ(entries(list("lstCellTo")), (QStringList{"9448000004, Ravishankr", "9448000003, Shankaran"}));
    // A listed entry left in the box is no number to refuse.
    EXPECT_EQ(shownTo(), QStringLiteral("9448000004, Ravishankr"));
    // An entry already listed is accepted without a prompt.
    EXPECT_TRUE(window_->lstCellTo_Validate());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    write(QStringLiteral("Fees due"));
    click("cmdCustSMS");
    EXPECT_TRUE(prompts_.shown().isEmpty());
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Only the number before the comma is stored in each row.
    EXPECT_EQ(outboxRows(), (QStringList{"9448000004|Fees due|0|" + today, "9448000003|Fees due|0|" + today}));

    // Staff: only the one with a mobile number; without one, "None are selected".
    click("cmdAddRecipients");
    child<QRadioButton>("optReg_2")->click();
    EXPECT_FALSE(enabled("lstClass"));
    EXPECT_FALSE(enabled("lstAdmYear"));
    // Staff selection turns both lists off and lists every staff member.
    EXPECT_EQ(listed(), (QStringList{"1\tPRINCIPAL", "2\tLECTURER", "3\tCLERK"}));
    recipients->item(1)->setSelected(true);
    recipients->item(2)->setSelected(true);
    click("cmOK");
    EXPECT_EQ(prompts_.last().text, QStringLiteral("None are selected"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Recipient List "));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    // The earlier Save left the recipient box empty, and the refused pick adds nothing.
    EXPECT_EQ(list("lstCellTo")->count(), 0);
    click("cmdAddRecipients");
    recipients->item(0)->setSelected(true);
    click("cmOK");
    EXPECT_EQ(entries(list("lstCellTo")), QStringList{"9900000001, Principal"});
}

// Cancel: composing stops first, then the picker closes, then the window, asking to send what it
// queued; the sender window shows the rows it was handed.
class SmsCentreCancelTest : public SmsCentreWindowTest {
protected:
    void SetUp() override {
        SmsCentreWindowTest::SetUp();
        // The main window gets app_, the fixture's folder root, the form name and the factory it
        // uses to build the centre.
        main_.emplace(app_, folders_.root(), QStringLiteral("frmSMS"), MakeSmsCentreWindow);
    }
    // Resetting main_ destroys the main window built in SetUp.
    void TearDown() override { main_.reset(); }
    // Opened by the main window's SMS Center command.
    void openFromMenu() {
        // An ASSERT inside a helper only returns from the helper; the calling test carries on.
        window_ = main_->run<frmSMS>(QStringLiteral("mnuSMSCenter"));
        ASSERT_FALSE(window_.isNull());
    }
    void queueOne() {
        // The count before is kept so queueOne asserts exactly one more row, whatever earlier
        // rounds left.
        const qsizetype before = outboxRows().size();
        click("cmdCustSMS");
        type(QStringLiteral("9448012345"));
        write(QStringLiteral("Holiday tomorrow"));
        click("cmdCustSMS");
        ASSERT_EQ(outboxRows().size(), before + 1);
    }
    // Lets pending closes and deletions finish before window_ or the sender is checked.
    static void settle() { MainWindowWithSender::settle(); }

    std::optional<MainWindowWithSender> main_;
};

TEST_F(SmsCentreCancelTest, CancelStepsBackThenAsksToSend) {
    openFromMenu();
    // The main window's SMS item stays disabled while the centre is open.
    EXPECT_FALSE((*main_)->item(QStringLiteral("mnuSMS"))->isEnabled());
    click("cmdCustSMS");
    click("cmdAddRecipients");
    // The first Cancel only stops composing, and the picker frame stays open; the second Cancel
    // hides the frame.
    click("cmCancel");
    EXPECT_FALSE(window_->composing());
    EXPECT_FALSE(child<QFrame>("fraRecipientList")->isHidden());
    click("cmCancel");
    EXPECT_TRUE(child<QFrame>("fraRecipientList")->isHidden());
    EXPECT_TRUE(enabled("cmdAddRecipients"));
    EXPECT_FALSE(window_.isNull());
    // Nothing queued: closed without a question.
    click("cmCancel");
    settle();
    EXPECT_TRUE(window_.isNull());
    EXPECT_TRUE(prompts_.shown().isEmpty());

    // Queued, No: closed, no sender.
    openFromMenu();
    queueOne();
    prompts_.setNextAnswer(ui::Answer::No);
    click("cmCancel");
    settle();
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Send unsent items now ?"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("SMS"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Question);
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(window_.isNull());
    // Answering No opens no sender, and the row queued in this round stays waiting.
    EXPECT_EQ(frmSMSMessenger::openInstance(), nullptr);

    // Queued, Yes: the sender window comes up with both waiting rows.
    openFromMenu();
    queueOne();
    prompts_.setNextAnswer(ui::Answer::Yes);
    click("cmCancel");
    settle();
    EXPECT_TRUE(window_.isNull());
    frmSMSMessenger* sender = frmSMSMessenger::openInstance();
    ASSERT_NE(sender, nullptr);
    // The sender comes to the front with two waiting rows: the one left by the No round plus this
    // round's.
    EXPECT_EQ(main_->front(), sender);
    EXPECT_EQ(sender->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("2 Messages are waiting for dispatch in outbox"));
}

}  // namespace
