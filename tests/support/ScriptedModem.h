#pragma once
// A scripted GSM modem for tests: socat makes a pair of pseudo-terminals, the program opens one
// end (portPath) as its serial port, and this modem drives the other from its own thread. It
// reads each command as it arrives (a command ends with CR, with an LF after it taken along; after
// an answer ending with the prompt "> " the message text ends with Ctrl-Z, CRs included), echoes
// it, and answers from the script of that command:
// pieces of text, each after a delay. A command without a script gets no answer at all.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QProcess;

namespace testing_support {

class ScriptedModem {
public:
    struct Piece {
        int delayMs = 0;  // after the echo or the piece before
        QByteArray text;
    };
    using Answer = std::vector<Piece>;

    // Makes the pair with links folder/<name>-modem and folder/<name>-port.
    ScriptedModem(const QString& folder, const QString& name = QStringLiteral("modem"));
    ~ScriptedModem();
    ScriptedModem(const ScriptedModem&) = delete;
    ScriptedModem& operator=(const ScriptedModem&) = delete;

    bool started() const { return fd_ >= 0; }
    // The end the program opens.
    QString portPath() const { return portPath_; }

    // The answer to a command, given without its terminator ("AT+CSQ", "AT+CMGS=\"98\"", the
    // message text). Answers set for one command are used in turn; the last one stays until
    // the next is set.
    void answer(const QByteArray& command, const Answer& answer);
    // "\r\n<lines>\r\n\r\nOK\r\n" as one piece: the usual answer with information lines.
    void answerOk(const QByteArray& command, const QByteArray& lines = {});
    // The command gets no answer any more.
    void forget(const QByteArray& command);
    void setEcho(bool echo) { echo_ = echo; }

    // Every command received, terminator included, in order.
    QList<QByteArray> received() const;

private:
    void serve();
    void respond(const QByteArray& command, const QByteArray& withTerminator);

    std::unique_ptr<QProcess> socat_;
    QString portPath_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<bool> echo_{true};
    bool textEntry_ = false;  // after a "> " prompt: the text runs to Ctrl-Z
    mutable std::mutex mutex_;
    struct Script {
        QList<Answer> answers;
        bool lastServed = false;  // the last answer was given and stays until another is set
    };
    QMap<QByteArray, Script> script_;
    QList<QByteArray> received_;
    std::thread thread_;
};

}  // namespace testing_support
