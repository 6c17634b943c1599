// The download service against a small HTTP server on 127.0.0.1.

#include "common/UrlReader.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

// Answers every request with one fixed response (or never, when it is empty).
class OneAnswerServer : public QTcpServer {
public:
    // Each readable chunk of a request is read and dropped, then the whole response is written and
    // the connection closed. With an empty response nothing is sent, so the client waits until its
    // timeout.
    explicit OneAnswerServer(QByteArray response) : response_(std::move(response)) {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    s->readAll();
                    if (response_.isEmpty()) return;
                    s->write(response_);
                    s->disconnectFromHost();
                });
            }
        });
        // Listening on the local address without a port picks a free one, which url() reads back
        // through serverPort().
        listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(path);
    }

private:
    QByteArray response_;
};

TEST(UrlReader, ReadsABody) {
    // Content-Length 11 matches the eleven characters of "Code,Fee\n1,".
    OneAnswerServer server("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nCode,Fee\n1,");
    const UrlResult r = UrlReader().OpenURL(server.url(QStringLiteral("man/pucfee.csv")));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("Code,Fee\n1,"));
}

// Failures come back inside UrlResult. A 404 keeps its status with an empty body. A silent server,
// after the one-second timeout, gives status 0 and an error text, and an ftp URL also gives an
// error text.
TEST(UrlReader, FailuresAreValues) {
    OneAnswerServer missing("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    const UrlResult notFound = UrlReader().OpenURL(missing.url(QStringLiteral("none.csv")));
    EXPECT_FALSE(notFound.ok);
    EXPECT_EQ(notFound.status, 404);
    EXPECT_TRUE(notFound.body.isEmpty());

    OneAnswerServer silent{QByteArray()};
    UrlReader impatient;
    impatient.setTimeoutSeconds(1);
    const UrlResult hung = impatient.OpenURL(silent.url(QStringLiteral("slow.csv")));
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.status, 0);
    EXPECT_FALSE(hung.error.isEmpty());

    const UrlResult bad = impatient.OpenURL(QStringLiteral("ftp://127.0.0.1/not-http"));
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}

}  // namespace
