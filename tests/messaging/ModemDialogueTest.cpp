/*
 * Drives a serial-port dialogue against a scripted modem on a pseudo-terminal: the fixture points
 * COM3 at that terminal and COM4 at a missing device, and collects the dialogue's log lines and
 * failure messages in lists. The dialogue reports through callbacks from the event loop, so each
 * test sends a command, starts an asynchronous read or wait, and spins the loop until the callback
 * sets a flag. The dialogue's second is 250 ms here, so a scripted delay of kModemSecond / 2 is
 * half a second to it.
 */
#include "messaging/ModemDialogue.h"

#include "messaging/AtAnswers.h"
#include "platform/runtime/UserStore.h"
#include "QtPrinters.h"
#include "ScriptedModem.h"
#include "TempFolders.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedModem;

// The dialogue's second in these tests; the modem's delays are whole or half multiples of it.
constexpr int kModemSecond = 250;

class ModemDialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The modem runs through socat; without it no test here can reach a port.
        ASSERT_TRUE(modem_.started()) << "socat did not start";
        settings::setText(QStringLiteral("COM3"), modem_.portPath());
        settings::setText(QStringLiteral("COM4"), folders_.root() + QStringLiteral("/no-such-device"));
        dialogue_.setLog([this](const QString& line) { log_ << line; });
        dialogue_.setShowFailure([this](const QString& text) { boxes_ << text; });
    }
    // Runs the event loop until done() is true (or a long time has passed).
    template <typename F>
    void waitFor(F done) {
        EXPECT_TRUE(QTest::qWaitFor(done, 20000));
    }
    // Turns the callback-based ReadAvailable into a call that returns the text, running the event
    // loop until the callback has fired.
    QString read() {
        bool done = false;
        QString answer;
        dialogue_.ReadAvailable([&](const QString& text) {
            answer = text;
            done = true;
        });
        waitFor([&] { return done; });
        return answer;
    }

    // Members are built in declaration order and the modem needs the folder's root, so folders_
    // must stay above modem_.
    testing_support::TempFolders folders_{false};
    ScriptedModem modem_{folders_.root()};
    modem::Dialogue dialogue_{std::make_unique<modem::SerialPort>(), kModemSecond};
    QStringList log_;
    QStringList boxes_;
};

TEST_F(ModemDialogueTest, PortsOpenOnlyWhenTheDeviceDoes) {
    EXPECT_TRUE(modem::COMAvailable(3));
    EXPECT_FALSE(modem::COMAvailable(4));
    EXPECT_FALSE(dialogue_.OpenPort(4));
    EXPECT_TRUE(dialogue_.OpenPort(3));
    // A second OpenPort on a port already open fails rather than reopening it.
    EXPECT_FALSE(dialogue_.OpenPort(3));  // already open
    dialogue_.closePort();
    EXPECT_FALSE(dialogue_.isOpen());
    // The defaults where Linux puts modems and serial ports.
    EXPECT_EQ(modem::DevicePath(1), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(modem::DevicePath(8), QStringLiteral("/dev/ttyACM3"));
    EXPECT_EQ(modem::DevicePath(9), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(modem::DevicePath(16), QStringLiteral("/dev/ttyS7"));
}

TEST_F(ModemDialogueTest, CommandsGoOutAsLatin1AndEveryExchangeIsLogged) {
    modem_.answerOk("AT+CSQ", "+CSQ: 18,99");
    ASSERT_TRUE(dialogue_.OpenPort(3));
    dialogue_.SendCommand(QString::fromUtf8("AT+CSQ") + at::kCrLf);
    const QString answer = read();
    EXPECT_EQ(answer, QStringLiteral("AT+CSQ\r\n\r\n+CSQ: 18,99\r\n\r\nOK\r\n"));
    // A pseudo-terminal has no modem lines: DTR is refused, logged, and the port works on.
    EXPECT_EQ(log_.filter(QStringLiteral("DTR not set")).size(), 1) << ::testing::PrintToString(log_);
    // Sent text is logged behind "<< " and each received answer whole behind ">> ", one entry
    // each.
    const QStringList exchange = log_.filter(QRegularExpression(QStringLiteral("^(<<|>>) ")));
    EXPECT_EQ(exchange, (QStringList{QStringLiteral("<< AT+CSQ\r\n"), QStringLiteral(">> ") + answer}));

    // The bytes of this second command are checked as the modem received them: é as 0xE9, the
    // Kannada letter as '?', and Ctrl-Z as byte 0x1A.
    dialogue_.SendCommand(QString::fromUtf8("Ré ಕ") + QChar(at::kCtrlZ));
    read();
    ASSERT_EQ(modem_.received().size(), 2);
    EXPECT_EQ(modem_.received().at(1), QByteArray("R\xE9 ?\x1A"));
}

TEST_F(ModemDialogueTest, AnAnswerOverSeveralStepsAndATalkativeModem) {
    // Pieces half a second apart: every step brings something, so the reading goes on.
    ScriptedModem::Answer pieces;
    // Eight one-byte pieces 125 ms apart, half a dialogue second, so no step of the read finds the
    // line silent and all arrive in one answer behind the echo.
    for (int i = 0; i < 8; ++i) pieces.push_back({kModemSecond / 2, QByteArray::number(i)});
    modem_.answer("AT+TALK", pieces);
    ASSERT_TRUE(dialogue_.OpenPort(3));
    dialogue_.SendCommand(QStringLiteral("AT+TALK\r"));
    EXPECT_EQ(read(), QStringLiteral("AT+TALK\r01234567"));

    // A silence of one and a half seconds ends the reading; the rest comes with the next one.
    modem_.answer("AT+GAP", {{0, "\r\nfirst"}, {kModemSecond * 3 / 2 + kModemSecond, "\r\nsecond\r\n"}});
    dialogue_.SendCommand(QStringLiteral("AT+GAP\r"));
    EXPECT_EQ(read(), QStringLiteral("AT+GAP\r\r\nfirst"));
    EXPECT_EQ(read(), QStringLiteral("\r\nsecond\r\n"));
}

TEST_F(ModemDialogueTest, WaitResponseRoundsAndPauses) {
    ASSERT_TRUE(dialogue_.OpenPort(3));
    struct Case {
        const char* name;
        ScriptedModem::Answer answer;
        bool echo;
        bool ok;
        int waits;
    };
    const std::vector<Case> cases = {
        {"OK at once", {{0, "\r\nOK\r\n"}}, true, true, 0},
        // The echo is read in the first round; the answer arrives in the middle of the pause
        // after the second, empty one.
        {"OK after a pause", {{kModemSecond * 4, "\r\n+CMGS: 12\r\n\r\nOK\r\n"}}, true, true, 1},
        {"refused", {{0, "\r\n+CMS ERROR: 500\r\n"}}, true, false, 0},
        {"silent", {}, false, false, 5},
    };
    // n gives each case its own message text, so each script answers only its own case.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = "message " + QByteArray::number(++n);
        modem_.answer(text, c.answer);
        modem_.setEcho(c.echo);
        log_.clear();
        dialogue_.SendCommand(QString::fromLatin1(text) + QChar(at::kCtrlZ));
        // ok starts opposite to the expected value, so a callback that never sets it cannot pass.
        bool done = false, ok = !c.ok;
        QString answer;
        QElapsedTimer clock;
        clock.start();
        dialogue_.WaitResponse([&](bool good, const QString& text) {
            ok = good;
            answer = text;
            done = true;
        });
        waitFor([&] { return done; });
        EXPECT_EQ(ok, c.ok) << answer.toStdString();
        EXPECT_EQ(log_.count(QStringLiteral("Nothing new received, waiting 2s...")), c.waits);
        if (c.waits == 5) {
            EXPECT_EQ(answer, QString());
            // Five pauses take at least 5 × 3 × 250 = 3750 ms, three dialogue seconds for each
            // round with its pause.
            EXPECT_GE(clock.elapsed(), 5 * 3 * kModemSecond);
        }
    }
}

TEST_F(ModemDialogueTest, IdentifyModemAndItsFailures) {
    struct Case {
        const char* name;
        QByteArray cgmiAnswer;
        bool answersAt;
        QString result;
        QStringList boxes;
    };
    const std::vector<Case> cases = {
        {"a modem", "\r\n+CGMI: WAVECOM MODEM\r\n\r\nOK\r\n", true, QStringLiteral("WAVECOM MODEM"), {}},
        {"no manufacturer line", "\r\nOK\r\n", true, QStringLiteral("?"),
         {QStringLiteral("Error: 9 - Subscript out of range")}},
        {"manufacturer refused", "\r\nERROR\r\n", true, QStringLiteral("?"), {}},
        {"nothing there", "", false, QStringLiteral("?"), {}},
    };
    ASSERT_TRUE(dialogue_.OpenPort(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Echo off and AT forgotten leave the modem silent; echo goes back on after each case so
        // the next starts from a modem that answers.
        modem_.setEcho(c.answersAt);
        if (c.answersAt)
            modem_.answerOk("AT");
        else
            modem_.forget("AT");
        modem_.answer("AT+CGMI", {{0, c.cgmiAnswer}});
        boxes_.clear();
        log_.clear();
        bool done = false;
        QString result;
        dialogue_.IdentifyModem([&](const QString& id) {
            result = id;
            done = true;
        });
        waitFor([&] { return done; });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(boxes_, c.boxes);
        if (!c.answersAt) {
            EXPECT_TRUE(log_.contains(QStringLiteral("No answer from phone")));
        }
        modem_.setEcho(true);
    }
}

TEST_F(ModemDialogueTest, PromptAndReportedFailures) {
    modem_.answer("AT+CMGS=\"9876543210\"", {{0, "\r\n> "}});
    modem_.answer("AT+CMGS=\"1\"", {{0, "\r\nERROR\r\n"}});
    ASSERT_TRUE(dialogue_.OpenPort(3));
    dialogue_.SendCommand(QStringLiteral("AT+CMGS=\"1\"\r"));
    // The ERROR answer fails the prompt check with one message box; the unscripted command gets
    // only its echo, which ExpectOK logs as unexpected without a box.
    EXPECT_FALSE(dialogue_.ExpectPrompt(read(), at::kSendPrompt, true));
    dialogue_.SendCommand(QStringLiteral("AT+CMGS=\"2\"\r"));
    EXPECT_FALSE(dialogue_.ExpectOK(read(), false));
    dialogue_.SendCommand(QStringLiteral("AT+CMGS=\"9876543210\"\r"));
    EXPECT_TRUE(dialogue_.ExpectPrompt(read(), at::kSendPrompt, true));
    EXPECT_EQ(boxes_, (QStringList{QStringLiteral("Phone returned an error.")}));
    EXPECT_TRUE(log_.contains(QStringLiteral("Unexpected response: \"AT+CMGS=\"2\"\r\"")));
}

TEST_F(ModemDialogueTest, StoppedStepsNeverResume) {
    modem_.answerOk("AT");
    ASSERT_TRUE(dialogue_.OpenPort(3));
    dialogue_.SendCommand(QStringLiteral("AT\r\n"));
    bool called = false;
    dialogue_.ReadAvailable([&](const QString&) { called = true; });
    // stop() drops the pending read: its callback must not fire even after five dialogue seconds,
    // though the modem does answer.
    dialogue_.stop();
    QTest::qWait(5 * kModemSecond);
    EXPECT_FALSE(called);
}

TEST_F(ModemDialogueTest, AnswersWithoutEndFailWithinTheirBounds) {
    // A modem that answers with one line that never ends: at full speed (past the length bound
    // within a step), or slowly but without a pause (past the step bound). Each script runs far
    // longer than the bounds allow.
    ScriptedModem::Answer fast, slow;
    // The fast script sends 400 KiB in 1 KiB pieces 10 ms apart, so the length bound is passed
    // within 750 ms; the slow one sends 16 bytes every 62 ms, about 1920 bytes over 7.4 s, never
    // silent long enough to end a step.
    for (int i = 0; i < 400; ++i) fast.push_back({10, QByteArray(1024, 'x')});
    for (int i = 0; i < 120; ++i) slow.push_back({kModemSecond / 4, "0123456789ABCDEF"});
    struct Case {
        const char* name;
        ScriptedModem::Answer answer;
        qint64 withinMs;
    };
    const Case cases[] = {
        {"at full speed", fast, 3 * kModemSecond},
        {"slowly", slow, (modem::kAnswerStepBound + 2) * kModemSecond},
    };
    ASSERT_TRUE(dialogue_.OpenPort(3));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray command = "AT+CMGS=\"98450000" + QByteArray::number(++n) + "\"";
        modem_.answer(command, c.answer);
        log_.clear();
        QElapsedTimer clock;
        clock.start();
        dialogue_.SendCommand(QString::fromLatin1(command) + at::kCr);
        const QString answer = read();
        EXPECT_LT(clock.elapsed(), c.withinMs);
        EXPECT_TRUE(answer.isEmpty()) << answer.size() << " characters";
        // An endless answer reads as empty and leaves answerEndless set, and the prompt check, the
        // box and the log all report it.
        EXPECT_TRUE(dialogue_.answerEndless());
        EXPECT_FALSE(dialogue_.ExpectPrompt(answer, at::kSendPrompt, true));
        EXPECT_EQ(boxes_.last(), QStringLiteral("The answer from the phone does not end"));
        EXPECT_TRUE(log_.contains(QStringLiteral("The answer from the phone does not end")));
        // Once the modem has stopped talking, the next answer starts afresh.
        ASSERT_TRUE(QTest::qWaitFor([&] { return read().isEmpty() && !dialogue_.answerEndless(); }, 60000));
        modem_.answerOk("AT");
        dialogue_.SendCommand(QStringLiteral("AT\r\n"));
        EXPECT_TRUE(dialogue_.ExpectOK(read(), false));
        EXPECT_FALSE(dialogue_.answerEndless());
    }

    // An answer to a message text that never ends ends WaitResponse at once, as a failure.
    modem_.answer("endless text", ScriptedModem::Answer(fast.begin(), fast.begin() + 16));
    dialogue_.SendCommand(QStringLiteral("endless text") + QChar(at::kCtrlZ));
    bool done = false, ok = true;
    QElapsedTimer clock;
    clock.start();
    dialogue_.WaitResponse([&](bool good, const QString&) {
        ok = good;
        done = true;
    });
    waitFor([&] { return done; });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(dialogue_.answerEndless());
    EXPECT_LT(clock.elapsed(), 3 * kModemSecond);
}

}  // namespace
