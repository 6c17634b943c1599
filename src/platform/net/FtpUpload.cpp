/*
 * Uploads one local file to an FTP server. uploadFile() checks the host and the remote name, opens
 * the file, then runs libcurl on a worker through runWhileEventsFlow. On the worker, the callbacks
 * read the file into libcurl, record the bytes sent and gather the server's reply text under a
 * mutex. On the caller's thread, the loop polls cancel, hands out complete reply lines and reports
 * progress. After the transfer, any reply text left is handed out in full.
 */
#include "platform/net/FtpUpload.h"

#include "platform/net/Transfer.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <mutex>

namespace net {

namespace {

// file points to uploadFile's local QFile. sent, total and cancel are atomic because both threads
// touch them, and pendingReplies is guarded by linesMutex.
struct UploadShared {
    QFile* file = nullptr;
    std::atomic<qint64> sent{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancel{false};
    bool readFailed = false;
    std::mutex linesMutex;
    QByteArray pendingReplies;  // the server's reply text not yet handed to the caller
};

size_t onUploadRead(char* buffer, size_t size, size_t count, void* user) {
    auto* shared = static_cast<UploadShared*>(user);
    // Aborting from the read callback ends the transfer with an error, while a read of 0 bytes
    // marks the end of the file.
    if (shared->cancel.load()) return CURL_READFUNC_ABORT;
    const qint64 read = shared->file->read(buffer, static_cast<qint64>(size * count));
    if (read < 0) {
        shared->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(read);
}

// Uses libcurl's upload counters (the last two arguments), not the download ones.
int onUploadProgress(void* user, curl_off_t, curl_off_t, curl_off_t total, curl_off_t now) {
    auto* shared = static_cast<UploadShared*>(user);
    if (total > 0) shared->total = static_cast<qint64>(total);
    shared->sent = static_cast<qint64>(now);
    return shared->cancel.load() ? 1 : 0;
}

// Only what the server sent is kept: the commands going out carry the password.
int onFtpDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    // Outgoing commands arrive as CURLINFO_HEADER_OUT and are dropped here, so PASS never enters
    // the buffer.
    if (type != CURLINFO_HEADER_IN) return 0;
    auto* shared = static_cast<UploadShared*>(user);
    const std::lock_guard lock(shared->linesMutex);
    shared->pendingReplies.append(data, static_cast<qsizetype>(size));
    return 0;
}

// Hands the complete reply lines received so far to the caller.
void deliverReplies(UploadShared& shared, const ServerReply& serverReply, bool all) {
    QByteArray text;
    {
        const std::lock_guard lock(shared.linesMutex);
        // Without all, only the text up to the last line end is taken: "220 Hi\r\n331 Pa" hands
        // out "220 Hi" and keeps "331 Pa" for later. With no line end, lastIndexOf gives -1, so
        // end is 0 and nothing is taken.
        const qsizetype end = all ? shared.pendingReplies.size() : shared.pendingReplies.lastIndexOf('\n') + 1;
        text = shared.pendingReplies.left(end);
        shared.pendingReplies.remove(0, end);
    }
    // The text is removed even when nobody listens, so the buffer does not keep growing.
    if (!serverReply) return;
    // Splitting after a final line end leaves an empty last piece, which is skipped below along
    // with blank lines.
    for (const QString& line : QString::fromUtf8(text).split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (!line.isEmpty()) serverReply(line);
    }
}

}  // namespace

bool isPlainHost(const QString& host) {
    // Accepts either a bracketed IPv6 form or dot-separated labels of letters, digits and inner
    // hyphens (at most 63 characters each), then an optional port of up to five digits.
    static const QRegularExpression plain(QStringLiteral(
        "^(?:\\[[0-9A-Fa-f:.]+\\]|[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
        "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*)(?::([0-9]{1,5}))?\\z"));
    const QRegularExpressionMatch match = plain.match(host);
    if (!match.hasMatch()) return false;
    const QString port = match.captured(1);
    // The pattern allows any five digits, so the range is checked here: "host:2121" passes, while
    // "host:0" and "host:99999" do not.
    return port.isEmpty() || (port.toInt() >= 1 && port.toInt() <= 65535);
}

Result uploadFile(const QString& file, const FtpAccount& account, const QString& remoteName,
                  const Options& options, const Progress& progress, const CancelRequested& cancel,
                  const ServerReply& serverReply) {
    Result result;
    if (!isPlainHost(account.host)) {
        result.error = QStringLiteral("The FTP server's address is not usable");
        return result;
    }
    // The name must be a single path segment; it is percent-encoded below, so spaces and other
    // characters reach the server inside that segment.
    if (remoteName.isEmpty() || remoteName.contains(u'/')) {
        result.error = QStringLiteral("The name for the uploaded file is not usable");
        return result;
    }
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("%1: %2").arg(file, source.errorString());
        return result;
    }
    UploadShared shared;
    shared.file = &source;
    const qint64 size = source.size();
    const QByteArray address = "ftp://" + account.host.toUtf8() + '/' + QUrl::toPercentEncoding(remoteName);
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();

    detail::runWhileEventsFlow(
        [&] {
            CURL* curl = curl_easy_init();
            if (!curl) {
                result.error = QStringLiteral("The transfer could not be prepared");
                return;
            }
            char errorText[CURL_ERROR_SIZE] = {0};
            curl_easy_setopt(curl, CURLOPT_URL, address.constData());
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
            // CURLUSESSL_TRY asks for TLS and carries on in plain FTP when the server does not
            // offer it.
            curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
            detail::setCommonOptions(curl, options, errorText);
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
            curl_easy_setopt(curl, CURLOPT_READFUNCTION, onUploadRead);
            curl_easy_setopt(curl, CURLOPT_READDATA, &shared);
            curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onUploadProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared);
            curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onFtpDebug);
            curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &shared);
            // Verbose mode is what makes libcurl call the debug function that collects the
            // replies.
            curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

            const CURLcode code = curl_easy_perform(curl);
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
            curl_off_t uploaded = 0;
            // The bytes libcurl actually sent; comparing them with the file's size below detects a
            // short upload.
            curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
            result.received = static_cast<qint64>(uploaded);
            // A cancel is reported first because it also makes libcurl return an abort code.
            if (shared.cancel.load()) {
                result.cancelled = true;
                result.error = QStringLiteral("The transfer was cancelled");
            } else if (shared.readFailed) {
                result.error = QStringLiteral("%1: %2").arg(file, source.errorString());
            } else if (code != CURLE_OK) {
                result.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(code));
            } else if (result.received != size) {
                result.error = QStringLiteral("The server took %1 of %2 bytes").arg(result.received).arg(size);
            } else {
                result.ok = true;
            }
            curl_easy_cleanup(curl);
        },
        [&] {
            if (cancel && !shared.cancel.load() && cancel()) shared.cancel = true;
            deliverReplies(shared, serverReply, false);
            if (progress) progress(shared.sent.load(), shared.total.load());
        });
    // Runs once the worker has finished and hands out the remainder, including a last line without
    // a line end.
    deliverReplies(shared, serverReply, true);
    return result;
}

}  // namespace net
