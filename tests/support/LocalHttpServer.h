#pragma once
// A small HTTP server for tests, on 127.0.0.1 at a free port, answering from its own thread so
// that it serves whatever the test's thread is doing. Each path gets a scripted reply; every
// other path gets 404. It can cut a body short, stall, or send slowly.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

namespace testing_support {

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body = {};
        // The Content-Length announced; -1 announces the body's own size. A larger value with
        // the connection closed after the body is a transfer cut off half way.
        qint64 announcedLength = -1;
        // Announces no length: the body ends when the connection closes.
        bool unannounced = false;
        // Sends the headers, then nothing until the client gives up.
        bool stall = false;
        // Sends the body in pieces of 1024 bytes with this pause between them.
        int pauseMs = 0;
        // Sent as the Location header (a redirect with status 301, 302...).
        QByteArray location = {};
        // The Content-Type header sent with the answer.
        QByteArray contentType = "application/octet-stream";
        // Closes the connection without sending anything.
        bool hangUp = false;
        // Answers the path whatever query follows it ("/send" answers "/send?a=1").
        bool anyQuery = false;
    };

    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // path as the client sends it, percent-encoding and all ("/backup/AB12.rar").
    void setReply(const QString& path, const Reply& reply);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    // The request targets asked for, in order, as sent (path and query, percent-encoding kept).
    QStringList requests() const;
    // The request lines as received ("GET /path?query HTTP/1.1").
    QList<QByteArray> requestLines() const;

private:
    void serve();
    void answer(int client);

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QMap<QString, Reply> replies_;
    QStringList requests_;
    QList<QByteArray> requestLines_;
    std::thread thread_;
};

}  // namespace testing_support
