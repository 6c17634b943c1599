/*
 * Tests the blocking HTTP helpers downloadFile and fetch against a local HTTP server whose replies
 * each test scripts per path. downloadFile writes into a target file that must change only on a
 * complete, successful transfer. fetch fills a byte array, which is cleared on failure. The tests
 * also cover progress and cancel callbacks, the caller's size bound, keeping error bodies, TLS
 * verification, and the https-only rule with its loopback exception. The last test checks how the
 * server address and time-out settings are read and normalised.
 */
#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"

#include "LocalHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::LocalHttpServer;

// Gives a deterministic body in which bytes 256 apart always differ, so a misplaced or repeated
// piece fails the comparison. For example, i=1 gives 7 and i=251 gives (1757+1)&0xFF = 222.
QByteArray sample(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

class DownloadTest : public ::testing::Test {
protected:
    // A two-second time-out keeps the stall case short, well under the ten-second bound checked
    // below.
    DownloadTest() { options_.timeoutSeconds = 2; }

    QString target() const { return dir_.path() + QStringLiteral("/target.bin"); }
    QString url(const QString& path) const { return server_.baseUrl() + path; }

    void writeTarget(const QByteArray& bytes) const {
        QFile f(target());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readTarget() const {
        QFile f(target());
        // A marker that no test writes, so a deleted target fails the comparison instead of
        // matching an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    LocalHttpServer server_;
    net::Options options_;
};

TEST_F(DownloadTest, WholeBodyReplacesTheTargetAndReportsProgress) {
    const QByteArray body = sample(300000);
    server_.setReply(QStringLiteral("/files/a.bin"), {.body = body});
    // If the new body were written over the old file in place, the last 200000 old bytes would
    // remain and the comparison would fail.
    writeTarget(sample(500000));  // larger than the new body: it must be replaced, not overwritten in part

    qint64 lastReceived = -1, lastTotal = -1;
    bool neverBackwards = true;
    const net::Result r = net::downloadFile(url(QStringLiteral("files/a.bin")), target(), options_,
                                            [&](qint64 received, qint64 total) {
                                                // Progress must only grow; one backwards report
                                                // clears the flag for good.
                                                if (received < lastReceived) neverBackwards = false;
                                                lastReceived = received;
                                                lastTotal = total;
                                            });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.received, body.size());
    EXPECT_EQ(readTarget(), body);
    EXPECT_EQ(lastReceived, body.size());
    // The server announces the length, so the last report gives the full size as both received and
    // total.
    EXPECT_EQ(lastTotal, body.size());
    EXPECT_TRUE(neverBackwards);
}

TEST_F(DownloadTest, FailuresLeaveTheOldFile) {
    // The length promised is 10000 but only 4000 bytes come, so a 200 status alone must not count
    // as success.
    server_.setReply(QStringLiteral("/cut.bin"), {.body = sample(4000), .announcedLength = 10000});
    server_.setReply(QStringLiteral("/error.bin"), {.status = 500, .body = "server error page"});
    // This reply sends its bytes and then holds the connection open, so only the time-out ends the
    // transfer.
    server_.setReply(QStringLiteral("/stall.bin"), {.body = sample(100), .stall = true});
    struct Case {
        QString url;
        long status;
    };
    // Status 0 stands for cases with no HTTP answer: nothing listening, a scheme other than
    // http(s), or an empty address.
    const std::vector<Case> cases = {
        {url(QStringLiteral("missing.bin")), 404},
        {url(QStringLiteral("error.bin")), 500},
        {url(QStringLiteral("cut.bin")), 200},
        {url(QStringLiteral("stall.bin")), 200},
        {QStringLiteral("http://127.0.0.1:1/nothing-listens-here"), 0},
        {QStringLiteral("file:///etc/hostname"), 0},
        {QStringLiteral("ftp://127.0.0.1/x"), 0},
        {QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // The target is rewritten before each case, so each case is checked against the same old
        // content.
        writeTarget("the old file");
        QElapsedTimer clock;
        clock.start();
        const net::Result r = net::downloadFile(c.url, target(), options_);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.cancelled);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(readTarget(), QByteArray("the old file"));
        // A stalled server is given up after the time-out, not waited for without end.
        EXPECT_LT(clock.elapsed(), 10000);
    }
    // The error text of an HTTP failure includes the status number.
    EXPECT_TRUE(net::downloadFile(url(QStringLiteral("missing.bin")), target(), options_).error.contains(QStringLiteral("404")));
}

TEST_F(DownloadTest, EventsFlowAndCancelStopsTheTransfer) {
    // About 200 pieces with a pause after each: several seconds unless cancelled.
    server_.setReply(QStringLiteral("/slow.bin"), {.body = sample(200 * 1024), .pauseMs = 20});
    writeTarget("the old file");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // This 10 ms timer only counts; it ticks only if the download keeps running the caller's event
    // loop.
    timer.start(10);
    qint64 seen = 0;
    QElapsedTimer clock;
    clock.start();
    const net::Result r = net::downloadFile(
        url(QStringLiteral("slow.bin")), target(), options_, [&](qint64 received, qint64) { seen = received; },
        [&] { return seen >= 10 * 1024; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_GT(ticks, 3);  // the caller's timer kept running during the transfer
    // The quick return and a received count below the full size show the transfer stopped instead
    // of running on.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_LT(r.received, 200 * 1024);
    // A cancelled download leaves the old file as it was.
    EXPECT_EQ(readTarget(), QByteArray("the old file"));
}

TEST_F(DownloadTest, FetchKeepsTheBodyOnlyOnSuccess) {
    server_.setReply(QStringLiteral("/update.inf"), {.body = "[TRNV]\r\nMAJ=7\r\n"});
    QByteArray body = "stale";
    net::Result r = net::fetch(url(QStringLiteral("update.inf")), body, options_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(body, QByteArray("[TRNV]\r\nMAJ=7\r\n"));

    r = net::fetch(url(QStringLiteral("none.inf")), body, options_);
    EXPECT_FALSE(r.ok);
    // On failure the array is cleared, not left holding the earlier "stale" content.
    EXPECT_TRUE(body.isEmpty());
    // The server saw both requests, in order, so the failure came from its 404 and not from a
    // request never sent.
    EXPECT_EQ(server_.requests(), (QStringList{QStringLiteral("/update.inf"), QStringLiteral("/none.inf")}));
}

TEST_F(DownloadTest, BodiesOverTheCallersLimitAreRefused) {
    // Announced or not, a body larger than the caller's bound is refused and nothing of it kept.
    server_.setReply(QStringLiteral("/announced.bin"), {.body = sample(5000)});
    // The same size without an announced length must be caught while the bytes arrive.
    server_.setReply(QStringLiteral("/unannounced.bin"), {.body = sample(5000), .unannounced = true});
    server_.setReply(QStringLiteral("/fits.bin"), {.body = sample(4000), .unannounced = true});
    // The 4000-byte body below is accepted, so a body exactly at the bound passes and one byte
    // more does not.
    options_.maxBytes = 4000;
    for (const QString& path : {QStringLiteral("announced.bin"), QStringLiteral("unannounced.bin")}) {
        SCOPED_TRACE(path.toStdString());
        writeTarget("the old file");
        net::Result r = net::downloadFile(url(path), target(), options_);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("larger"))) << r.error.toStdString();
        EXPECT_EQ(readTarget(), QByteArray("the old file"));

        QByteArray body = "stale";
        r = net::fetch(url(path), body, options_);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(body.isEmpty());
    }
    QByteArray body;
    const net::Result r = net::fetch(url(QStringLiteral("fits.bin")), body, options_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(body, sample(4000));
}

TEST_F(DownloadTest, FetchCanKeepTheBodyOfAnyStatusAndReportsTheContentType) {
    server_.setReply(QStringLiteral("/page"), {.body = "fine", .contentType = "text/plain; charset=ISO-8859-1"});
    server_.setReply(QStringLiteral("/broken"), {.status = 500, .body = "quota exceeded", .contentType = "text/html"});
    server_.setReply(QStringLiteral("/cut"), {.status = 500, .body = "half", .announcedLength = 100});
    net::Options keep = options_;
    // With this option, fetch keeps the body of a non-2xx reply but still reports the transfer as
    // failed.
    keep.keepBodyOfAnyStatus = true;
    struct Case {
        QString path;
        bool keepAny;
        bool ok;
        long status;
        QByteArray body;
        QString contentType;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("page"), false, true, 200, "fine", QStringLiteral("text/plain; charset=ISO-8859-1")},
        {QStringLiteral("page"), true, true, 200, "fine", QStringLiteral("text/plain; charset=ISO-8859-1")},
        {QStringLiteral("broken"), false, false, 500, "", QString()},
        {QStringLiteral("broken"), true, false, 500, "quota exceeded", QStringLiteral("text/html")},
        {QStringLiteral("missing"), true, false, 404, "<html><body>404 Not Found</body></html>",
         QStringLiteral("application/octet-stream")},
        // An answer cut off half way is no answer, whatever the option.
        {QStringLiteral("cut"), true, false, 500, "", QStringLiteral("application/octet-stream")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.keepAny ? " keeping any status" : ""));
        QByteArray body = "stale";
        const net::Result r = net::fetch(url(c.path), body, c.keepAny ? keep : options_);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(body, c.body);
        // A null expected type leaves the content type unchecked.
        if (!c.contentType.isNull()) {
            EXPECT_EQ(r.contentType, c.contentType);
        }
        EXPECT_EQ(r.error.isEmpty(), c.ok);
        // complete is expected true exactly when a body was kept; a cut reply is never complete,
        // even with a 500 status.
        EXPECT_EQ(r.complete, !c.body.isEmpty());
    }
    // Downloads into a file keep their rule: an error page never replaces the file.
    server_.setReply(QStringLiteral("/broken.bin"), {.status = 500, .body = "error page"});
    writeTarget("the old file");
    // keepBodyOfAnyStatus does not apply to downloadFile: an error page never replaces the target.
    EXPECT_FALSE(net::downloadFile(url(QStringLiteral("broken.bin")), target(), keep).ok);
    EXPECT_EQ(readTarget(), QByteArray("the old file"));
}

TEST_F(DownloadTest, TlsPeersAreVerified) {
    // A plain HTTP server cannot pass a TLS handshake; the failure must be reported, not ignored.
    QByteArray body;
    // The plain HTTP server's port is asked over https, so the TLS handshake cannot succeed.
    const net::Result r = net::fetch(QStringLiteral("https://127.0.0.1:%1/x").arg(server_.port()), body, options_);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(body.isEmpty());
}

TEST_F(DownloadTest, HttpsOnlyRefusesPlainHttpAwayFromThisMachine) {
    const QByteArray body = "[TRNV]\r\nMAJ=7\r\n";
    server_.setReply(QStringLiteral("/update.inf"), {.body = body});
    // The redirect points to a plain-http loopback address, which would be allowed if asked for
    // directly.
    server_.setReply(QStringLiteral("/moved.inf"), {.status = 302, .location = url(QStringLiteral("update.inf")).toUtf8()});
    options_.httpsOnly = true;

    // This machine's own server may speak plain http (the tests' server does)...
    QByteArray fetched;
    net::Result r = net::fetch(url(QStringLiteral("update.inf")), fetched, options_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(fetched, body);
    r = net::fetch(QStringLiteral("http://localhost:%1/update.inf").arg(server_.port()), fetched, options_);
    EXPECT_TRUE(r.ok) << r.error.toStdString();

    // ...but no transfer is redirected to plain http, and no other host is asked over it.
    r = net::fetch(url(QStringLiteral("moved.inf")), fetched, options_);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(fetched.isEmpty());
    writeTarget("the old file");
    // A plain-http address on another host is refused before any connection, and the target stays
    // unchanged.
    r = net::downloadFile(QStringLiteral("http://example.invalid/update.exe"), target(), options_);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readTarget(), QByteArray("the old file"));
    // Only the two direct fetches and the redirecting request reached the server; the redirect
    // target was never asked for.
    EXPECT_EQ(server_.requests(), (QStringList{QStringLiteral("/update.inf"), QStringLiteral("/update.inf"),
                                               QStringLiteral("/moved.inf")}));

    for (const auto& [address, kept] : std::vector<std::pair<QString, bool>>{
             {QStringLiteral("https://example.org/u.exe"), true},
             {QStringLiteral("http://127.0.0.1:8080/u.exe"), true},
             {QStringLiteral("http://127.1.2.3/u.exe"), true},
             {QStringLiteral("http://[::1]/u.exe"), true},
             {QStringLiteral("http://LOCALHOST/u.exe"), true},
             {QStringLiteral("http://example.org/u.exe"), false},
             {QStringLiteral("http://127.0.0.1.example.org/u.exe"), false},
             {QStringLiteral("ftp://127.0.0.1/u.exe"), false},
             {QStringLiteral("?"), false}})
        EXPECT_EQ(net::isHttpsOrLoopback(address), kept) << address.toStdString();

    // Without the option the redirect is followed.
    options_.httpsOnly = false;
    // With httpsOnly off, the same redirect is followed and its target's body fetched.
    r = net::fetch(url(QStringLiteral("moved.inf")), fetched, options_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(fetched, body);
}

TEST(NetSettingsTest, ServerAddressAndTimeOut) {
    QSettings store(QStringLiteral("TRNV"), QStringLiteral("PITTING"));
    // The settings are removed and synced first, so the defaults are read from an empty store.
    store.remove(QLatin1String(net::ServerBaseUrlSettingName));
    store.remove(QLatin1String(net::TimeoutSettingName));
    store.sync();
    EXPECT_EQ(net::serverBaseUrl(), QString());
    // With no stored value the time-out is 30 seconds, and defaultOptions() takes it from the same
    // setting.
    EXPECT_EQ(net::timeoutSeconds(), 30);
    EXPECT_EQ(net::defaultOptions().timeoutSeconds, 30);

    // Stored addresses are trimmed and get one trailing slash; a blank value counts as no address.
    const std::vector<std::pair<QString, QString>> addresses = {
        {QStringLiteral("https://example.org/pu"), QStringLiteral("https://example.org/pu/")},
        {QStringLiteral(" https://example.org/pu/ "), QStringLiteral("https://example.org/pu/")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& [stored, expected] : addresses) {
        store.setValue(QLatin1String(net::ServerBaseUrlSettingName), stored);
        store.sync();
        EXPECT_EQ(net::serverBaseUrl(), expected) << stored.toStdString();
    }
    const std::vector<std::pair<QString, int>> timeouts = {
        {QStringLiteral("5"), 5}, {QStringLiteral("0"), 30}, {QStringLiteral("-3"), 30}, {QStringLiteral("soon"), 30}};
    for (const auto& [stored, expected] : timeouts) {
        store.setValue(QLatin1String(net::TimeoutSettingName), stored);
        store.sync();
        EXPECT_EQ(net::timeoutSeconds(), expected) << stored.toStdString();
    }
    // Removes both values so later tests and runs see the defaults.
    store.remove(QLatin1String(net::ServerBaseUrlSettingName));
    store.remove(QLatin1String(net::TimeoutSettingName));
}

}  // namespace
