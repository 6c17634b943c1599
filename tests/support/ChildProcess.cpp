/*
 * Runs work in a forked child after changing that child's limits or capabilities, and brings back
 * the text the work returned through a pipe. The parent reads until the child closes its end, then
 * reaps it. A child that did not exit with status 0 has its text replaced by a status message.
 * kNoCondition comes back when the condition could not be set, so a caller can tell a skipped
 * condition from a result.
 */
#include "ChildProcess.h"

#include "FileSizeLimit.h"

#include <QByteArray>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {

const QString kNoCondition = QStringLiteral("no condition");

// Forks; the child runs the work, its text sent back through a pipe.
QString inChild(const std::function<QString()>& work) {
    int out[2];
    if (::pipe(out) != 0) return QStringLiteral("no pipe");
    const pid_t child = ::fork();
    // In the child, _exit ends it without running the test process's atexit handlers or static
    // destructors.
    if (child == 0) {
        ::close(out[0]);
        const QByteArray text = work().toUtf8();
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(out[1], text.constData() + done, size_t(text.size() - done));
            if (n <= 0) break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    // The loop reaches end of file only because the parent's copy of the write end was closed
    // first.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal, such as one from a file size limit, reports here instead of
    // giving partial text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return QStringLiteral("child ended with status %1").arg(status);
    return QString::fromUtf8(text);
}

}  // namespace

QString InChildWithFileSizeLimit(rlim_t limit, const std::function<QString()>& work) {
    return inChild([&] {
        const FileSizeLimit full(limit);
        return full.applied() ? work() : kNoCondition;
    });
}

QString InChildWithoutWriteOverride(const std::function<QString()>& work) {
    return inChild([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (::syscall(SYS_capget, &header, data) != 0) return kNoCondition;
        for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            // Capability bits span two 32-bit words: cap / 32 picks the word and cap % 32 the bit.
            // For example, a capability numbered 35 is bit 3 of data[1].
            data[cap / 32].effective &= ~(1u << (cap % 32));
            data[cap / 32].permitted &= ~(1u << (cap % 32));
        }
        // Dropping the bits from permitted as well as effective keeps the child from raising them
        // again.
        return ::syscall(SYS_capset, &header, data) == 0 ? work() : kNoCondition;
    });
}

}  // namespace testing_support
