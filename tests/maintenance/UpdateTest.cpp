/*
 * Tests the software update flow. ReadUpdateInfo compares update.inf against the running version,
 * and the frmUpdate window fetches that file from a local HTTP server, downloads the updater,
 * checks its SHA-256 digest and starts it through a replaceable shell opener. UpdateWindowTest
 * points the network settings at LocalHttpServer, fixes the running version at 6.9.6 and records
 * shell requests instead of running them; its destructor restores both. open() builds the window
 * with a hook that counts program ends and runs the first timer tick, which performs the check.
 * Clicking cmdProcess then runs the download.
 */
#include "maintenance/SoftwareUpdate.h"
#include "maintenance/frmUpdate.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/DiskSpace.h"
#include "common/ShellOpen.h"
#include "common/UserSettings.h"

#include "LocalHttpServer.h"
#include "MaintenanceFixture.h"
#include "WaitFor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

namespace {

using testing_support::LocalHttpServer;

// Lower-case hex. The update.inf tests also pass upper-case copies to show case does not matter.
QString sha256Of(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// A shell script that writes "started" into the marker file, padded past 1000 bytes.
QByteArray updaterScript(const QString& marker) {
    // The loop pads to at least 1500 bytes, so cutting the script to 999 or 1200 bytes gives a
    // short or truncated body.
    QByteArray script = "#!/bin/sh\necho started > '" + marker.toUtf8() + "'\n";
    while (script.size() < 1500) script += "# padding of the updater to a realistic size\n";
    return script;
}

// Builds update.inf with CRLF line ends. The version must have three dotted parts. A null digest
// writes no SHA256 line, whereas an empty but non-null one would write "SHA256=".
QByteArray updateInf(const QString& version, const QString& url, const QString& digest) {
    const QStringList parts = version.split(u'.');
    QByteArray text = "[TRNV]\r\nMAJ=" + parts[0].toUtf8() + "\r\nMIN=" + parts[1].toUtf8() + "\r\nREV=" +
                      parts[2].toUtf8() + "\r\nURL=" + url.toUtf8() + "\r\nDSC=Term reports\r\n";
    if (!digest.isNull()) text += "SHA256=" + digest.toUtf8() + "\r\n";
    return text;
}

// The ASSERT returns from this helper only; the caller's test carries on.
void writeUpdateInf(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// ReadUpdateInfo offers a version only when it is newer, comparing MAJ, MIN and REV as whole
// numbers in turn. It deletes update.inf after reading it.
TEST(UpdateInfoTest, OffersOnlyANewerVersionComparedPartByPart) {
    testing_support::TempFolders folders;
    ASSERT_TRUE(QDir().mkpath(folders.dataFolder()));
    const QString path = folders.dataFolder() + QStringLiteral("/update.inf");
    // 64 hex digits in upper case; the info keeps them lowercased.
    const QString digest = QStringLiteral("AB") + QString(62, u'0');
    struct Case {
        QByteArray text;  // "<missing>" writes no file
        ProgramVersion running;
        UpdateInfo::Outcome outcome;
        QString offered;
    };
    using O = UpdateInfo::Outcome;
    const std::vector<Case> cases = {
        {"[TRNV]\nMAJ=2\nMIN=1\nREV=0\nURL=https://x/u", {2, 0, 9}, O::Offered, QStringLiteral("2.1.0")},
        {"[TRNV]\nMAJ=2\nMIN=1\nREV=0", {2, 1, 0}, O::UpToDate, {}},
        {"[TRNV]\nMAJ=2\nMIN=1\nREV=0", {1, 10, 0}, O::Offered, QStringLiteral("2.1.0")},
        // Joined digits would call these newer; as numbers they are older.
        {"[TRNV]\nMAJ=1\nMIN=10\nREV=0", {2, 0, 5}, O::UpToDate, {}},
        {"[TRNV]\nMAJ=1\nMIN=2\nREV=10", {1, 3, 0}, O::UpToDate, {}},
        {"[TRNV]\nMAJ=6\nMIN=10\nREV=12", {6, 9, 6}, O::Offered, QStringLiteral("6.10.12")},
        {"[trnv]\n maj = 6 \nmin=9\nrev=7", {6, 9, 6}, O::Offered, QStringLiteral("6.9.7")},
        // Missing keys are the running version's parts.
        {"[TRNV]\nREV=7", {6, 9, 6}, O::Offered, QStringLiteral("6.9.7")},
        {"", {6, 9, 6}, O::UpToDate, {}},
        {"<missing>", {6, 9, 6}, O::UpToDate, {}},
        // Present but not a whole number.
        {"[TRNV]\nMAJ=7a\nMIN=0\nREV=0", {6, 9, 6}, O::NoInformation, {}},
        {"[TRNV]\nMAJ=7\nMIN=\nREV=0", {6, 9, 6}, O::NoInformation, {}},
        {"[TRNV]\nMAJ=7\nMIN=0\nREV=-1", {6, 9, 6}, O::NoInformation, {}},
        {"[TRNV]\nMAJ=7.0\nMIN=0\nREV=0", {6, 9, 6}, O::NoInformation, {}},
        {"<html><title>404 Not Found</title></html>", {6, 9, 6}, O::NoInformation, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Nothing is written for "<missing>". The previous case's file is already gone, because
        // ReadUpdateInfo deletes it.
        if (c.text != "<missing>") writeUpdateInf(path, c.text);
        const UpdateInfo info = ReadUpdateInfo(path, c.running);
        EXPECT_EQ(info.outcome, c.outcome);
        EXPECT_FALSE(QFileInfo::exists(path));
        // For example, running 2.0.9 against 2.1.0: MIN 1 beats 0, so "2.1.0" is offered even
        // though REV 0 is below 9.
        if (c.outcome == O::Offered) { EXPECT_EQ(info.offered.dotted(), c.offered); }
        // Only NoInformation and UpToDate carry a message; an offer has an empty one.
        EXPECT_EQ(info.message, c.outcome == O::NoInformation ? QStringLiteral("No Update information found")
                                : c.outcome == O::UpToDate    ? QStringLiteral("Software is upto date")
                                                              : QString());
    }

    // The address and the digest of an offer; a digest that is not 64 hex digits is none.
    const std::vector<std::pair<QString, QString>> digests = {
        {digest, digest.toLower()}, {digest.left(63), QString()}, {digest.left(63) + u'g', QString()}, {QString(), QString()}};
    for (const auto& [written, kept] : digests) {
        writeUpdateInf(path, updateInf(QStringLiteral("7.0.0"), QStringLiteral("https://x/u.bin"), written));
        const UpdateInfo info = ReadUpdateInfo(path, {6, 9, 6});
        EXPECT_EQ(info.url, QStringLiteral("https://x/u.bin"));
        EXPECT_EQ(info.sha256, kept) << written.toStdString();
    }
    // With no URL key, the address reads "?".
    writeUpdateInf(path, "[TRNV]\nMAJ=7");
    EXPECT_EQ(ReadUpdateInfo(path, {6, 9, 6}).url, QStringLiteral("?"));
}

class UpdateWindowTest : public MaintenanceFixture {
protected:
    UpdateWindowTest() {
        // Keeps a failed connection short. The base URL points every request at the local server.
        settings::setText(QLatin1String(net::TimeoutSettingName), QStringLiteral("2"));
        settings::setText(QLatin1String(net::ServerBaseUrlSettingName), server_.baseUrl());
        SetRunningVersion(ProgramVersion{6, 9, 6});
        // Records each request and returns 42 instead of opening anything.
        setShellOpener([this](const ShellRequest& request) {
            started_.append(request);
            return 42;
        });
    }
    // Resets the global opener and version so later tests see the defaults.
    ~UpdateWindowTest() override {
        setShellOpener({});
        SetRunningVersion(std::nullopt);
    }

    // Opens the window and runs its first tick.
    void open() {
        // The first hook counts program ends; ended_ tells whether the window ended the program.
        window_ = std::make_unique<frmUpdate>(app_, UpdateHooks{[this] { ++ended_; }, 20});
        window_->show();
        window_->Timer1_Timer();
    }
    template <class T>
    T* control(const char* name) {
        // Looks controls up by object name. A missing name fails the test but still returns
        // nullptr.
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return control<QLabel>(name)->text(); }
    QPushButton* process() { return control<QPushButton>("cmdProcess"); }

    // Serves an update.inf offering 7.0.0 from path with digest, and body at path.
    void offer(const QString& path, const QByteArray& body, const QString& digest,
               LocalHttpServer::Reply reply = {}) {
        // The offered URL is the base URL plus path without its leading '/'. The reply passed in
        // supplies status, stall and length options, and its body is always replaced here.
        server_.setReply(QStringLiteral("/update.inf"),
                         {.body = updateInf(QStringLiteral("7.0.0"), server_.baseUrl() + path.mid(1), digest)});
        reply.body = body;
        server_.setReply(path, reply);
    }

    LocalHttpServer server_;
    QList<ShellRequest> started_;
    int ended_ = 0;
    std::unique_ptr<frmUpdate> window_;
};

// Each case opens a fresh window and makes exactly one request, for update.inf.
TEST_F(UpdateWindowTest, TheFirstTickOffersANewerVersionOrSaysWhyNot) {
    struct Case {
        QString name;
        std::function<void()> arrange;
        QString info;
        bool offered;
    };
    const QString digest = QString(64, u'a');
    const std::vector<Case> cases = {
        {QStringLiteral("newer"), [&] { offer(QStringLiteral("/u.bin"), "x", digest); },
         QStringLiteral("New update is available. Ver.7.0.0"), true},
        {QStringLiteral("same"),
         [&] { server_.setReply(QStringLiteral("/update.inf"), {.body = updateInf(QStringLiteral("6.9.6"), "u", digest)}); },
         QStringLiteral("Software is upto date"), false},
        {QStringLiteral("404 status"), [&] { server_.setReply(QStringLiteral("/update.inf"), {.status = 404, .body = "gone"}); },
         QStringLiteral("No Update information found"), false},
        {QStringLiteral("500 status with a description"),
         [&] { server_.setReply(QStringLiteral("/update.inf"), {.status = 500, .body = updateInf(QStringLiteral("7.0.0"), "u", digest)}); },
         QStringLiteral("No Update information found"), false},
        {QStringLiteral("404 body"),
         [&] { server_.setReply(QStringLiteral("/update.inf"), {.body = "<h1>404 Not Found</h1>"}); },
         QStringLiteral("No Update information found"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        c.arrange();
        open();
        EXPECT_EQ(text("lblVersion"), QStringLiteral("Version 6.9.6"));
        EXPECT_EQ(text("lblInfo"), c.info);
        // "Connection .. OK" appears whenever the server answered, even with 404 or 500.
        EXPECT_EQ(text("lblProg"), QStringLiteral("Connection .. OK"));
        EXPECT_EQ(process()->isEnabled(), c.offered);
        EXPECT_EQ(process()->text(), c.offered ? QStringLiteral("Download") : QStringLiteral("Connect"));
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("update.inf"))));
        // Checking for updates leaves the database connection open.
        EXPECT_TRUE(app_.gCn);
    }
    EXPECT_EQ(server_.requests().size(), static_cast<int>(cases.size()));
}

TEST_F(UpdateWindowTest, NoServerOrNoAddressOffersNothing) {
    // Port 1 on loopback: nothing listens there, so the check fails to connect.
    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QStringLiteral("http://127.0.0.1:1/"));
    open();
    EXPECT_EQ(text("lblInfo"), QStringLiteral("Unable to reach the server..."));
    // Unreachable is shown in red, and the progress line stays empty.
    EXPECT_EQ(control<QLabel>("lblInfo")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(text("lblProg"), QString());
    EXPECT_FALSE(process()->isEnabled());

    settings::setText(QLatin1String(net::ServerBaseUrlSettingName), QString());
    open();
    EXPECT_EQ(text("lblInfo"), QStringLiteral("The server address is not set"));
    EXPECT_FALSE(process()->isEnabled());
    // With no address set, the window makes no request at all.
    EXPECT_TRUE(server_.requests().isEmpty());
}

// A verified download replaces any old update.exe, is made executable, is opened with the "open"
// verb and no parameters, and the program then ends.
TEST_F(UpdateWindowTest, AVerifiedUpdaterIsStartedAndTheProgramEnds) {
    const QByteArray script = updaterScript(data(QStringLiteral("marker")));
    write(data(QStringLiteral("update.exe")), "an old updater");
    // An upper-case digest still matches.
    offer(QStringLiteral("/files/update.bin"), script, sha256Of(script).toUpper());
    open();
    ASSERT_TRUE(process()->isEnabled());
    process()->click();

    EXPECT_EQ(text("lblProg"), QStringLiteral("100% Done"));
    EXPECT_EQ(text("lblInfo"), QStringLiteral("Download Completed Successfully !"));
    // Success is shown in blue.
    EXPECT_EQ(control<QLabel>("lblInfo")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(control<QProgressBar>("ProgressBar1")->value(), 100);
    const QString updater = data(QStringLiteral("update.exe"));
    EXPECT_EQ(read(updater), script);
    EXPECT_TRUE(QFileInfo(updater).permissions() & QFileDevice::ExeOwner);
    ASSERT_EQ(started_.size(), 1);
    EXPECT_EQ(QFileInfo(started_[0].file).canonicalFilePath(), QFileInfo(updater).canonicalFilePath());
    EXPECT_EQ(started_[0].parameters, QString());
    EXPECT_EQ(started_[0].verb, QStringLiteral("open"));
    // The connection stays closed for the updater; the window closes and the program ends.
    EXPECT_FALSE(app_.gCn);
    // The end hook runs some time after the click returns, within 3000 ms.
    EXPECT_EVENTUALLY_EQ(ended_, 1, 3000);
    EXPECT_FALSE(window_->isVisible());
    // Exactly two requests: update.inf, then the updater at the path it named.
    EXPECT_EQ(server_.requests(), (QStringList{QStringLiteral("/update.inf"), QStringLiteral("/files/update.bin")}));
}

TEST_F(UpdateWindowTest, TheDesktopStartsTheUpdaterForReal) {
    // Uses the real desktop opener, so the script actually runs and writes its marker.
    setShellOpener({});
    const QString marker = data(QStringLiteral("marker"));
    const QByteArray script = updaterScript(marker);
    offer(QStringLiteral("/update.bin"), script, sha256Of(script));
    open();
    process()->click();
    // The shell makes the file before the updater's line is in it.
    EXPECT_EVENTUALLY_EQ(read(marker).trimmed(), QByteArray("started"), 5000);
    EXPECT_EVENTUALLY_EQ(ended_, 1, 3000);
}

// In every case update.exe is never written or started, the program does not end, and the
// connection is reopened.
TEST_F(UpdateWindowTest, AnUpdaterThatCannotBeVerifiedIsNeverStarted) {
    const QByteArray script = updaterScript(data(QStringLiteral("marker")));
    const QString good = sha256Of(script);
    struct Case {
        QString name;
        QString digest;
        QByteArray body;
        LocalHttpServer::Reply reply;
        QString url;  // another address than the server's
        QString info;
        bool fetched;
    };
    const QString damaged = QStringLiteral("The download was damaged; the update was not started");
    const QString interrupted = QStringLiteral("Connection to Update Interrupted");
    const std::vector<Case> cases = {
        {QStringLiteral("no digest"), QString(), script, {}, {},
         QStringLiteral("The update cannot be verified: the server gives no SHA-256 digest"), false},
        {QStringLiteral("malformed digest"), good.left(60), script, {}, {},
         QStringLiteral("The update cannot be verified: the server gives no SHA-256 digest"), false},
        {QStringLiteral("mismatch"), sha256Of(script + "x"), script, {}, {}, damaged, true},
        {QStringLiteral("tampered"), good, QByteArray(script).replace("started", "hacked!"), {}, {}, damaged, true},
        {QStringLiteral("under 1000 bytes"), sha256Of(script.left(999)), script.left(999), {}, {},
         QStringLiteral("New update is available. Ver.7.0.0"), true},
        {QStringLiteral("truncated"), good, script.left(1200), {.announcedLength = script.size()}, {}, interrupted, true},
        {QStringLiteral("stalled"), good, script, {.stall = true}, {}, interrupted, true},
        // Larger than any updater may be, however much the disk has free.
        {QStringLiteral("past the updater's bound"), good, script, {.announcedLength = kUpdaterMaxBytes + 1}, {},
         QStringLiteral("The updater is larger than 300 MB; the update was not started"), true},
        {QStringLiteral("plain http elsewhere"), good, script, {}, QStringLiteral("http://example.invalid/update.bin"),
         QStringLiteral("The update address is not secure (https); the update was not started"), false},
    };
    // Free space is reported as four times the bound, so the size bound, not the disk, is what
    // refuses the oversized case.
    struct RoomyDisk {
        RoomyDisk() { paths::setFreeSpaceBoundForTests(kUpdaterMaxBytes * 4); }
        ~RoomyDisk() { paths::setFreeSpaceBoundForTests(-1); }
    } roomy;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        offer(QStringLiteral("/update.bin"), c.body, c.digest, c.reply);
        // Replaces the offer with one naming an address other than the server's.
        if (!c.url.isEmpty())
            server_.setReply(QStringLiteral("/update.inf"), {.body = updateInf(QStringLiteral("7.0.0"), c.url, c.digest)});
        // Counts earlier requests, so this case's requests can be told apart.
        const qsizetype asked = server_.requests().size();
        open();
        ASSERT_TRUE(process()->isEnabled());
        process()->click();
        EXPECT_EQ(text("lblInfo"), c.info);
        // The two digest cases fail before downloading, so the progress line is not checked for
        // them.
        if (c.name != QLatin1String("no digest") && c.name != QLatin1String("malformed digest")) {
            EXPECT_EQ(text("lblProg"), QStringLiteral("Download Filed !"));
        }
        EXPECT_TRUE(started_.isEmpty());
        EXPECT_EQ(ended_, 0);
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("update.exe"))));
        // No digest, a malformed one, or plain http all fail before the download, so only
        // update.inf is fetched.
        EXPECT_EQ(server_.requests().size() - asked, c.fetched ? 2 : 1);
        // The connection is open again for the program's other windows.
        ASSERT_TRUE(app_.gCn);
        EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT COUNT(*) FROM MSSysInfo")).toInt(), 1);
        EXPECT_TRUE(window_->isVisible());
    }
}

// Closing the window at 20% or more must stop the download, so the click returns early with
// nothing started.
TEST_F(UpdateWindowTest, ClosingDuringTheDownloadCancelsIt) {
    // About 60 pieces with a pause after each: a few seconds unless cancelled.
    QByteArray big = updaterScript(data(QStringLiteral("marker")));
    while (big.size() < 60 * 1024) big += "# more padding for a download that takes a while\n";
    // A body of at least 60 KB, served with a 50 ms pause after each piece.
    offer(QStringLiteral("/update.bin"), big, sha256Of(big), {.pauseMs = 50});
    open();
    QStringList progressLines;
    QTimer watch;
    // Polls every 20 ms and records each distinct progress line. It closes the window once the bar
    // reaches 20.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString line = text("lblProg");
        if (progressLines.isEmpty() || progressLines.last() != line) progressLines << line;
        if (control<QProgressBar>("ProgressBar1")->value() >= 20) window_->close();
    });
    watch.start(20);
    QElapsedTimer clock;
    clock.start();
    // click() blocks until the download ends or is cancelled; the elapsed time shows the cancel
    // cut it short.
    process()->click();
    watch.stop();
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(started_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("update.exe"))));
    EXPECT_TRUE(app_.gCn);
    // The progress line: percentage and speed at each tick.
    ASSERT_FALSE(progressLines.isEmpty());
    // The first line shows zero percent and zero speed.
    EXPECT_EQ(progressLines.first(), QStringLiteral("0% Done @ 0 Kb/s"));
    // Later lines must include at least one with 1 to 99 percent and a non-zero speed.
    const QStringList ticks = progressLines.filter(QRegularExpression(QStringLiteral("^[1-9][0-9]?% Done @ [1-9][0-9]* Kb/s$")));
    EXPECT_FALSE(ticks.isEmpty()) << progressLines.join(u'|').toStdString();
}

}  // namespace
