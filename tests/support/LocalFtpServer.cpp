/*
 * Starts the Python FTP server script as a child process and learns its port from the "PORT n"
 * line the script prints. The destructor waits for it to end and kills it if it has not ended.
 */
#include "LocalFtpServer.h"

namespace testing_support {

QString supportFile(const QString& name) { return QStringLiteral(TARNEVA_TEST_SUPPORT_DIR "/") + name; }

LocalFtpServer::LocalFtpServer(const QString& user, const QString& password, Behaviour behaviour) {
    QStringList args = {supportFile(QStringLiteral("local_ftp_server.py")), QStringLiteral("--home"), home_.path(),
                        QStringLiteral("--user"), user, QStringLiteral("--password"), password};
    // The options are passed only when positive, so the default Behaviour starts a plain server.
    if (behaviour.dropAfterBytes > 0) args << QStringLiteral("--drop-after") << QString::number(behaviour.dropAfterBytes);
    if (behaviour.readLimit > 0) args << QStringLiteral("--read-limit") << QString::number(behaviour.readLimit);
    process_.setReadChannel(QProcess::StandardOutput);
    process_.start(QStringLiteral("/usr/bin/python3"), args);
    if (!process_.waitForStarted(10000)) return;
    // Reads output lines until a PORT line arrives or ten seconds pass without output. port_ stays
    // 0 if the process never started or never announced a port, which running() then reports.
    while (port_ == 0 && process_.waitForReadyRead(10000)) {
        while (process_.canReadLine()) {
            const QByteArray line = process_.readLine().trimmed();
            if (line.startsWith("PORT ")) port_ = static_cast<quint16>(line.mid(5).toUInt());
        }
    }
}

LocalFtpServer::~LocalFtpServer() {
    if (process_.state() == QProcess::NotRunning) return;
    process_.closeWriteChannel();
    // Waits up to three seconds after closing its input, then kills it and waits once more.
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QString LocalFtpServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

// Each call drains the error output, so text read once is not returned again.
QString LocalFtpServer::log() { return QString::fromUtf8(process_.readAllStandardError()); }

}  // namespace testing_support
