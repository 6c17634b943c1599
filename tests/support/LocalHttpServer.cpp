/*
 * Serves scripted HTTP replies from a background thread over a loopback socket bound to port 0.
 * The system picks a free port, which getsockname reads back. serve polls the listener every 50
 * ms, so setting stop_ in the destructor ends the loop within about that time. Connections are
 * answered one at a time, each written in full and closed before the next is accepted. The reply
 * table and recorded requests are shared with the test's thread under mutex_.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a send to a client that already hung up fail instead of raising
        // SIGPIPE, which would end the test process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += n;
    }
    return true;
}

// Waits up to ms for fd to become readable (or closed); false on time-out.
bool readable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    // A peer that closed also counts as readable; recv then returns 0 and the caller stops.
    return ::poll(&p, 1, ms) > 0;
}

QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    // Any status without a listed phrase gets the generic word "Status".
    default: return "Status";
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 8) != 0) {
        ::close(listener_);
        throw std::runtime_error("bind");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the listener and port_ are set.
    thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
    // The flag ends serve's loop. Joining before closing the listener keeps the thread from
    // polling a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void LocalHttpServer::setReply(const QString& path, const Reply& reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = reply;
}

QString LocalHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

QStringList LocalHttpServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

QList<QByteArray> LocalHttpServer::requestLines() const {
    std::lock_guard lock(mutex_);
    return requestLines_;
}

void LocalHttpServer::serve() {
    while (!stop_) {
        if (!readable(listener_, 50)) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        answer(client);
        ::close(client);
    }
}

void LocalHttpServer::answer(int client) {
    // The request head.
    QByteArray head;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reads until the blank line that ends the head, for at most five seconds; a request body is
    // never waited for. On time-out the request line is still parsed from what came.
    while (!head.contains("\r\n\r\n") && std::chrono::steady_clock::now() < deadline && !stop_) {
        if (!readable(client, 50)) continue;
        char buffer[4096];
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        head.append(buffer, n);
    }
    const QByteArray firstLine = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> requestLine = firstLine.split(' ');
    // A first line with fewer than two words gets no answer at all.
    if (requestLine.size() < 2) return;
    const QString path = QString::fromLatin1(requestLine.at(1));
    const QString pathAlone = path.section(QLatin1Char('?'), 0, 0);

    Reply reply;
    {
        std::lock_guard lock(mutex_);
        requests_ << path;
        requestLines_ << firstLine;
        // An exact match, query included, wins. The bare path answers only when its reply sets
        // anyQuery; for example, "/send?a=1" finds "/send" only then.
        if (replies_.contains(path)) {
            reply = replies_.value(path);
        } else if (replies_.contains(pathAlone) && replies_.value(pathAlone).anyQuery) {
            reply = replies_.value(pathAlone);
        } else {
            reply.status = 404;
            reply.body = "<html><body>404 Not Found</body></html>";
        }
    }
    // hangUp closes the connection after recording the request, before any header is sent.
    if (reply.hangUp) return;
    // An announced length above the body's size, followed by the close, looks to the client like a
    // transfer cut short.
    const qint64 length = reply.announcedLength >= 0 ? reply.announcedLength : reply.body.size();
    QByteArray headers = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    if (!reply.location.isEmpty()) headers += "Location: " + reply.location + "\r\n";
    headers += "Content-Type: " + reply.contentType + "\r\n";
    // Without Content-Length, the client can only find the body's end at the close.
    if (!reply.unannounced) headers += "Content-Length: " + QByteArray::number(length) + "\r\n";
    headers += "Connection: close\r\n\r\n";
    if (!sendAll(client, headers)) return;

    // Reading and discarding lets a stalled answer notice the client's hang-up and free the thread
    // for the next connection.
    if (reply.stall) {
        // Nothing more until the client hangs up or the server stops.
        while (!stop_) {
            if (readable(client, 50)) {
                char buffer[256];
                if (::recv(client, buffer, sizeof buffer, 0) <= 0) return;
            }
        }
        return;
    }
    if (reply.pauseMs <= 0) {
        sendAll(client, reply.body);
        return;
    }
    // A 2500-byte body goes as 1024, 1024 and 452 bytes, with a pause after each piece, the last
    // one included.
    for (qsizetype at = 0; at < reply.body.size() && !stop_; at += 1024) {
        if (!sendAll(client, reply.body.mid(at, 1024))) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(reply.pauseMs));
    }
}

}  // namespace testing_support
