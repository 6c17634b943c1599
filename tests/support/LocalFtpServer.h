#pragma once
// An FTP server for tests (tests/support/local_ftp_server.py, pyftpdlib run by Debian's own
// /usr/bin/python3) on 127.0.0.1 at a free port, with one account whose home is a fresh
// temporary folder. It stops with the object.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class LocalFtpServer {
public:
    struct Behaviour {
        // > 0: the data connection of an upload is closed after that many bytes (reply 426).
        qint64 dropAfterBytes = 0;
        // > 0: uploads are taken at this many bytes a second.
        qint64 readLimit = 0;
    };
    LocalFtpServer(const QString& user, const QString& password, Behaviour behaviour);
    LocalFtpServer(const QString& user, const QString& password) : LocalFtpServer(user, password, Behaviour{}) {}
    ~LocalFtpServer();
    LocalFtpServer(const LocalFtpServer&) = delete;
    LocalFtpServer& operator=(const LocalFtpServer&) = delete;

    bool running() const { return port_ != 0; }
    quint16 port() const { return port_; }
    // "127.0.0.1:<port>"
    QString host() const;
    QString home() const { return home_.path(); }
    // What the server wrote on its error output (its log), for failure messages.
    QString log();

private:
    QTemporaryDir home_;
    QProcess process_;
    quint16 port_ = 0;
};

// tests/support/<name> in the source tree.
QString supportFile(const QString& name);

}  // namespace testing_support
