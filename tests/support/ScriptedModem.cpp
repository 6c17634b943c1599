/*
 * Runs the scripted modem. The constructor starts socat, waits for both pseudo-terminal links,
 * opens the modem end without blocking and starts serve() on its own thread. serve() cuts the
 * incoming bytes into commands and hands each one to respond(). respond() records the command and
 * takes its answer from the script under the mutex, then writes the echo and the pieces outside
 * the lock, so a delayed piece never holds up answer() or received(). The destructor stops the
 * thread before closing the descriptor and ending socat.
 */
#include "ScriptedModem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

namespace {

// True only when data is waiting within ms milliseconds; a timeout and a poll error both give
// false.
bool modemReadable(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) > 0 && (p.revents & POLLIN);
}

// Writes all of bytes to the non-blocking descriptor, waiting 1 ms and trying again when the pty
// is full or the call is interrupted; any other error drops the rest.
void modemWrite(int fd, const QByteArray& bytes) {
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
        if (n > 0) {
            at += n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

}  // namespace

ScriptedModem::ScriptedModem(const QString& folder, const QString& name) {
    const QString modemPath = QDir(folder).filePath(name + QStringLiteral("-modem"));
    portPath_ = QDir(folder).filePath(name + QStringLiteral("-port"));
    socat_ = std::make_unique<QProcess>();
    socat_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    socat_->start(QStringLiteral("socat"),
                  {QStringLiteral("pty,raw,echo=0,link=") + modemPath, QStringLiteral("pty,raw,echo=0,link=") + portPath_});
    // If socat does not start, fd_ stays -1 so started() gives false, and the destructor copes
    // because thread_ was never started.
    if (!socat_->waitForStarted(5000)) return;
    QElapsedTimer clock;
    clock.start();
    // socat makes the links a little after it starts; waits up to 5 s for both, then tries to open
    // the modem end anyway.
    while (!(QFileInfo::exists(modemPath) && QFileInfo::exists(portPath_)) && clock.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal; O_NONBLOCK lets
    // serve() read without hanging once stop_ is set.
    fd_ = ::open(QFile::encodeName(modemPath).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) return;
    thread_ = std::thread([this] { serve(); });
}

ScriptedModem::~ScriptedModem() {
    // Set before the join: serve() looks at it at least every 20 ms poll or 2 ms sleep. The
    // descriptor is closed only after the thread has stopped using it.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
    if (socat_->state() != QProcess::NotRunning) {
        socat_->terminate();
        if (!socat_->waitForFinished(3000)) socat_->kill();
        socat_->waitForFinished(1000);
    }
}

void ScriptedModem::answer(const QByteArray& command, const Answer& answer) {
    std::lock_guard lock(mutex_);
    Script& script = script_[command];
    // Once a script's final answer has been given, a new answer replaces the list instead of
    // queueing behind it. For example, A and B are set, and B is served twice; then setting C
    // leaves only C.
    if (script.lastServed) script.answers.clear();
    script.lastServed = false;
    script.answers.append(answer);
}

void ScriptedModem::answerOk(const QByteArray& command, const QByteArray& lines) {
    // With lines "+CSQ: 20,0" the single piece is "\r\n+CSQ: 20,0\r\n\r\nOK\r\n", sent with no
    // delay.
    answer(command, {{0, lines.isEmpty() ? QByteArray("\r\nOK\r\n") : "\r\n" + lines + "\r\n\r\nOK\r\n"}});
}

void ScriptedModem::forget(const QByteArray& command) {
    std::lock_guard lock(mutex_);
    script_.remove(command);
}

QList<QByteArray> ScriptedModem::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void ScriptedModem::serve() {
    // Bytes read but not yet forming a whole command, kept across reads because a command may
    // arrive split.
    QByteArray pending;
    while (!stop_) {
        if (!modemReadable(fd_, 20)) continue;
        char buffer[512];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) continue;
        pending.append(buffer, n);
        for (;;) {
            // During text entry a CR ends nothing, so only Ctrl-Z can close the message.
            const qsizetype cr = textEntry_ ? -1 : pending.indexOf('\r');
            const qsizetype ctrlZ = pending.indexOf('\x1A');
            qsizetype end = -1;
            if (cr >= 0 && (ctrlZ < 0 || cr < ctrlZ)) {
                // An LF right after the CR belongs to the command; give it a moment to arrive.
                if (cr + 1 >= pending.size() && modemReadable(fd_, 30)) break;
                // For example, "AT\r\nAT+CSQ" gives end 4 and leaves "AT+CSQ" pending.
                end = (cr + 1 < pending.size() && pending.at(cr + 1) == '\n') ? cr + 2 : cr + 1;
            } else if (ctrlZ >= 0) {
                end = ctrlZ + 1;
            }
            if (end < 0) break;
            const QByteArray whole = pending.left(end);
            pending.remove(0, end);
            const qsizetype terminator = cr >= 0 && (ctrlZ < 0 || cr < ctrlZ) ? cr : ctrlZ;
            respond(whole.left(terminator), whole);
        }
    }
}

void ScriptedModem::respond(const QByteArray& command, const QByteArray& withTerminator) {
    Answer answer;
    {
        std::lock_guard lock(mutex_);
        received_ << withTerminator;
        auto it = script_.find(command);
        if (it != script_.end() && !it->answers.isEmpty()) {
            if (it->answers.size() > 1) {
                // With more than one answer queued, each is used once, in order.
                answer = it->answers.takeFirst();
            } else {
                answer = it->answers.first();
                // The final answer stays and is given to every later repeat of the command.
                it->lastServed = true;
            }
        }
    }
    if (echo_) modemWrite(fd_, withTerminator);
    // Text entry begins only when the answer's last piece ends with the prompt; any other answer,
    // including none, ends it.
    textEntry_ = !answer.empty() && answer.back().text.endsWith("> ");
    for (const Piece& piece : answer) {
        // Each delay counts from the previous write. Sleeping in 2 ms steps lets the destructor
        // stop the wait partway.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(piece.delayMs);
        while (std::chrono::steady_clock::now() < until && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (stop_) return;
        modemWrite(fd_, piece.text);
    }
}

}  // namespace testing_support
