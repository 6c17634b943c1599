#include "messaging/frmSMSMessenger.h"

#include "MessagingFixture.h"
#include "MainWindowWithSender.h"

#include "messaging/Outbox.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"
#include "QtPrinters.h"
#include "ScriptedModem.h"
#include "WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>
#include <optional>

namespace {

using messaging_test::MessagingTest;
using testing_support::ScriptedModem;

constexpr int kWindowSecond = 250;
const QDate kDay(2012, 8, 15);

// A modem that answers every status query and sends whatever it is given.
void scriptWorkingModem(ScriptedModem& modem, const QByteArray& maker) {
    modem.answerOk("AT");
    modem.answerOk("AT+CGMI", "+CGMI: " + maker);
    modem.answerOk("AT+CSQ", "+CSQ: 18,99");
    modem.answerOk("AT+CREG?", "+CREG: 0,1");
    modem.answerOk("AT+CPIN?", "+CPIN: READY");
    modem.answerOk("AT+CIMI", "404450123456789");
    modem.answerOk("AT+CNUM=?", "+CNUM: (0-1)");
    modem.answerOk("AT+CNUM", "+CNUM: \"College\",\"+919876543210\",145");
    modem.answerOk("AT+CMGF=1");
}

class MessengerTest : public MessagingTest {
protected:
    void SetUp() override {
        MessagingTest::SetUp();
        ASSERT_TRUE(modemA_.started() && modemB_.started()) << "socat did not start";
        for (int n = 1; n <= 16; ++n)
            settings::setText(QStringLiteral("COM%1").arg(n), folders_.root() + QStringLiteral("/none%1").arg(n));
        frmSMSMessenger::setDialogueSecondMs(kWindowSecond);
        app_.gMessengerOpen = true;
    }
    void TearDown() override {
        if (window_) {
            delete window_.data();
        }
    }

    qint64 queue(const QString& number, const QString& text) { return outbox::QueueMessage(db(), number, text, kDay); }
    QString stat(qint64 id) { return db().scalar(QStringLiteral("SELECT Stat FROM SMSCenter WHERE ID=?"), {id}).toString(); }
    void scriptSending(ScriptedModem& modem, const QByteArray& number) {
        modem.answer("AT+CMGS=\"" + number + "\"", {{0, "\r\n> "}});
    }
    void scriptSent(ScriptedModem& modem, const QByteArray& text, int delay = 0) {
        modem.answer(text, {{delay, "\r\n+CMGS: 7\r\n\r\nOK\r\n"}});
    }

    void open() {
        window_ = new frmSMSMessenger(app_);
    }
    template <typename T>
    T* child(const char* name) {
        T* w = window_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    void click(const char* button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }
    bool idle() { return !window_ || !window_->isBusy(); }
    void waitIdle() { ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, 30000)); }
    void searchWithModemOn(int n, ScriptedModem& modem) {
        settings::setText(QStringLiteral("COM%1").arg(n), modem.portPath());
        click("cmdSearchModem");
        waitIdle();
    }
    // How many of the commands the modem received begin with command.
    static int timesGot(const ScriptedModem& modem, const QByteArray& command) {
        int times = 0;
        for (const QByteArray& c : modem.received()) times += c.startsWith(command) ? 1 : 0;
        return times;
    }
    static bool modemGot(const ScriptedModem& modem, const QByteArray& command) { return timesGot(modem, command) > 0; }
    // How many times the modem was asked whether it is one (a bare "AT").
    static int identifications(const ScriptedModem& modem) {
        int times = 0;
        for (const QByteArray& c : modem.received()) times += c.trimmed() == "AT" ? 1 : 0;
        return times;
    }

    ScriptedModem modemA_{folders_.root(), QStringLiteral("a")};
    ScriptedModem modemB_{folders_.root(), QStringLiteral("b")};
    QPointer<frmSMSMessenger> window_;
};

TEST_F(MessengerTest, LoadShowsTheOutboxAndTheFirstStates) {
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("SMS Messenger"));
    EXPECT_EQ(window_->size(), QSize(569, 264));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Out box Empty"));
    EXPECT_EQ(child<QPushButton>("cmdSend")->property("Tag").toString(), QStringLiteral("0"));
    const std::pair<const char*, const char*> first[] = {
        {"lblSignal", "Signal Strength"}, {"lblNetReg", "Net Connection"}, {"lblSimPin", "Mobile Locked with  PIN"},
        {"lblSimID", "SIM Number"},       {"lblUser", "User Name"},        {"lblMobileNo", "Mobile No"}};
    for (auto [name, caption] : first) EXPECT_EQ(text(name), QString::fromLatin1(caption));
    EXPECT_EQ(child<QPushButton>("cmdSend")->text(), QStringLiteral("Send"));
    EXPECT_EQ(child<QPushButton>("cmdPause")->text(), QStringLiteral("Pause"));
    EXPECT_EQ(child<QPushButton>("cmdExit")->text(), QStringLiteral("Quit"));
    EXPECT_FALSE(child<QPushButton>("cmdSend")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdPause")->isEnabled());
    delete window_.data();

    queue(QStringLiteral("9876543210"), QStringLiteral("a"));
    queue(QStringLiteral("9876543211"), QStringLiteral("b"));
    open();
    EXPECT_EQ(text("lblStatus"), QStringLiteral("2 Messages are waiting for dispatch in outbox"));
    EXPECT_EQ(child<QPushButton>("cmdSend")->property("Tag").toString(), QStringLiteral("1"));

    // Closing clears the shared flag.
    window_->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 5000));
    EXPECT_FALSE(app_.gMessengerOpen);
}

TEST_F(MessengerTest, SearchFindsNoneOneOrTwoModems) {
    scriptWorkingModem(modemA_, "WAVECOM MODEM");
    scriptWorkingModem(modemB_, "HUAWEI");
    queue(QStringLiteral("9876543210"), QStringLiteral("a"));
    open();
    click("cmdSearchModem");
    waitIdle();
    auto* list = child<QComboBox>("lstModems");
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(child<QPushButton>("cmdSearchModem")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("cmdExit")->isEnabled());

    // One modem: chosen at once, its status shown and Send enabled.
    searchWithModemOn(3, modemA_);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("COM3: WAVECOM MODEM"));
    EXPECT_EQ(text("lblSignal"), QStringLiteral("Signal Strength : 58%"));
    EXPECT_EQ(text("lblNetReg"), QStringLiteral("Network Connected"));
    EXPECT_FALSE(child<QLabel>("imgReg_1")->isHidden());
    EXPECT_TRUE(child<QLabel>("imgReg_0")->isHidden());
    EXPECT_EQ(text("lblSimPin"), QStringLiteral("PIN Not set"));
    EXPECT_EQ(text("lblSimID"), QStringLiteral("IMSI No:404450123456789"));
    EXPECT_EQ(text("lblUser"), QStringLiteral(" \"College\""));
    EXPECT_EQ(text("lblMobileNo"), QStringLiteral("\"+919876543210\""));
    EXPECT_TRUE(child<QPushButton>("cmdSend")->isEnabled());
    EXPECT_TRUE(list->isEnabled());
    EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->toPlainText().contains(QStringLiteral("<< AT+CSQ")));

    // Two modems: nothing chosen.
    searchWithModemOn(7, modemB_);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QStringLiteral("COM7: HUAWEI"));
    EXPECT_EQ(list->currentIndex(), -1);

    // A modem whose port no longer opens.
    settings::setText(QStringLiteral("COM7"), folders_.root() + QStringLiteral("/gone"));
    list->setCurrentIndex(1);
    emit list->activated(1);
    waitIdle();
    ASSERT_FALSE(prompts_.shown().isEmpty());
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Error Loading status"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Modem Status"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
    EXPECT_TRUE(list->isEnabled());
}

// A window taken away in the middle of a search without being closed (its main window going)
// takes its hourglass with it.
TEST_F(MessengerTest, AWindowDeletedMidSearchLeavesNoHourglass) {
    open();
    click("cmdSearchModem");
    ASSERT_TRUE(window_->isBusy());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    delete window_.data();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Handed the outbox inside the main window, the window searches as soon as its frame becomes
// the active one, once for each activation, and again at a later activation while the list is
// still empty: a silent modem is asked once and found nothing, the same modem answering later is
// found at the next activation, chosen and queried.
TEST_F(MessengerTest, InsideTheMainWindowEachActivationWithAnEmptyListSearches) {
    queue(QStringLiteral("9876543210"), QStringLiteral("a"));
    queue(QStringLiteral("9876543211"), QStringLiteral("b"));
    app_.gMessengerOpen = false;
    messaging_test::MainWindowWithSender main(app_, folders_.root(), QStringLiteral("frmOther"),
                                              [](AppState&, QWidget* parent) -> QWidget* {
                                                  auto* other = new QWidget(parent);
                                                  other->setAttribute(Qt::WA_DeleteOnClose);
                                                  return other;
                                              });
    settings::setText(QStringLiteral("COM3"), modemA_.portPath());

    HandOverToModemSender(app_);
    window_ = frmSMSMessenger::openInstance();
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(main.front(), window_.data());
    EXPECT_EQ(text("lblStatus"), QStringLiteral("2 Messages are waiting for dispatch in outbox"));
    ASSERT_EVENTUALLY_TRUE(identifications(modemA_) > 0, 10000);
    waitIdle();
    testing_support::WaitFor([] { return false; }, 3 * kWindowSecond);  // a second search would have begun
    waitIdle();
    EXPECT_EQ(identifications(modemA_), 1);
    auto* list = child<QComboBox>("lstModems");
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(child<QPushButton>("cmdSend")->isEnabled());

    // Another window in front, then the sender again.
    scriptWorkingModem(modemA_, "WAVECOM MODEM");
    main->showModeless(main->windowFor(QStringLiteral("frmOther")));
    main.settle();
    EXPECT_NE(main.front(), window_.data());
    main->showModeless(window_);
    ASSERT_EVENTUALLY_EQ(list->count(), 1, 10000);
    waitIdle();
    EXPECT_EQ(identifications(modemA_), 2);
    EXPECT_EQ(list->currentText(), QStringLiteral("COM3: WAVECOM MODEM"));
    EXPECT_EQ(text("lblSignal"), QStringLiteral("Signal Strength : 58%"));
    EXPECT_TRUE(child<QPushButton>("cmdSend")->isEnabled());

    // With a modem listed, activating the window asks nothing more.
    main->showModeless(main->windowFor(QStringLiteral("frmOther")));
    main->showModeless(window_);
    testing_support::WaitFor([] { return false; }, 2 * kWindowSecond);
    waitIdle();
    EXPECT_EQ(identifications(modemA_), 2);
}

// After sign-in the main window has long been the active window when a hand-over opens the sender
// in it: the sender's own showing inside its frame is the activation, and it searches once with no
// button pressed.
TEST_F(MessengerTest, HandedOverToAnActiveMainWindowItSearchesOnce) {
    queue(QStringLiteral("9876543210"), QStringLiteral("a"));
    app_.gMessengerOpen = false;
    messaging_test::MainWindowWithSender main(app_, folders_.root(), QStringLiteral("frmOther"),
                                              [](AppState&, QWidget* parent) -> QWidget* { return new QWidget(parent); });
    main->activateWindow();
    ASSERT_EVENTUALLY_TRUE(main->isActiveWindow(), 5000);
    main.settle();
    scriptWorkingModem(modemA_, "WAVECOM MODEM");
    settings::setText(QStringLiteral("COM3"), modemA_.portPath());

    HandOverToModemSender(app_);
    window_ = frmSMSMessenger::openInstance();
    ASSERT_NE(window_, nullptr);
    EXPECT_EQ(main.front(), window_.data());
    auto* list = child<QComboBox>("lstModems");
    ASSERT_EVENTUALLY_EQ(list->count(), 1, 10000);
    waitIdle();
    testing_support::WaitFor([] { return false; }, 3 * kWindowSecond);  // a second search would have begun
    waitIdle();
    EXPECT_EQ(identifications(modemA_), 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("COM3: WAVECOM MODEM"));
    EXPECT_TRUE(child<QPushButton>("cmdSend")->isEnabled());
    EXPECT_TRUE(main->isActiveWindow());
}

class SendRunTest : public MessengerTest {
protected:
    void SetUp() override {
        MessengerTest::SetUp();
        scriptWorkingModem(modemA_, "WAVECOM");
        settings::setText(QStringLiteral("COM3"), modemA_.portPath());
    }
    // Opens the window and finds the modem (which chooses it and enables Send).
    void openAndFind() {
        open();
        click("cmdSearchModem");
        waitIdle();
        ASSERT_EQ(child<QComboBox>("lstModems")->currentIndex(), 0);
    }
    void send() {
        click("cmdSend");
        waitIdle();
    }
};

TEST_F(SendRunTest, AllSentThenOneWithoutOk) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray number = "98765432" + QByteArray::number(10 + i);
        ids.push_back(queue(QString::fromLatin1(number), QStringLiteral("text %1").arg(i)));
        scriptSending(modemA_, number);
        scriptSent(modemA_, "text " + QByteArray::number(i));
    }
    openAndFind();
    send();
    for (qint64 id : ids) EXPECT_EQ(stat(id), QStringLiteral("1"));
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Total 3 messages are sent successfully"));
    EXPECT_EQ(child<QProgressBar>("prgSMS")->value(), 3);
    EXPECT_FALSE(child<QPushButton>("cmdSend")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("cmdPause")->isEnabled());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(SendRunTest, FailedTextsAreMarkedAndCountedOverTwoRuns) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray number = "98765432" + QByteArray::number(10 + i);
        ids.push_back(queue(QString::fromLatin1(number), QStringLiteral("text %1").arg(i)));
        scriptSending(modemA_, number);
    }
    scriptSent(modemA_, "text 1");
    modemA_.answer("text 2", {{0, "\r\n+CMS ERROR: 38\r\n"}});
    scriptSent(modemA_, "text 3");
    openAndFind();
    send();
    EXPECT_EQ(stat(ids[0]), QStringLiteral("1"));
    EXPECT_EQ(stat(ids[1]), QStringLiteral("3"));
    EXPECT_EQ(stat(ids[2]), QStringLiteral("1"));
    EXPECT_EQ(text("lblStatus"),
              QStringLiteral("Total Messages 3\n2 Message sent Successfully\n1 Message sending failed"));

    // New rows handed over to the open window; the counts go on adding up.
    const qint64 more = queue(QStringLiteral("9876543299"), QStringLiteral("text 4"));
    scriptSending(modemA_, "9876543299");
    scriptSent(modemA_, "text 4");
    window_->reloadOutbox();
    EXPECT_EQ(text("lblStatus"), QStringLiteral("1 Messages are waiting for dispatch in outbox"));
    EXPECT_TRUE(child<QPushButton>("cmdSend")->isEnabled());
    send();
    EXPECT_EQ(stat(more), QStringLiteral("1"));
    EXPECT_EQ(text("lblStatus"),
              QStringLiteral("Total Messages 1\n3 Message sent Successfully\n1 Message sending failed"));
}

TEST_F(SendRunTest, HeaderRefusedOrUnansweredEndsTheRun) {
    const qint64 first = queue(QStringLiteral("9876543211"), QStringLiteral("one"));
    const qint64 refused = queue(QStringLiteral("123"), QStringLiteral("two"));
    const qint64 last = queue(QStringLiteral("9876543213"), QStringLiteral("three"));
    scriptSending(modemA_, "9876543211");
    scriptSent(modemA_, "one");
    modemA_.answer("AT+CMGS=\"123\"", {{0, "\r\nERROR\r\n"}});
    scriptSending(modemA_, "9876543213");
    scriptSent(modemA_, "three");
    openAndFind();
    send();
    EXPECT_EQ(stat(first), QStringLiteral("1"));
    EXPECT_EQ(stat(refused), QStringLiteral("3"));
    EXPECT_EQ(stat(last), QStringLiteral("0"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Phone returned an error."));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);

    // A header that gets nothing but its echo keeps the row waiting for the next run.
    const qint64 silent = queue(QStringLiteral("555"), QStringLiteral("four"));
    window_->reloadOutbox();
    ASSERT_EQ(child<QComboBox>("lstModems")->currentIndex(), 0);
    emit child<QComboBox>("lstModems")->activated(0);  // chosen again: Send enabled
    waitIdle();
    send();
    EXPECT_EQ(stat(last), QStringLiteral("1"));
    EXPECT_EQ(stat(silent), QStringLiteral("0"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Unexpected response: \"AT+CMGS=\"555\"\r\""));
}

TEST_F(SendRunTest, NumbersAndTextsThatWouldBreakTheCommand) {
    const qint64 quoted = queue(QStringLiteral("98765\"; AT+CMGD=1"), QStringLiteral("x"));
    const qint64 linebreak = queue(QStringLiteral("9876543210\rATZ"), QStringLiteral("y"));
    const qint64 trimmed = queue(QStringLiteral("  9876543212  "), QStringLiteral("Fees\x1A due\x1B now"));
    scriptSending(modemA_, "9876543212");
    scriptSent(modemA_, "Fees due now");
    openAndFind();
    send();
    EXPECT_EQ(stat(quoted), QStringLiteral("3"));
    EXPECT_EQ(stat(linebreak), QStringLiteral("3"));
    EXPECT_EQ(stat(trimmed), QStringLiteral("1"));
    EXPECT_FALSE(modemGot(modemA_, "AT+CMGS=\"98765\""));
    EXPECT_FALSE(modemGot(modemA_, "ATZ"));
    EXPECT_TRUE(modemGot(modemA_, "Fees due now\x1A"));
    EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->toPlainText().contains(QStringLiteral("quotation mark or a control character")));
}

TEST_F(SendRunTest, PauseThenResumeAndQuitMidRun) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 3; ++i) {
        const QByteArray number = "98765432" + QByteArray::number(10 + i);
        ids.push_back(queue(QString::fromLatin1(number), QStringLiteral("text %1").arg(i)));
        scriptSending(modemA_, number);
        scriptSent(modemA_, "text " + QByteArray::number(i), i == 2 ? 5 * kWindowSecond / 2 : 0);
    }
    openAndFind();
    click("cmdSend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modemGot(modemA_, "text 2"); }, 20000));
    click("cmdPause");
    waitIdle();
    EXPECT_EQ(stat(ids[0]), QStringLiteral("1"));
    EXPECT_EQ(stat(ids[1]), QStringLiteral("1"));
    EXPECT_EQ(stat(ids[2]), QStringLiteral("0"));
    EXPECT_EQ(child<QPushButton>("cmdSend")->text(), QStringLiteral("Resume"));
    EXPECT_TRUE(child<QPushButton>("cmdSend")->isEnabled());
    send();
    EXPECT_EQ(stat(ids[2]), QStringLiteral("1"));

    // Quit during a message: the message is finished and marked, then the window closes.
    const qint64 a = queue(QStringLiteral("9876543221"), QStringLiteral("slow"));
    const qint64 b = queue(QStringLiteral("9876543222"), QStringLiteral("never"));
    scriptSending(modemA_, "9876543221");
    scriptSent(modemA_, "slow", 5 * kWindowSecond / 2);
    scriptSending(modemA_, "9876543222");
    scriptSent(modemA_, "never");
    window_->reloadOutbox();
    click("cmdSend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modemGot(modemA_, "slow"); }, 20000));
    click("cmdExit");
    EXPECT_TRUE(window_->isBusy()) << "the run stopped before its message was finished";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_.isNull(); }, 20000));
    EXPECT_EQ(stat(a), QStringLiteral("1"));
    EXPECT_EQ(stat(b), QStringLiteral("0"));
    EXPECT_FALSE(modemGot(modemA_, "AT+CMGS=\"9876543222\""));
    EXPECT_FALSE(app_.gMessengerOpen);
}

// The main window closed by close() (as a log-out closes it) while a message is with the modem:
// the message's status is stored, no further message begins, and only then the database closes.
class ClosingMidMessageTest : public SendRunTest, protected testing_support::MainWindowHost {
protected:
    void TearDown() override {
        SendRunTest::TearDown();
        endMainWindow();
    }
};

TEST_F(ClosingMidMessageTest, TheMessageInFlightIsMarkedAndNoOtherBegins) {
    std::vector<qint64> ids;
    for (int i = 1; i <= 2; ++i) {
        const QByteArray number = "98765432" + QByteArray::number(10 + i);
        ids.push_back(queue(QString::fromLatin1(number), QStringLiteral("text %1").arg(i)));
        scriptSending(modemA_, number);
        scriptSent(modemA_, "text " + QByteArray::number(i), i == 1 ? 2 * kWindowSecond : 0);
    }
    QStringList atQuit;
    beginMainWindow([&] {
        atQuit << (app_.gCn ? QStringLiteral("open") : QStringLiteral("closed"));
        auto cn = db::Database::open(folders_.dataFolder() + QStringLiteral("/pua"), testing_support::kTemplateKey);
        for (qint64 id : ids)
            atQuit << cn->scalar(QStringLiteral("SELECT Stat FROM SMSCenter WHERE ID=?"), {id}).toString();
    });
    mdiMain& main = openMainWindow(app_);
    openAndFind();
    click("cmdSend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modemGot(modemA_, "text 1"); }, 20000));
    main.close();
    EXPECT_NE(app_.gCn, nullptr);
    EXPECT_TRUE(atQuit.isEmpty());
    ASSERT_EVENTUALLY_TRUE(!atQuit.isEmpty(), 20000);
    EXPECT_EQ(atQuit, (QStringList{"closed", "1", "0"}));
    // The run ends without beginning the next message.
    ASSERT_EVENTUALLY_TRUE(idle(), 20000);
    EXPECT_FALSE(modemGot(modemA_, "AT+CMGS=\"9876543212\""));
}

// Quit, or the close box of the window's frame inside the main window, while the modem is still
// answering a message's header or its text: the message is finished and marked sent, the rest
// stays waiting, the window closes after it, and the next run sends the modem nothing more for it.
TEST_F(SendRunTest, QuitDuringAMessageFinishesItFirst) {
    struct Case {
        const char* name;
        bool duringTheHeader;  // else during the text's answer
        bool closeBox;         // the frame's close box inside the main window; else Quit
    };
    const Case cases[] = {{"Quit, header", true, false}, {"close box, text", false, true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM SMSCenter"));
        const QByteArray number = "98765400" + QByteArray::number(10 + ++n);
        const QByteArray header = "AT+CMGS=\"" + number + "\"";
        const QByteArray text = "text " + QByteArray::number(n);
        const qint64 current = queue(QString::fromLatin1(number), QString::fromLatin1(text));
        const qint64 next = queue(QStringLiteral("9876543299"), QStringLiteral("next"));
        // The prompt comes in the header answer's second step, the text's OK after some rounds.
        modemA_.answer(header, {{3 * kWindowSecond / 2, "\r\n> "}});
        scriptSent(modemA_, text, c.duringTheHeader ? 0 : 5 * kWindowSecond / 2);
        scriptSending(modemA_, "9876543299");
        scriptSent(modemA_, "next");
        std::optional<messaging_test::MainWindowWithSender> main;
        if (c.closeBox) {
            app_.gMessengerOpen = false;
            main.emplace(app_, folders_.root(), QStringLiteral("frmOther"),
                         [](AppState&, QWidget* parent) -> QWidget* { return new QWidget(parent); });
            settings::setText(QStringLiteral("COM3"), modemA_.portPath());
            HandOverToModemSender(app_);  // shown in a frame: it finds the modem and chooses it
            window_ = frmSMSMessenger::openInstance();
            ASSERT_NE(window_, nullptr);
            ASSERT_EVENTUALLY_TRUE(child<QPushButton>("cmdSend")->isEnabled(), 20000);
            waitIdle();
        } else {
            app_.gMessengerOpen = true;
            openAndFind();
        }
        const int nextHeaders = timesGot(modemA_, "AT+CMGS=\"9876543299\"");
        click("cmdSend");
        ASSERT_TRUE(testing_support::WaitFor([&] { return modemGot(modemA_, c.duringTheHeader ? header : text); }, 20000));
        if (c.closeBox)
            qobject_cast<QMdiSubWindow*>(window_->parentWidget())->close();
        else
            click("cmdExit");
        EXPECT_TRUE(window_->isBusy()) << "the run stopped before its message was finished";
        ASSERT_TRUE(testing_support::WaitFor([&] { return window_.isNull(); }, 20000));
        EXPECT_EQ(stat(current), QStringLiteral("1"));
        EXPECT_EQ(stat(next), QStringLiteral("0"));
        EXPECT_EQ(timesGot(modemA_, "AT+CMGS=\"9876543299\""), nextHeaders);
        EXPECT_FALSE(app_.gMessengerOpen);
        if (main) {
            main->settle();
            EXPECT_TRUE((*main)->mdiArea()->subWindowList().isEmpty()) << "the frame stays";
            main.reset();
        }

        openAndFind();
        send();
        EXPECT_EQ(stat(next), QStringLiteral("1"));
        EXPECT_EQ(timesGot(modemA_, header), 1);
        EXPECT_EQ(timesGot(modemA_, text), 1);
        delete window_.data();
    }
}

// An answer without end: one line without CR LF at full speed, far past the length bound. (The
// modem stops after 16 KB: what nobody reads any more must fit into the pseudo-terminal.)
ScriptedModem::Answer endlessAnswer() {
    ScriptedModem::Answer answer;
    for (int i = 0; i < 16; ++i) answer.push_back({10, QByteArray(1024, 'x')});
    return answer;
}

// An endless answer to the header keeps the row waiting (whether a prompt came cannot be told, so
// no text went out); an endless answer to the text fails the row, which the next run leaves alone.
// Either ends the run.
TEST_F(SendRunTest, AnEndlessAnswerEndsTheRun) {
    scriptWorkingModem(modemB_, "WAVECOM");
    struct Case {
        const char* name;
        ScriptedModem* modem;
        bool toTheText;  // the header gets its prompt, the text the endless answer
    };
    const Case cases[] = {{"answer to the header", &modemA_, false}, {"answer to the text", &modemB_, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::setText(QStringLiteral("COM3"), c.modem->portPath());
        db().exec(QStringLiteral("DELETE FROM SMSCenter"));
        const qint64 first = queue(QStringLiteral("9876543211"), QStringLiteral("one"));
        const qint64 second = queue(QStringLiteral("9876543212"), QStringLiteral("two"));
        if (c.toTheText) {
            scriptSending(*c.modem, "9876543211");
            c.modem->answer("one", endlessAnswer());
        } else {
            c.modem->answer("AT+CMGS=\"9876543211\"", endlessAnswer());
        }
        scriptSending(*c.modem, "9876543212");
        scriptSent(*c.modem, "two");
        prompts_.clear();
        if (window_) delete window_.data();
        openAndFind();
        QElapsedTimer clock;
        clock.start();
        click("cmdSend");
        ASSERT_TRUE(QTest::qWaitFor([&] { return idle(); }, (modem::kAnswerStepBound + 8) * kWindowSecond));
        EXPECT_LT(clock.elapsed(), 4000);
        EXPECT_EQ(stat(first), c.toTheText ? QStringLiteral("3") : QStringLiteral("0"));
        EXPECT_EQ(stat(second), QStringLiteral("0"));
        EXPECT_FALSE(modemGot(*c.modem, "AT+CMGS=\"9876543212\""));
        if (c.toTheText) {
            EXPECT_TRUE(child<QPlainTextEdit>("txtLog")->toPlainText().contains(QStringLiteral("The answer from the phone does not end")));
        } else {
            ASSERT_FALSE(prompts_.shown().isEmpty());
            EXPECT_EQ(prompts_.last().text, QStringLiteral("The answer from the phone does not end"));
        }

        // The next run, with the modem well again: a failed row is not sent again, a waiting one is.
        scriptSending(*c.modem, "9876543211");
        scriptSent(*c.modem, "one");
        emit child<QComboBox>("lstModems")->activated(0);  // chosen again: Send enabled
        waitIdle();
        send();
        EXPECT_EQ(timesGot(*c.modem, "AT+CMGS=\"9876543211\""), c.toTheText ? 1 : 2);
        EXPECT_EQ(stat(first), c.toTheText ? QStringLiteral("3") : QStringLiteral("1"));
        EXPECT_EQ(stat(second), QStringLiteral("1"));
    }
}

// Quit and the close box while the text's answer does not end, or never comes: the window waits
// for the answer's bound, marks the message failed and closes. The bounds: the steps of an answer
// that keeps coming, or the five rounds of a modem that says nothing.
TEST_F(SendRunTest, QuitAndTheCloseBoxWaitForTheAnswersBound) {
    scriptWorkingModem(modemB_, "WAVECOM");
    ScriptedModem::Answer slow;
    for (int i = 0; i < 120; ++i) slow.push_back({kWindowSecond / 4, "0123456789ABCDEF"});
    struct Case {
        const char* name;
        ScriptedModem* modem;
        bool silent;  // else the slow answer that never ends
        bool closeBox;
        int boundSeconds;
    };
    const Case cases[] = {
        {"Quit, silent modem", &modemB_, true, false, 5 * 3 + 2},
        {"Quit, endless answer", &modemA_, false, false, modem::kAnswerStepBound + 2},
        {"close box, endless answer", &modemB_, false, true, modem::kAnswerStepBound + 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings::setText(QStringLiteral("COM3"), c.modem->portPath());
        const QByteArray text = "slow " + QByteArray::number(++n);
        const qint64 id = queue(QStringLiteral("9876543231"), QString::fromLatin1(text));
        const qint64 rest = queue(QStringLiteral("9876543232"), QStringLiteral("rest"));
        scriptSending(*c.modem, "9876543231");
        if (!c.silent) c.modem->answer(text, slow);
        app_.gMessengerOpen = true;
        openAndFind();
        c.modem->setEcho(!c.silent);  // silent: the prompt alone, then nothing at all
        click("cmdSend");
        ASSERT_TRUE(testing_support::WaitFor([&] { return modemGot(*c.modem, text); }, 20000));
        QElapsedTimer clock;
        clock.start();
        if (c.closeBox)
            window_->close();
        else
            click("cmdExit");
        EXPECT_TRUE(window_->isBusy()) << "the run stopped before its message was finished";
        ASSERT_TRUE(testing_support::WaitFor([&] { return window_.isNull(); }, 20000));
        EXPECT_LT(clock.elapsed(), c.boundSeconds * kWindowSecond);
        std::printf("[          ] %s: closed %lld ms after the stop (a second of %d ms)\n", c.name,
                    static_cast<long long>(clock.elapsed()), kWindowSecond);
        EXPECT_EQ(stat(id), QStringLiteral("3"));
        EXPECT_EQ(stat(rest), QStringLiteral("0"));
        EXPECT_FALSE(modemGot(*c.modem, "AT+CMGS=\"9876543232\""));
        EXPECT_FALSE(app_.gMessengerOpen);
        c.modem->setEcho(true);
        db().exec(QStringLiteral("DELETE FROM SMSCenter"));
    }
}

TEST_F(MessengerTest, ADeviceThatKeepsTalkingDoesNotHoldTheSearch) {
    // A device on COM5 that writes a line every 0.3 s (as a GPS receiver does) for a minute, and a
    // modem on COM7.
    ScriptedModem::Answer lines;
    for (int i = 0; i < 200; ++i) lines.push_back({3 * kWindowSecond / 10, "$GPGLL,1\r\n"});
    modemA_.answer("AT", lines);
    scriptWorkingModem(modemB_, "HUAWEI");
    settings::setText(QStringLiteral("COM5"), modemA_.portPath());
    settings::setText(QStringLiteral("COM7"), modemB_.portPath());
    open();
    QElapsedTimer clock;
    clock.start();
    click("cmdSearchModem");
    // The search is over when its button is back (the modem's status is read after it).
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<QPushButton>("cmdSearchModem")->isEnabled(); }, 20000));
    EXPECT_LT(clock.elapsed(), (modem::kAnswerStepBound + 8) * kWindowSecond) << "the device talks for a minute";
    waitIdle();
    const auto* list = child<QComboBox>("lstModems");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("COM7: HUAWEI"));
}

TEST_F(SendRunTest, RefreshDuringARunStartsAFreshRunAfterIt) {
    const qint64 first = queue(QStringLiteral("9876543211"), QStringLiteral("first"));
    const qint64 second = queue(QStringLiteral("9876543212"), QStringLiteral("second"));
    scriptSending(modemA_, "9876543211");
    scriptSent(modemA_, "first", 5 * kWindowSecond / 2);
    scriptSending(modemA_, "9876543212");
    scriptSent(modemA_, "second");
    scriptSending(modemA_, "9876543213");
    scriptSent(modemA_, "late");
    openAndFind();
    click("cmdSend");
    ASSERT_TRUE(QTest::qWaitFor([&] { return modemGot(modemA_, "first"); }, 20000));
    const qint64 late = queue(QStringLiteral("9876543213"), QStringLiteral("late"));
    HandOverToModemSender(app_);  // gMessengerOpen: RefreshOutBox(5)
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Waiting for pause.."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stat(late) == QLatin1String("1"); }, 30000));
    waitIdle();
    EXPECT_EQ(stat(first), QStringLiteral("1"));
    EXPECT_EQ(stat(second), QStringLiteral("1"));
    // One header per row: the first run stopped before the second row, the new run sent it once.
    EXPECT_EQ(timesGot(modemA_, "AT+CMGS="), 3);
    EXPECT_EQ(text("lblStatus"), QStringLiteral("Total 2 messages are sent successfully"));
}

}  // namespace
