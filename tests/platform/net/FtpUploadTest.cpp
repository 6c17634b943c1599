/*
 * Runs net::uploadFile against a LocalFtpServer from the test support code and checks the stored
 * bytes, the reported status and byte counts, the progress callback and the reply lines handed to
 * the caller's log callback. Each fixture owns a temporary folder where writeSource puts the file
 * to send, and every upload passes the same options_ with a three-second timeout. The failure
 * cases are a wrong password, a data connection the server drops, a cancel request during a slowed
 * transfer, an address with nothing listening and a source file that does not exist. A separate
 * table test checks net::isPlainHost against host strings that are accepted and refused.
 */
#include "platform/net/FtpUpload.h"

#include "LocalFtpServer.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using testing_support::LocalFtpServer;

const QString kUser = QStringLiteral("college");
const QString kPassword = QStringLiteral("Se$ret;pass@word");

// Builds a deterministic byte pattern of the given size. Each byte is the low 8 bits of i*13 +
// i/509, so the i/509 term shifts the pattern every 509 bytes; for i = 509 that gives 6618 & 0xFF
// = 218. Because of that shift, a transfer that drops, repeats or reorders a block produces
// different content.
QByteArray ftpSample(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 13 + i / 509) & 0xFF);
    return bytes;
}

class FtpUploadTest : public ::testing::Test {
protected:
    // Every upload below passes options_, so each one is bounded by this three-second timeout.
    FtpUploadTest() { options_.timeoutSeconds = 3; }

    // Writes the bytes to AB12.rar in the temporary folder and returns its path. A failed open is
    // recorded as a non-fatal failure, and the path is still returned.
    QString writeSource(const QByteArray& bytes) const {
        const QString path = dir_.path() + QStringLiteral("/AB12.rar");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Returns a marker instead of an empty array when the file cannot be opened, so a missing
    // upload never compares equal to expected content, even empty content.
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir_;
    net::Options options_;
};

TEST_F(FtpUploadTest, StoresTheFileAndHandsOnlyTheServersRepliesToTheCaller) {
    LocalFtpServer server(kUser, kPassword);
    ASSERT_TRUE(server.running()) << server.log().toStdString();
    const QByteArray bytes = ftpSample(300000);
    const QString source = writeSource(bytes);
    QFile old(server.home() + QStringLiteral("/AB12.rar"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(ftpSample(500000));  // an earlier, larger upload is replaced whole
    old.close();

    QStringList replies;
    // Both start at -1, so the checks below fail if the progress callback is never called. They
    // must end equal to the file size, which means the last call reported every byte out of the
    // full total.
    qint64 lastSent = -1, lastTotal = -1;
    // The empty argument between the progress and reply callbacks is the cancel check, left unset
    // here; the cancel case below passes a predicate in that position.
    const net::Result r = net::uploadFile(
        source, {server.host(), kUser, kPassword}, QStringLiteral("AB12.rar"), options_,
        [&](qint64 sent, qint64 total) {
            lastSent = sent;
            lastTotal = total;
        },
        {}, [&](const QString& line) { replies << line; });
    // The collected replies are joined into the failure message, so a refused login or transfer
    // shows the server's own text.
    ASSERT_TRUE(r.ok) << r.error.toStdString() << "\n" << replies.join(u'\n').toStdString();
    EXPECT_EQ(r.received, bytes.size());
    // 226 is the FTP reply for a completed transfer, and it matches the last reply line checked
    // below.
    EXPECT_EQ(r.status, 226);
    EXPECT_EQ(readFile(server.home() + QStringLiteral("/AB12.rar")), bytes);
    EXPECT_EQ(lastSent, bytes.size());
    EXPECT_EQ(lastTotal, bytes.size());

    // The replies are the server's numbered lines: the greeting, the log-in and the stored file.
    ASSERT_FALSE(replies.isEmpty());
    EXPECT_TRUE(replies.first().startsWith(QStringLiteral("220")));
    // Exactly one 230 line is expected, meaning the login succeeded once.
    EXPECT_TRUE(replies.filter(QRegularExpression(QStringLiteral("^230"))).size() == 1) << replies.join(u'\n').toStdString();
    EXPECT_TRUE(replies.last().startsWith(QStringLiteral("226")));
    // Every line must start with a three-digit code followed by a space or a hyphen, the hyphen
    // marking a multi-line reply. No line may contain the password or start with PASS, so the
    // callback receives only server replies and never the client's commands.
    for (const QString& line : replies) {
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^\\d{3}[ -]")))) << line.toStdString();
        EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QStringLiteral("PASS"))) << line.toStdString();
    }
}

TEST_F(FtpUploadTest, FailuresAreReportedAsFailures) {
    // One 4,000,000-byte source serves every case; it is large enough that the 64 KB drop and the
    // slowed reading strike well before the end.
    const QString source = writeSource(ftpSample(4000000));
    {
        LocalFtpServer server(kUser, kPassword);
        ASSERT_TRUE(server.running()) << server.log().toStdString();
        QStringList replies;
        // A wrong password must stop the upload at login: status 530, the 530 reply passed to the
        // callback, and no file created on the server.
        const net::Result r = net::uploadFile(source, {server.host(), kUser, QStringLiteral("wrong")},
                                              QStringLiteral("AB12.rar"), options_, {}, {},
                                              [&](const QString& line) { replies << line; });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 530);
        EXPECT_FALSE(replies.filter(QRegularExpression(QStringLiteral("^530"))).isEmpty());
        EXPECT_FALSE(QFile::exists(server.home() + QStringLiteral("/AB12.rar")));
    }
    {
        // The server closes the data connection after 64 KB.
        LocalFtpServer server(kUser, kPassword, {.dropAfterBytes = 64 * 1024});
        ASSERT_TRUE(server.running()) << server.log().toStdString();
        // Only the failure and a non-empty error are required; the wording of the message is not
        // pinned.
        const net::Result r = net::uploadFile(source, {server.host(), kUser, kPassword}, QStringLiteral("AB12.rar"), options_);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    {
        // Taken slowly (several seconds for the whole file) and cancelled after the first bytes.
        LocalFtpServer server(kUser, kPassword, {.readLimit = 1024 * 1024});
        ASSERT_TRUE(server.running()) << server.log().toStdString();
        qint64 seen = 0;
        const net::Result r = net::uploadFile(
            source, {server.host(), kUser, kPassword}, QStringLiteral("AB12.rar"), options_,
            [&](qint64 sent, qint64) { seen = sent; }, [&] { return seen > 0; });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.cancelled);
    }
    // Nothing listens; a file that is not there.
    EXPECT_FALSE(net::uploadFile(source, {QStringLiteral("127.0.0.1:1"), kUser, kPassword}, QStringLiteral("AB12.rar"), options_).ok);
    // The missing source is paired with the same unreachable host. The case only requires a
    // failure with a message, whichever problem is detected first.
    const net::Result missing = net::uploadFile(dir_.path() + QStringLiteral("/none.rar"), {QStringLiteral("127.0.0.1:1"), kUser, kPassword},
                                                QStringLiteral("AB12.rar"), options_);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.isEmpty());
}

// Per the table, a host name, an IPv4 address or a bracketed IPv6 address is accepted, with or
// without a port. Refused are empty text, ports 0 and 70000, a scheme, credentials, a path,
// leading whitespace, a leading hyphen, and embedded or trailing line breaks.
TEST(FtpHostTest, OnlyAPlainHostWithAnOptionalPortIsUsable) {
    const std::vector<std::pair<QString, bool>> hosts = {
        {QStringLiteral("ftp.example.org"), true},
        {QStringLiteral("ftp.example.org:2121"), true},
        {QStringLiteral("192.168.1.20"), true},
        {QStringLiteral("[::1]:21"), true},
        {QStringLiteral("localhost"), true},
        {QString(), false},
        {QStringLiteral("ftp.example.org:0"), false},
        {QStringLiteral("ftp.example.org:70000"), false},
        {QStringLiteral("ftp://ftp.example.org"), false},
        {QStringLiteral("user:pw@ftp.example.org"), false},
        {QStringLiteral("ftp.example.org/other"), false},
        {QStringLiteral(" ftp.example.org"), false},
        {QStringLiteral("ftp.example.org\r\nQUIT"), false},
        {QStringLiteral("-bad.example.org"), false},
        {QStringLiteral("ftp.example.org\n"), false},
    };
    // The host is streamed into each failure so the row that broke is named.
    for (const auto& [host, usable] : hosts) EXPECT_EQ(net::isPlainHost(host), usable) << host.toStdString();
}

}  // namespace
