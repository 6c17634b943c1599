#pragma once
// The AT dialogue with a GSM modem: commands written to the port, the answer collected in steps
// of one second until a step brings nothing, the answer read and failures reported. Every wait
// returns to the event loop and the dialogue resumes from a timer, so the window handles its
// buttons between steps; a step's continuation is dropped when the dialogue is stopped or
// destroyed. The length of the dialogue's second is given, so tests run the same steps in
// milliseconds.

#include "messaging/ModemPort.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace modem {

// How long one answer may run: the one-second steps in a row that bring text, and its length.
// Past either bound the answer is a failure (a modem that never stops talking, or a device on the
// port that is no modem and writes on its own).
inline constexpr int kAnswerStepBound = 8;
inline constexpr qsizetype kAnswerLengthBound = 4096;

class Dialogue : public QObject {
public:
    using Done = std::function<void()>;
    using TextDone = std::function<void(const QString&)>;
    using AnswerDone = std::function<void(bool ok, const QString& answer)>;
    // Shows a failure in a message box (critical icon, application title).
    using ShowFailure = std::function<void(const QString&)>;

    Dialogue(std::unique_ptr<Port> port, int secondMs = 1000, QObject* parent = nullptr);
    ~Dialogue() override;

    // Every log entry: "<< command", ">> answer", the waits and failures, the port's troubles.
    void setLog(Port::Log log);
    void setShowFailure(ShowFailure show) { showFailure_ = std::move(show); }
    void log(const QString& text) const;

    // Opens the device of COMn with the modem's line settings.
    bool OpenPort(int n);
    void closePort();
    bool isOpen() const { return port_->isOpen(); }

    // Empties the receive buffer, logs the command and writes it.
    void SendCommand(const QString& command);
    // Collects what arrives in steps of one second until a step brings nothing; logs it. An
    // answer past its bounds is given as empty, with answerEndless() set.
    void ReadAvailable(TextDone done);
    // Collects the answer to a message text: at most five rounds of ReadAvailable, with a
    // two-second pause after a round that brought nothing, until it holds OK or an error. An
    // endless round ends it as a failure.
    void WaitResponse(AnswerDone done);
    // The last answer collected ran past its bounds and was dropped.
    bool answerEndless() const { return endless_; }
    // Returns to the event loop for the given seconds.
    void Wait(int seconds, Done done);

    // SendCommand, then ReadAvailable.
    void Exchange(const QString& command, TextDone done);
    // IsOK; otherwise the failure is reported first (logged, and shown when showBox). An
    // endless answer, given as empty, is a failure.
    bool ExpectOK(const QString& answer, bool showBox);
    bool ExpectPrompt(const QString& answer, const QString& prompt, bool showBox);
    void ReportError(const QString& answer, bool showBox);
    // The modem's manufacturer, or "?" when the port holds no answering modem.
    void IdentifyModem(TextDone done);

    // Drops every step still to come; the port stays as it is.
    void stop();
    // The text received since the last command.
    QString RxBuffer;

private:
    void after(int ms, Done step);
    void readStep(QString collected, int steps, TextDone done);
    void responseRound(int round, QString collected, AnswerDone done);

    std::unique_ptr<Port> port_;
    int secondMs_;
    Port::Log log_;
    ShowFailure showFailure_;
    quint64 generation_ = 0;
    bool endless_ = false;
};

}  // namespace modem
