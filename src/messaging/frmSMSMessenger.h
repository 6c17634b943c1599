#pragma once
// The modem sender window: finds the GSM modems on COM1 to COM16, shows the chosen modem's
// state, and sends the waiting outbox rows through it one after the other, marking each row
// sent ("1") or failed ("3"). Search, status and the send run are dialogues that resume from
// the event loop, so Pause, Quit and a refresh arrive between their steps. One instance for the
// whole program.

#include "common/DatabaseStep.h"
#include "messaging/ModemDialogue.h"
#include "messaging/Outbox.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
struct AppState;

class frmSMSMessenger : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSMessenger(AppState& app, QWidget* parent = nullptr);
    ~frmSMSMessenger() override;

    // The open instance, nullptr when none.
    static frmSMSMessenger* openInstance();
    // The length of the dialogue's second for windows made from now on (tests shorten it).
    static void setDialogueSecondMs(int ms);

    // True when the device of COMn can be opened.
    static bool COMAvailable(qint16 n);
    // Asks a running send to pause; once it has stopped, the outbox is read again and a new
    // run starts. False when the outbox could not be read.
    bool RefreshOutBox(quint8 seconds);
    // Reads the waiting rows again as the window's load does (at the end of a run in progress).
    void reloadOutbox();

    bool isBusy() const { return busy_ != Busy::Idle; }
    // The number of waiting rows the window holds (read by Load, a refresh or a reload).
    std::size_t outboxCount() const { return rsOutbox_.size(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Busy { Idle, Searching, Status, Running };

    void Load();
    void loadOutboxRows();
    void Search();
    void searchPort(int n);
    void endSearch();
    void Status();
    void endStatus();
    // How a message ended.
    struct MessageOutcome {
        QString status;                       // written into the row; empty: the row stays waiting
        bool endsRun = false;                 // the modem's answer ends the run
        std::optional<QString> headerAnswer;  // no prompt came: this answer is reported in a box
    };
    void SendRun();
    void sendRow();
    void sendMessage(const outbox::Message& row);
    void messageDone(const outbox::Message& row, const MessageOutcome& outcome);
    void rowDone(bool endsRun);
    void endRun();
    void finishRun();  // the run's end without what follows it (closing or the next task)
    void Pause();
    void Quit();
    void Animate();
    void afterIdle();
    void activated();
    void showCritical(const QString& text);
    void setRunStatus(int position, bool withFourthLine);
    void Log(const QString& text);
    QString tag(QPushButton* button) const;
    void setTag(QPushButton* button, const QString& value);

    AppState& app_;
    modem::Dialogue* dialogue_;
    std::vector<outbox::Message> rsOutbox_;
    std::size_t current_ = 0;
    std::optional<DatabaseStep> currentMessage_;
    qint16 SentCount = 0;
    qint16 FailedCount = 0;
    qint16 AnimFrame = 0;
    bool NetRegistered = false;
    QString SimUserName;
    QString SimNumber;
    QString SimImsi;
    Busy busy_ = Busy::Idle;
    bool ignoreActivation_ = false;
    bool activationQueued_ = false;
    bool refreshAfterRun_ = false;
    bool reloadAfterRun_ = false;
    bool resumeAfterRun_ = false;

    QComboBox* lstModems_;
    QPushButton* cmdSearchModem_;
    QPushButton* cmdSend_;
    QPushButton* cmdPause_;
    QPushButton* cmdExit_;
    QLabel* lblStatus_;
    QLabel* lblSignal_;
    QLabel* lblNetReg_;
    QLabel* lblSimPin_;
    QLabel* lblSimID_;
    QLabel* lblUser_;
    QLabel* lblMobileNo_;
    QLabel* imgReg_[2];
    QLabel* imgProgress_;
    QProgressBar* prgSMS_;
    QPlainTextEdit* txtLog_;
    QTimer* tmrAnim_;
    std::vector<QPixmap> imgAnimate_;
};

// What a window that has queued waiting rows does last: refreshes the open sender window while
// gMessengerOpen is set, otherwise shows the sender window (reading the outbox again when it
// was open already).
void HandOverToModemSender(AppState& app);
