#include "messaging/SmsGateway.h"

#include "MessagingFixture.h"

#include "LocalHttpServer.h"
#include "common/SmsSettingNames.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"

#include <QElapsedTimer>
#include <QTimer>

#include <mutex>

namespace {

using messaging_test::MessagingTest;
using testing_support::LocalHttpServer;

class LoadSmsSettingsTest : public MessagingTest {
protected:
    // Deleting first leaves exactly one row for the key, with the new value.
    void setRow(const char* key, const QString& value) {
        db().exec(QStringLiteral("DELETE FROM misc WHERE keyitem=?"), {QString::fromLatin1(key)});
        db().exec(QStringLiteral("INSERT INTO misc (keyitem, descr) VALUES (?,?)"), {QString::fromLatin1(key), value});
    }
    void removeRow(const char* key) {
        db().exec(QStringLiteral("DELETE FROM misc WHERE keyitem=?"), {QString::fromLatin1(key)});
    }
};

// Only the ends of each value are trimmed: the footer's inner CR LF and the password's inner space
// stay. The gateway row is read as a float, so " 2" becomes 2.0.
TEST_F(LoadSmsSettingsTest, RowsTrimmedIntoTheSharedValues) {
    setRow(smsnames::GatewayRow, QStringLiteral(" 2"));
    setRow(smsnames::UserRow, QStringLiteral("  college01 "));
    setRow(smsnames::PasswordRow, QStringLiteral(" s3cret: x "));
    setRow(smsnames::FooterRow, QStringLiteral("  GPU College\r\nMo:9876543210  "));
    LoadSMSSettings(app_);
    EXPECT_EQ(app_.gSMSGateway, 2.0f);
    EXPECT_EQ(app_.gSMSUser, QStringLiteral("college01"));
    EXPECT_EQ(app_.gSMSPassword, QStringLiteral("s3cret: x"));
    EXPECT_EQ(app_.gSMSFooter, QStringLiteral("GPU College\r\nMo:9876543210"));

    // A gateway text that is no number reads as its leading number, or 0.
    const std::pair<QString, float> gateways[] = {{QStringLiteral("abc"), 0.0f}, {QStringLiteral("1.5x"), 1.5f}, {QString(), 0.0f}};
    for (const auto& [text, value] : gateways) {
        setRow(smsnames::GatewayRow, text);
        LoadSMSSettings(app_);
        EXPECT_EQ(app_.gSMSGateway, value) << text.toStdString();
    }
}

// Only the password row exists, so only the password changes. The final count of 1 shows that
// LoadSMSSettings adds none of the missing rows.
TEST_F(LoadSmsSettingsTest, MissingRowsKeepEarlierValuesAndAreNotAdded) {
    app_.gSMSGateway = 3;
    app_.gSMSUser = QStringLiteral("earlier user");
    app_.gSMSPassword = QStringLiteral("earlier password");
    app_.gSMSFooter = QStringLiteral("earlier footer");
    for (const char* key : {smsnames::GatewayRow, smsnames::UserRow, smsnames::PasswordRow, smsnames::FooterRow}) removeRow(key);
    setRow(smsnames::PasswordRow, QStringLiteral("new"));
    LoadSMSSettings(app_);
    EXPECT_EQ(app_.gSMSGateway, 3.0f);
    EXPECT_EQ(app_.gSMSUser, QStringLiteral("earlier user"));
    EXPECT_EQ(app_.gSMSPassword, QStringLiteral("new"));
    EXPECT_EQ(app_.gSMSFooter, QStringLiteral("earlier footer"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM misc WHERE keyitem IN (?,?,?,?)"),
                          {QString::fromLatin1(smsnames::GatewayRow), QString::fromLatin1(smsnames::UserRow),
                           QString::fromLatin1(smsnames::PasswordRow), QString::fromLatin1(smsnames::FooterRow)})
                  .toInt(),
              1);
}

// Every Qt message while the gateway client works, to see that the password is never logged.
std::mutex gLoggedMutex;
QStringList gLogged;
// Qt may call a message handler from any thread, so the list is only changed under the mutex.
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard lock(gLoggedMutex);
    gLogged << message;
}

class SendSmsNowTest : public MessagingTest {
protected:
    void SetUp() override {
        MessagingTest::SetUp();
        // The user and the password hold ':', '&', '=', '#', '+', a space and a non-ASCII letter,
        // so any of them sent unencoded would break the query that the tests take apart.
        app_.gSMSUser = QStringLiteral("gpu:col&lege");
        app_.gSMSPassword = QString::fromUtf8("pa:ss&w=rd #1+ é");
        settings::setText(QString::fromLatin1(smsnames::GatewaySettingName),
                          QStringLiteral("http://127.0.0.1:%1").arg(server_.port()));
        // A one-second time-out keeps the failing cases short and sets the scale of the deadline
        // in the dripping-gateway test.
        options_.timeoutSeconds = 1;
        gLogged.clear();
        // The earlier handler is kept so that TearDown can put it back before checking the
        // collected lines.
        previousHandler_ = qInstallMessageHandler(collectMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler_);
        for (const QString& line : gLogged) {
            EXPECT_FALSE(line.contains(QStringLiteral("pa:ss"))) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral("pa%3Ass"))) << line.toStdString();
        }
    }
    // The reply is copied so anyQuery can be set without changing the caller's value.
    void answer(const LocalHttpServer::Reply& reply) {
        LocalHttpServer::Reply r = reply;
        r.anyQuery = true;
        server_.setReply(QString::fromLatin1(kSmsGatewayPath), r);
    }
    // Only the reply's text is returned; tests that need the status call SendSMSNow themselves.
    QString send(const QString& number = QStringLiteral("9876543210"), const QString& text = QStringLiteral("Absent")) {
        return SendSMSNow(app_, number, text, options_).text;
    }

    LocalHttpServer server_;
    net::Options options_;
    QtMessageHandler previousHandler_ = nullptr;
};

// The number keeps its leading space and its comma on the way: the decoded value equals it
// exactly.
TEST_F(SendSmsNowTest, EveryValueArrivesIntactInItsPlace) {
    answer({.body = "Message Accepted"});
    const QString number = QStringLiteral(" 98765 43210,+91");
    const QString text = QString::fromUtf8("Dear Parent,\r\nRamu is absent & late #2 = 50% + \"more\" ಕನ್ನಡ é\r\nGPU College");
    EXPECT_EQ(send(number, text), QStringLiteral("Message Accepted"));

    ASSERT_EQ(server_.requests().size(), 1);
    const QString target = server_.requests().first();
    const QString prefix = QStringLiteral("/mvaayooapi/MessageCompose?");
    ASSERT_TRUE(target.startsWith(prefix)) << target.toStdString();
    // Nothing but unreserved characters, %XX, and the query's own separators is sent raw.
    for (const QChar c : target.mid(prefix.size()))
        EXPECT_TRUE(c.isLetterOrNumber() || QStringLiteral("-._~%&=:").contains(c)) << target.toStdString();
    // Splitting the request line on spaces gives the method, the target and the version. Three
    // pieces prove that no raw space went into the target.
    const QList<QByteArray> line = server_.requestLines().first().split(' ');
    EXPECT_EQ(line.size(), 3);

    const QStringList pairs = target.mid(prefix.size()).split(u'&');
    QStringList keys;
    QStringList values;
    for (const QString& pair : pairs) {
        // section(u'=', 1) keeps everything after the first '=', so a value is compared whole.
        keys << pair.section(u'=', 0, 0);
        values << pair.section(u'=', 1);
    }
    EXPECT_EQ(keys, (QStringList{"user", "senderID", "receipientno", "msgtxt", "state"}));
    ASSERT_EQ(values.size(), 5);
    // Percent-decoding followed by UTF-8 undoes the encoding, so the Kannada text and 'é' must
    // come back equal.
    auto decoded = [](const QString& v) { return QString::fromUtf8(QByteArray::fromPercentEncoding(v.toLatin1())); };
    // The user id and the password each encoded on their own, the colon between them as it is.
    const QStringList account = values[0].split(u':');
    ASSERT_EQ(account.size(), 2) << values[0].toStdString();
    EXPECT_EQ(decoded(account[0]), app_.gSMSUser);
    EXPECT_EQ(decoded(account[1]), app_.gSMSPassword);
    // The sender ID and the state are fixed values, not taken from AppState.
    EXPECT_EQ(values[1], QStringLiteral("TEST%20SMS"));
    EXPECT_EQ(decoded(values[2]), number);
    EXPECT_EQ(decoded(values[3]), text);
    EXPECT_EQ(values[4], QStringLiteral("4"));
}

// A body is read as UTF-8 unless the Content-Type names a charset, quoted or not. A 404 becomes
// "404 Error", while a 500 keeps its page as the text. A hang-up, a stall or a body shorter than
// its Content-Length each give "ERROR".
TEST_F(SendSmsNowTest, ServerAnswersAndFailuresBecomeTheReplyText) {
    struct Case {
        const char* name;
        LocalHttpServer::Reply reply;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"accepted, UTF-8 by default", {.body = "Accepted ಕನ್ನಡ"}, QString::fromUtf8("Accepted ಕನ್ನಡ")},
        {"charset named by the answer", {.body = "Re\xE7u", .contentType = "text/plain; charset=\"ISO-8859-1\""},
         QString::fromUtf8("Reçu")},
        {"not found", {.status = 404, .body = "no such page"}, QStringLiteral("404 Error")},
        {"server error with its page", {.status = 500, .body = "Invalid user"}, QStringLiteral("Invalid user")},
        {"closed without an answer", {.hangUp = true}, QStringLiteral("ERROR")},
        {"never answers", {.body = "late", .stall = true}, QStringLiteral("ERROR")},
        {"cut off", {.body = "half", .announcedLength = 100}, QStringLiteral("ERROR")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer(c.reply);
        EXPECT_EQ(send(), c.expected);
    }
    // One recorded request per case shows that every case reached the server exactly once, with no
    // retry.
    EXPECT_EQ(server_.requests().size(), static_cast<qsizetype>(cases.size()));
}

TEST_F(SendSmsNowTest, NoGatewayAddressOrNoServer) {
    settings::setText(QString::fromLatin1(smsnames::GatewaySettingName), QStringLiteral("http://127.0.0.1:1"));
    EXPECT_EQ(send(), QStringLiteral("ERROR"));
    settings::setText(QString::fromLatin1(smsnames::GatewaySettingName), QStringLiteral("file:///etc"));
    EXPECT_EQ(send(), QStringLiteral("ERROR"));
    settings::setText(QString::fromLatin1(smsnames::GatewaySettingName), QStringLiteral("  "));
    EXPECT_EQ(send(), QStringLiteral("ERROR"));
    EXPECT_TRUE(server_.requests().isEmpty());

    // A trailing slash on the address does not double the path's.
    answer({.body = "ok"});
    settings::setText(QString::fromLatin1(smsnames::GatewaySettingName), server_.baseUrl());
    EXPECT_EQ(send(), QStringLiteral("ok"));
    ASSERT_EQ(server_.requests().size(), 1);
    // The base URL ends in a slash, yet the target begins with a single slash before the path.
    EXPECT_TRUE(server_.requests().first().startsWith(QStringLiteral("/mvaayooapi/MessageCompose?user=")));
}

// The body drips in at about 1 KB per half second, so at that rate 60 KB would take 30 s. The
// elapsed time must lie between the deadline, kSmallAnswerDeadlineFactor times the one-second
// time-out, less 200 ms, and that deadline plus 2 s. This shows that the whole answer is bounded,
// not only each pause.
TEST_F(SendSmsNowTest, ADrippingGatewayEndsInErrorWithinTheDeadline) {
    // It announces a megabyte and sends a KB every half second: never too slow for the time-out,
    // half a minute in all.
    answer({.body = QByteArray(60 * 1024, 'x'), .announcedLength = 1000000, .pauseMs = 500});
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(send(), QStringLiteral("ERROR"));
    EXPECT_LT(clock.elapsed(), (net::kSmallAnswerDeadlineFactor * options_.timeoutSeconds + 2) * 1000);
    EXPECT_GE(clock.elapsed(), net::kSmallAnswerDeadlineFactor * options_.timeoutSeconds * 1000 - 200);
    // The status beside the text: the answer's, though its body never came whole.
    answer({.status = 500, .body = "Internal error page"});
    // The reply carries the HTTP status alongside the text, so a caller can tell a server's error
    // page from an accepted message.
    const GatewayReply reply = SendSMSNow(app_, QStringLiteral("9876543210"), QStringLiteral("Absent"), options_);
    EXPECT_EQ(reply.text, QStringLiteral("Internal error page"));
    EXPECT_EQ(reply.status, 500);
    EXPECT_FALSE(reply.statusOk());
}

// A 10 ms timer must fire more than five times while the 8 KB answer arrives with 60 ms pauses. So
// HttpGetText keeps the event loop running during the download instead of blocking the thread.
TEST(HttpGetTextTest, KeepsTheCallersEventsFlowing) {
    LocalHttpServer server;
    server.setReply(QStringLiteral("/slow"), {.body = QByteArray(8 * 1024, 'x'), .pauseMs = 60});
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    EXPECT_EQ(HttpGetText(server.baseUrl() + QStringLiteral("slow")), QString(8 * 1024, u'x'));
    EXPECT_GT(ticks, 5);
}

}  // namespace
