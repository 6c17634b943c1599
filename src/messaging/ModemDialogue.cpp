/*
 * Drives the modem conversation through the port's receive callback and single-shot timers.
 * onReceived appends to RxBuffer, SendCommand empties it, and readStep drains it once a second.
 * Every delayed step goes through after(), which records generation_. stop() raises that counter,
 * so any step scheduled earlier does nothing. Results come back only through continuations, so
 * callers chain Exchange and ExpectOK inside them.
 */
#include "messaging/ModemDialogue.h"

#include "messaging/AtAnswers.h"

#include <QTimer>

namespace modem {

Dialogue::Dialogue(std::unique_ptr<Port> port, int secondMs, QObject* parent)
    : QObject(parent), port_(std::move(port)), secondMs_(secondMs) {
    // Text past the length bound is not kept: the answer fails on its length anyway.
    port_->onReceived = [this](const QByteArray& bytes) {
        // The buffer stops at one character past the bound, enough for readStep to see the length
        // exceeded: with 4090 held and 20 bytes arriving, room is 7 and 7 are kept.
        const qsizetype room = kAnswerLengthBound + 1 - RxBuffer.size();
        if (room > 0) RxBuffer += at::ModemText(bytes.left(room));
    };
}

Dialogue::~Dialogue() {
    stop();
    // Callbacks are detached before close, so nothing the port reports while closing reaches this
    // dialogue.
    port_->onReceived = nullptr;
    port_->log = nullptr;
    port_->close();
}

void Dialogue::setLog(Port::Log log) {
    log_ = std::move(log);
    port_->log = log_;
}

void Dialogue::log(const QString& text) const {
    if (log_) log_(text);
}

bool Dialogue::OpenPort(int n) {
    // A port already open gives false and is left as it is.
    if (port_->isOpen()) return false;
    return port_->open(DevicePath(n));
}

void Dialogue::closePort() { port_->close(); }

void Dialogue::SendCommand(const QString& command) {
    // Emptied first, so late text from an earlier command is not read as this command's answer.
    RxBuffer.clear();
    log(QStringLiteral("<< ") + command);
    port_->write(at::ModemBytes(command));
}

void Dialogue::after(int ms, Done step) {
    // The step runs only if stop() has not been called since it was scheduled.
    const quint64 generation = generation_;
    QTimer::singleShot(ms, this, [this, generation, step = std::move(step)] {
        if (generation == generation_) step();
    });
}

// With secondMs 1000, Wait(2) is 2000 ms; tests pass a shorter second.
void Dialogue::Wait(int seconds, Done done) { after(seconds * secondMs_, std::move(done)); }

namespace {
const QString kEndlessText = QStringLiteral("The answer from the phone does not end");
}

void Dialogue::ReadAvailable(TextDone done) {
    // Reset on every read, so answerEndless() speaks of the last answer only.
    endless_ = false;
    readStep(QString(), 0, std::move(done));
}

void Dialogue::readStep(QString collected, int steps, TextDone done) {
    Wait(1, [this, collected = std::move(collected), steps, done = std::move(done)]() mutable {
        const QString taken = RxBuffer;
        RxBuffer.clear();
        if (!taken.isEmpty()) {
            collected += taken;
            // Counting from steps 0, the eighth step in a row that brings text fails, as does text
            // over 4096 characters.
            if (steps + 1 >= kAnswerStepBound || collected.size() > kAnswerLengthBound) {
                endless_ = true;
                log(QStringLiteral(">> ") + collected.left(kAnswerLengthBound));
                log(kEndlessText);
                done(QString());
                return;
            }
            readStep(std::move(collected), steps + 1, std::move(done));
            return;
        }
        // A silent step ends the answer; silence alone logs nothing and gives an empty text.
        if (!collected.isEmpty()) log(QStringLiteral(">> ") + collected);
        done(collected);
    });
}

void Dialogue::WaitResponse(AnswerDone done) { responseRound(1, QString(), std::move(done)); }

void Dialogue::responseRound(int round, QString collected, AnswerDone done) {
    ReadAvailable([this, round, collected = std::move(collected), done = std::move(done)](const QString& text) mutable {
        if (endless_) {
            done(false, QString());
            return;
        }
        collected += text;
        // An answer holding both OK and an error counts as OK.
        if (at::IsOK(collected) || at::IsAnyError(collected)) {
            done(at::IsOK(collected), collected);
            return;
        }
        auto next = [this, round, collected, done = std::move(done)]() mutable {
            // After round 5 the text so far is given with false.
            if (round >= 5)
                done(false, collected);
            else
                responseRound(round + 1, std::move(collected), std::move(done));
        };
        // A round that brought text goes straight on, though ReadAvailable has already waited at
        // least one second; an empty round waits two more.
        if (!text.isEmpty()) {
            next();
            return;
        }
        log(QStringLiteral("Nothing new received, waiting 2s..."));
        Wait(2, std::move(next));
    });
}

void Dialogue::Exchange(const QString& command, TextDone done) {
    SendCommand(command);
    ReadAvailable(std::move(done));
}

void Dialogue::ReportError(const QString& answer, bool showBox) {
    // An endless answer reaches here as empty, so the endless flag picks its own text over "No
    // answer from phone".
    const QString message = endless_ ? kEndlessText : at::FailureText(answer);
    log(message);
    // The box needs both showBox and a ShowFailure set; logging happens either way.
    if (showBox && showFailure_) showFailure_(message);
}

bool Dialogue::ExpectOK(const QString& answer, bool showBox) {
    if (at::IsOK(answer)) return true;
    ReportError(answer, showBox);
    return false;
}

bool Dialogue::ExpectPrompt(const QString& answer, const QString& prompt, bool showBox) {
    if (at::EndsWithPrompt(answer, prompt)) return true;
    ReportError(answer, showBox);
    return false;
}

void Dialogue::IdentifyModem(TextDone done) {
    Exchange(QStringLiteral("AT") + at::kCrLf, [this, done = std::move(done)](const QString& answer) mutable {
        // showBox is false, so a port without a modem gives "?" and only a log entry.
        if (!ExpectOK(answer, false)) {
            done(QStringLiteral("?"));
            return;
        }
        Exchange(QStringLiteral("AT+CGMI") + at::kCrLf, [this, done = std::move(done)](const QString& answer) {
            // RxBuffer keeps the full CGMI answer for whoever reads it after done.
            RxBuffer = answer;
            if (!ExpectOK(answer, false)) {
                done(QStringLiteral("?"));
                return;
            }
            const auto maker = at::Manufacturer(answer);
            if (!maker) {
                // The answer lacks the line or its ": ".
                if (showFailure_) showFailure_(QStringLiteral("Error: 9 - Subscript out of range"));
                done(QStringLiteral("?"));
                return;
            }
            done(*maker);
        });
    });
}

// Raising the counter invalidates every step already scheduled.
void Dialogue::stop() { ++generation_; }

}  // namespace modem
