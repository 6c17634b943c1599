/*
 * Runs one libcurl transfer on a worker thread through run(), which polls the caller's cancel and
 * progress callbacks while events flow. A Shared block carries state between both threads and the
 * libcurl callbacks: onWrite enforces maxBytes and feeds the body to a sink, and onProgress
 * records the announced size and turns a cancel into an abort. perform() sets up libcurl, runs it
 * and maps the outcome to one Result. downloadFile() and fetch() differ in their sink and in what
 * they do afterwards: a save file committed on success, or a byte array kept or cleared.
 */
#include "platform/net/Download.h"

#include "platform/net/NetSettings.h"
#include "platform/net/Transfer.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <atomic>

namespace net {

Options defaultOptions() {
    Options options;
    options.timeoutSeconds = timeoutSeconds();
    return options;
}

// With a 30-second time-out this gives a 60-second deadline.
int smallAnswerDeadline(const Options& options) { return kSmallAnswerDeadlineFactor * detail::timeoutOf(options); }

bool isHttpsOrLoopback(const QString& url) {
    const QUrl address(url);
    if (address.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) return true;
    if (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return false;
    static const QRegularExpression loopbackV4(QStringLiteral("^127(?:\\.[0-9]{1,3}){3}\\z"));
    const QString host = address.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1") ||
           loopbackV4.match(host).hasMatch();
}

namespace {

// Where the body goes; false when it cannot take the bytes.
using Sink = std::function<bool(const char* data, size_t size)>;

// The counters and the cancel flag are atomic because the caller's thread reads or sets them while
// the transfer runs. maxBytes and sink are set before the transfer starts, and the remaining flags
// are written by the callbacks on the worker.
struct Shared {
    std::atomic<qint64> received{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancel{false};
    qint64 maxBytes = 0;
    Sink sink;
    bool sinkFailed = false;
    bool tooLarge = false;
    bool failOnErrorStatus = true;
};

size_t onWrite(char* data, size_t size, size_t count, void* user) {
    auto* shared = static_cast<Shared*>(user);
    const size_t bytes = size * count;
    if (shared->cancel.load()) return 0;
    // Refuses a chunk that would take the body past maxBytes before any of it reaches the sink;
    // returning fewer bytes than given makes libcurl end the transfer with a write error.
    if (shared->received.load() + static_cast<qint64>(bytes) > shared->maxBytes) {
        shared->tooLarge = true;
        return 0;
    }
    if (!shared->sink(data, bytes)) {
        shared->sinkFailed = true;
        return 0;
    }
    shared->received += static_cast<qint64>(bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* shared = static_cast<Shared*>(user);
    // total keeps its last value when the server has announced nothing (0).
    if (total > 0) shared->total = static_cast<qint64>(total);
    // An announced size above the bound stops the transfer before its body arrives; a nonzero
    // return makes libcurl abort.
    if (total > shared->maxBytes) {
        shared->tooLarge = true;
        return 1;
    }
    return shared->cancel.load() ? 1 : 0;
}

// The transfer itself; runs on the worker thread.
Result perform(const QString& url, const Options& options, Shared& shared) {
    Result result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = QStringLiteral("The transfer could not be prepared");
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // Kept on https, a transfer may start over plain http only on this machine, and is never
    // redirected to plain http.
    const bool plainAllowed = !options.httpsOnly || isHttpsOrLoopback(url);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    // Redirects follow httpsOnly alone, so when it is set even a loopback start cannot be
    // redirected to plain http.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, options.httpsOnly ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(shared.maxBytes));
    detail::setCommonOptions(curl, options, errorText);
    if (options.deadlineSeconds > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(options.deadlineSeconds));
    // When error statuses are not failures, an error page's body reaches the sink, and the status
    // check below rejects the result instead.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, shared.failOnErrorStatus ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "TarnevaPU");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &shared);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    const char* contentType = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &contentType) == CURLE_OK && contentType)
        result.contentType = QString::fromLatin1(contentType);
    // complete means a full answer arrived, whatever its status; status 0 means no answer came, as
    // when the connection failed.
    result.complete = code == CURLE_OK && result.status != 0 && !shared.cancel.load() && !shared.sinkFailed &&
                      !shared.tooLarge;
    result.received = shared.received.load();
    // The checks run in this order so the most specific cause wins: a cancel or size abort also
    // leaves libcurl reporting a callback or write error, which would otherwise be shown instead.
    if (shared.cancel.load()) {
        result.cancelled = true;
        result.error = QStringLiteral("The transfer was cancelled");
    } else if (shared.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.tooLarge = true;
        result.error = QStringLiteral("The answer is larger than the %1 bytes expected").arg(shared.maxBytes);
    } else if (code == CURLE_HTTP_RETURNED_ERROR) {
        result.error = QStringLiteral("The server answered with status %1").arg(result.status);
    } else if (shared.sinkFailed) {
        result.error = QStringLiteral("The downloaded data could not be written");
    } else if (code == CURLE_OPERATION_TIMEDOUT && options.deadlineSeconds > 0) {
        result.error = QStringLiteral("The server did not answer within %1 seconds").arg(options.deadlineSeconds);
    } else if (code != CURLE_OK) {
        result.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
    } else if (result.status != 0 && (result.status < 200 || result.status > 299)) {
        result.error = QStringLiteral("The server answered with status %1").arg(result.status);
    } else {
        result.ok = true;
    }
    curl_easy_cleanup(curl);
    return result;
}

// Runs perform() on a worker while this thread's events flow; reports progress and asks about
// cancelling every 50 ms.
Result run(const QString& url, const Options& options, Shared& shared, const Progress& progress,
           const CancelRequested& cancel) {
    // A negative bound becomes 0, so onWrite refuses every body byte.
    shared.maxBytes = qMax<qint64>(0, options.maxBytes);
    Result result;
    detail::runWhileEventsFlow([&] { result = perform(url, options, shared); },
                               [&] {
                                   // The caller's cancel callback is asked only until it has
                                   // answered yes once.
                                   if (cancel && !shared.cancel.load() && cancel()) shared.cancel = true;
                                   if (progress) progress(shared.received.load(), shared.total.load());
                               });
    return result;
}

}  // namespace

Result downloadFile(const QString& url, const QString& targetPath, const Options& options,
                    const Progress& progress, const CancelRequested& cancel) {
    Result result;
    if (url.trimmed().isEmpty()) {
        result.error = QStringLiteral("No address to download from");
        return result;
    }
    // QSaveFile writes to a temporary file beside the target; the target is replaced only by
    // commit().
    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("%1: %2").arg(targetPath, file.errorString());
        return result;
    }
    Shared shared;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    shared.sink = [&file, &digest, &options](const char* data, size_t size) {
        if (options.sha256) digest.addData(QByteArrayView(data, static_cast<qsizetype>(size)));
        return file.write(data, static_cast<qint64>(size)) == static_cast<qint64>(size);
    };
    // The save file and the digest are touched only by the worker until the transfer has ended.
    result = run(url, options, shared, progress, cancel);
    if (!result.ok) {
        // Discards the temporary file, leaving any existing target as it was.
        file.cancelWriting();
        return result;
    }
    // toHex gives lower-case digits; the digest covers exactly the bytes handed to the file.
    if (options.sha256) result.sha256 = QString::fromLatin1(digest.result().toHex());
    // A failed commit still turns an otherwise good download into a failure.
    if (!file.commit()) {
        result.ok = false;
        result.error = QStringLiteral("%1: %2").arg(targetPath, file.errorString());
    }
    return result;
}

Result fetch(const QString& url, QByteArray& body, const Options& options, const Progress& progress,
             const CancelRequested& cancel) {
    body.clear();
    Result result;
    if (url.trimmed().isEmpty()) {
        result.error = QStringLiteral("No address to download from");
        return result;
    }
    Shared shared;
    // With keepBodyOfAnyStatus, libcurl delivers error pages instead of failing on them.
    shared.failOnErrorStatus = !options.keepBodyOfAnyStatus;
    // The body grows in place: one buffer, of the size announced when the server announces one.
    shared.sink = [&body, &shared](const char* data, size_t size) {
        const qint64 total = shared.total.load();
        // The buffer is reserved once, on the first chunk, when a size within the bound has been
        // announced; this avoids repeated regrowth.
        if (body.isEmpty() && total > 0 && total <= shared.maxBytes) body.reserve(static_cast<qsizetype>(total));
        body.append(data, static_cast<qsizetype>(size));
        return true;
    };
    Options bounded = options;
    // The copy bounds the whole transfer and leaves the caller's options unchanged.
    if (bounded.deadlineSeconds <= 0) bounded.deadlineSeconds = smallAnswerDeadline(options);
    result = run(url, bounded, shared, progress, cancel);
    // The body is cleared and its buffer freed unless the result is ok, or unless a whole answer
    // of any status arrived with keepBodyOfAnyStatus.
    if (!result.ok && !(options.keepBodyOfAnyStatus && result.complete)) {
        body.clear();
        body.squeeze();
    }
    return result;
}

}  // namespace net
