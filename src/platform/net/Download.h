#pragma once
// HTTP and HTTPS downloads with libcurl. The transfer runs on a worker thread while the caller's
// thread keeps handling its events (timers, repaints, a Cancel button), so a window never
// freezes; the call returns when the transfer has ended.
//
// A download is done only when the server answered with success and the whole body arrived:
// the target file is written beside the old one and replaces it only then, so a failed,
// cancelled or cut-off transfer leaves an existing file as it was. The TLS peer and host name
// are always verified. Only http and https addresses are followed, redirects included; a
// transfer can be kept on https.

#include <QByteArray>
#include <QString>

#include <functional>

namespace net {

struct Options {
    // Connection time-out, and the longest time a transfer may go without receiving a byte.
    int timeoutSeconds = 30;
    // The longest the whole transfer may take, in seconds; 0 for no bound. fetch() (an answer
    // held in memory, always small) has one even when this is 0: see kSmallAnswerDeadlineFactor.
    int deadlineSeconds = 0;
    int maxRedirects = 5;
    // The largest body accepted, in bytes: a larger one is refused (announced or not) and nothing
    // is kept of it. Callers set the bound their file needs; the default suits small text files.
    qint64 maxBytes = kDefaultMaxBytes;
    static constexpr qint64 kDefaultMaxBytes = 1024 * 1024;
    // Keeps the transfer on https, redirects included; plain http only to this machine.
    bool httpsOnly = false;
    // fetch() only: hand over the body of an answer whatever its status (an error page too), as
    // long as the whole answer arrived. The result is still not ok for a status outside 2xx.
    bool keepBodyOfAnyStatus = false;
    // downloadFile() only: the body's SHA-256 digest, computed on the worker as the body arrives,
    // into Result::sha256.
    bool sha256 = false;
};

// Whether url is an https address, or a plain http one of this machine (127.0.0.0/8, ::1 or
// "localhost"): what a transfer kept on https may start from.
bool isHttpsOrLoopback(const QString& url);

// Options with the time-out setting in force.
Options defaultOptions();

// A request for a small answer (a gateway's reply, a description file) ends when it has taken
// this many times the time-out, however slowly its server keeps sending.
inline constexpr int kSmallAnswerDeadlineFactor = 2;
// The overall deadline of a small answer under these options, in seconds.
int smallAnswerDeadline(const Options& options);

struct Result {
    bool ok = false;
    bool cancelled = false;
    long status = 0;      // the HTTP status of the last answer, 0 when none came
    qint64 received = 0;  // bytes of the body received
    QString contentType;  // the Content-Type of the last answer, empty when none came
    bool complete = false;  // a whole answer arrived (of any status: ok says whether it was success)
    QString error;        // what went wrong, empty when ok
    bool tooLarge = false;  // the body was larger than maxBytes (announced or as it came)
    QString sha256;       // with Options::sha256, the digest of the body in lower-case hex when ok
};

// Called on the caller's thread while the transfer runs: bytes received so far and the total the
// server announced (0 when it announced none).
using Progress = std::function<void(qint64 received, qint64 total)>;
// Asked on the caller's thread while the transfer runs; true stops the transfer.
using CancelRequested = std::function<bool()>;

// Downloads url into the file targetPath (replacing it on success).
Result downloadFile(const QString& url, const QString& targetPath, const Options& options = defaultOptions(),
                    const Progress& progress = {}, const CancelRequested& cancel = {});

// Downloads url into memory, within smallAnswerDeadline() unless options set a deadline. body is the answer's body when the result is ok, or, with
// keepBodyOfAnyStatus, when a whole answer of any status arrived; otherwise it is empty.
Result fetch(const QString& url, QByteArray& body, const Options& options = defaultOptions(),
             const Progress& progress = {}, const CancelRequested& cancel = {});

}  // namespace net
