/*
 * The SMS sender's window finds modems on serial ports 1 to 16, reads the chosen modem's state
 * through a chain of AT exchanges, and sends the outbox's waiting messages one at a time, storing
 * each outcome in the database. All modem work is asynchronous: each Exchange takes a callback,
 * and busy_ (Idle, Searching, Status, Running) keeps a search, a status read and a run from
 * sharing the one dialogue's port. Requests that arrive while busy are kept in the refresh, reload
 * and resume flags, and afterIdle replays them when the work ends. Button tags carry the run's
 * state: cmdSend_ holds 0 for an empty outbox, 1 for ready and 2 for running, while a 1 on
 * cmdPause_ or cmdExit_ asks a run to stop after its current message.
 */
#include "messaging/frmSMSMessenger.h"

#include "common/AppState.h"
#include "messaging/AtAnswers.h"
#include "platform/db/Database.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/WindowActivation.h"
#include "shell/mdiMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The live window: the constructor sets it, and the destructor clears it only while it still
// points at that window. openInstance returns it.
frmSMSMessenger* gOpenMessenger = nullptr;
// The length of a dialogue second, read only by the constructor, so setDialogueSecondMs affects
// dialogues created afterwards.
int gDialogueSecondMs = 1000;

const QString kNotSet = QStringLiteral("Not Set");

// The eight frames of the run's animation: a ring of dots with one lit, going round.
std::vector<QPixmap> messengerFrames() {
    std::vector<QPixmap> frames;
    for (int frame = 0; frame < 8; ++frame) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int dot = 0; dot < 8; ++dot) {
            // Eight positions 45 degrees apart, clockwise from the top. Dot 0 sits at (16, 5) and
            // dot 2 at angle pi/2 sits at (27, 16).
            const double angle = dot * M_PI / 4;
            const QPointF centre(16 + 11 * std::sin(angle), 16 - 11 * std::cos(angle));
            // The lit dot is blue and has a radius of 4, the others are grey with a radius of 3,
            // so the bright dot seems to travel round as the frames follow each other.
            p.setBrush(dot == frame ? QColor(0, 110, 200) : QColor(190, 200, 210));
            p.drawEllipse(centre, dot == frame ? 4.0 : 3.0, dot == frame ? 4.0 : 3.0);
        }
        frames.push_back(pixmap);
    }
    return frames;
}

// Not registered: a red disc with a cross; registered: a green disc with a tick.
QPixmap registrationPicture(bool registered) {
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(registered ? QColor(40, 160, 60) : QColor(200, 40, 40));
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(QPen(Qt::white, 2.5));
    if (registered) {
        p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(9, 14), QPointF(15, 6)}));
    } else {
        p.drawLine(QPointF(6, 6), QPointF(14, 14));
        p.drawLine(QPointF(14, 6), QPointF(6, 14));
    }
    return pixmap;
}

// The window is the parent and so owns and deletes the button; the object name matches the
// control's handler names.
QPushButton* messengerButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

QLabel* messengerLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

frmSMSMessenger::frmSMSMessenger(AppState& app, QWidget* parent)
    : QWidget(parent), app_(app), imgAnimate_(messengerFrames()) {
    setObjectName(QStringLiteral("frmSMSMessenger"));
    setWindowTitle(QStringLiteral("SMS Messenger"));
    // The window is deleted once a close is accepted, and its destructor then clears
    // gOpenMessenger.
    setAttribute(Qt::WA_DeleteOnClose);
    gOpenMessenger = this;

    lstModems_ = new QComboBox(this);
    lstModems_->setObjectName(QStringLiteral("lstModems"));
    cmdSearchModem_ = messengerButton(QStringLiteral("cmdSearchModem"), QStringLiteral("Search Modem"), this);
    cmdSend_ = messengerButton(QStringLiteral("cmdSend"), QStringLiteral("Send"), this);
    cmdPause_ = messengerButton(QStringLiteral("cmdPause"), QStringLiteral("Pause"), this);
    cmdExit_ = messengerButton(QStringLiteral("cmdExit"), QStringLiteral("Quit"), this);
    // Send becomes enabled only once a modem's status read confirms text mode with rows waiting,
    // or through reloadOutbox or Pause. Pause becomes enabled only during a run.
    cmdSend_->setEnabled(false);
    cmdPause_->setEnabled(false);
    lblStatus_ = messengerLabel(QStringLiteral("lblStatus"), QString(), this);
    lblStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the four lines that setRunStatus can write.
    lblStatus_->setMinimumHeight(4 * fontMetrics().lineSpacing());
    lblSignal_ = messengerLabel(QStringLiteral("lblSignal"), QStringLiteral("Signal Strength"), this);
    lblNetReg_ = messengerLabel(QStringLiteral("lblNetReg"), QStringLiteral("Net Connection"), this);
    lblSimPin_ = messengerLabel(QStringLiteral("lblSimPin"), QStringLiteral("Mobile Locked with  PIN"), this);
    lblSimID_ = messengerLabel(QStringLiteral("lblSimID"), QStringLiteral("SIM Number"), this);
    lblUser_ = messengerLabel(QStringLiteral("lblUser"), QStringLiteral("User Name"), this);
    lblMobileNo_ = messengerLabel(QStringLiteral("lblMobileNo"), QStringLiteral("Mobile No"), this);
    // imgReg_[0] is the red cross and imgReg_[1] the green tick; only the cross shows until Status
    // finds the modem registered.
    for (int i = 0; i < 2; ++i) {
        imgReg_[i] = messengerLabel(QStringLiteral("imgReg_%1").arg(i), QString(), this);
        imgReg_[i]->setPixmap(registrationPicture(i == 1));
        imgReg_[i]->setVisible(i == 0);
    }
    imgProgress_ = messengerLabel(QStringLiteral("imgProgress"), QString(), this);
    imgProgress_->setFixedSize(32, 32);
    imgProgress_->setPixmap(imgAnimate_.front());
    prgSMS_ = new QProgressBar(this);
    prgSMS_->setObjectName(QStringLiteral("prgSMS"));
    // A placeholder range until SendRun sets the maximum to the number of rows.
    prgSMS_->setRange(0, 1);
    prgSMS_->setValue(0);
    prgSMS_->setTextVisible(false);
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    tmrAnim_ = new QTimer(this);
    tmrAnim_->setObjectName(QStringLiteral("tmrAnim"));
    // 250 ms per frame, so the eight frames make a full turn in two seconds.
    tmrAnim_->setInterval(250);

    // Left: the modem list and the chosen modem's state, one line each; right: the outbox and
    // the run; below: the log.
    auto* modemRow = new QHBoxLayout;
    modemRow->addWidget(lstModems_, 1);
    modemRow->addWidget(cmdSearchModem_);
    auto* netRow = new QHBoxLayout;
    netRow->addWidget(imgReg_[0]);
    netRow->addWidget(imgReg_[1]);
    netRow->addWidget(lblNetReg_, 1);
    auto* left = new QVBoxLayout;
    left->setSpacing(1);
    left->addLayout(modemRow);
    left->addLayout(netRow);
    for (QLabel* label : {lblSignal_, lblSimPin_, lblSimID_, lblUser_, lblMobileNo_}) left->addWidget(label);
    left->addStretch();
    lblStatus_->setWordWrap(true);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(prgSMS_, 1);
    progressRow->addWidget(imgProgress_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSend_);
    buttons->addWidget(cmdPause_);
    buttons->addWidget(cmdExit_);
    auto* right = new QVBoxLayout;
    right->addWidget(lblStatus_, 1);
    right->addLayout(progressRow);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 11);
    top->addLayout(right, 9);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(txtLog_, 1);
    // 8535 by 3960 twips.
    setFixedSize(569, 264);

    // The dialogue takes ownership of the port through the unique_ptr, and the window owns the
    // dialogue.
    auto* port = new modem::SerialPort;
    dialogue_ = new modem::Dialogue(std::unique_ptr<modem::Port>(port), gDialogueSecondMs, this);
    // The dialogue's log lines go to the log box, and its failures go to a critical box that does
    // not trigger the activation search.
    dialogue_->setLog([this](const QString& text) { Log(text); });
    dialogue_->setShowFailure([this](const QString& text) { showCritical(text); });

    connect(cmdSearchModem_, &QPushButton::clicked, this, &frmSMSMessenger::Search);
    connect(lstModems_, &QComboBox::activated, this, [this] { Status(); });
    // Send is clickable during a run only after Pause, which relabels it Resume. The run is still
    // finishing its message, so the resume waits in resumeAfterRun_ until afterIdle runs.
    connect(cmdSend_, &QPushButton::clicked, this, [this] {
        if (busy_ == Busy::Running)
            resumeAfterRun_ = true;  // Resume before the paused run has stopped
        else
            SendRun();
    });
    connect(cmdPause_, &QPushButton::clicked, this, &frmSMSMessenger::Pause);
    connect(cmdExit_, &QPushButton::clicked, this, &frmSMSMessenger::Quit);
    connect(tmrAnim_, &QTimer::timeout, this, &frmSMSMessenger::Animate);
    // Each activation may start a modem search when the list is empty (see activated).
    ui::onActivation(this, [this] { activated(); });

    // Load runs last, because it writes the tags and the status label of the controls built above.
    Load();
}

frmSMSMessenger::~frmSMSMessenger() {
    if (gOpenMessenger == this) gOpenMessenger = nullptr;
    // Taken away in the middle of a search or a run (its main window going) without being closed:
    // the hourglass goes with it.
    if (busy_ != Busy::Idle) QApplication::restoreOverrideCursor();
}

frmSMSMessenger* frmSMSMessenger::openInstance() { return gOpenMessenger; }

// Zero or negative values fall back to 1000.
void frmSMSMessenger::setDialogueSecondMs(int ms) { gDialogueSecondMs = ms > 0 ? ms : 1000; }

bool frmSMSMessenger::COMAvailable(qint16 n) { return modem::COMAvailable(n); }

// The tag is a dynamic property; a tag that was never set reads as an empty string.
QString frmSMSMessenger::tag(QPushButton* button) const { return button->property("Tag").toString(); }

void frmSMSMessenger::setTag(QPushButton* button, const QString& value) { button->setProperty("Tag", value); }

void frmSMSMessenger::Log(const QString& text) {
    QString entry = text;
    // Carriage returns become line feeds so that each modem line gets its own log line; CRLF is
    // replaced first so it yields one break, not two. For example "OK\r\n" becomes "OK\n".
    entry.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    txtLog_->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")) +
                             u' ' + entry);
    // Keeps the newest entry in view.
    txtLog_->verticalScrollBar()->setValue(txtLog_->verticalScrollBar()->maximum());
}

void frmSMSMessenger::showCritical(const QString& text) {
    // Closing our own box activates the window again; that is no reason to search.
    ignoreActivation_ = true;
    ui::critical(text, ui::kAppTitle, this);
    // The flag is cleared on a later event-loop turn, after the activation caused by closing the
    // box has been handled.
    QTimer::singleShot(0, this, [this] { ignoreActivation_ = false; });
}

// ---- load and outbox ------------------------------------------------------------------------

void frmSMSMessenger::loadOutboxRows() {
    // The run restarts at the first of the freshly read rows.
    rsOutbox_ = outbox::WaitingMessages(app_.db());
    current_ = 0;
}

// Reads the waiting rows and resets the tags and counters; a database error is logged and handled
// as an empty outbox.
void frmSMSMessenger::Load() {
    try {
        loadOutboxRows();
    } catch (const db::Error& e) {
        rsOutbox_.clear();
        Log(e.message());
    }
    if (rsOutbox_.empty()) {
        // Tag 0 makes SendRun beep and refuse.
        setTag(cmdSend_, QStringLiteral("0"));
        lblStatus_->setText(QStringLiteral("Out box Empty"));
    } else {
        setTag(cmdSend_, QStringLiteral("1"));
        lblStatus_->setText(QString::number(rsOutbox_.size()) + QStringLiteral(" Messages are waiting for dispatch in outbox"));
    }
    setTag(cmdPause_, QStringLiteral("0"));
    setTag(cmdExit_, QString());
    SentCount = 0;
    FailedCount = 0;
}

// Load zeroes the counters, so they are saved and put back to keep a session's totals across the
// reload. During a run the reload is deferred to afterIdle.
void frmSMSMessenger::reloadOutbox() {
    if (busy_ == Busy::Running) {
        reloadAfterRun_ = true;
        return;
    }
    const qint16 sent = SentCount;
    const qint16 failed = FailedCount;
    Load();
    SentCount = sent;
    FailedCount = failed;
    // Send is enabled only when rows are waiting and a modem is chosen; otherwise it keeps its
    // previous state.
    if (tag(cmdSend_) == QLatin1String("1") && lstModems_->currentIndex() >= 0) cmdSend_->setEnabled(true);
}

// During a run this asks the run to pause after its message and defers the refresh. During a
// search or status read it only defers. When idle it reloads and starts a run. It returns false
// only when reading the rows fails.
bool frmSMSMessenger::RefreshOutBox(quint8 seconds) {
    Q_UNUSED(seconds);  // the run stops after its current message, however long that takes
    if (busy_ == Busy::Running) {
        setTag(cmdPause_, QStringLiteral("1"));
        cmdPause_->setEnabled(false);
        lblStatus_->setText(QStringLiteral("Waiting for pause.."));
        refreshAfterRun_ = true;
        return true;
    }
    if (busy_ != Busy::Idle) {
        refreshAfterRun_ = true;
        return true;
    }
    try {
        loadOutboxRows();
    } catch (const db::Error& e) {
        Log(e.message());
        return false;
    }
    SendRun();
    return true;
}

// A pending refresh wins and clears the other flags, because RefreshOutBox reloads and starts a
// run itself. Otherwise a reload comes before a resume, so a resumed run sends the reloaded rows.
void frmSMSMessenger::afterIdle() {
    if (refreshAfterRun_) {
        refreshAfterRun_ = false;
        reloadAfterRun_ = false;
        resumeAfterRun_ = false;
        RefreshOutBox(5);
        return;
    }
    if (reloadAfterRun_) {
        reloadAfterRun_ = false;
        reloadOutbox();
    }
    if (resumeAfterRun_) {
        resumeAfterRun_ = false;
        SendRun();
    }
}

// ---- search and status ----------------------------------------------------------------------

void frmSMSMessenger::Search() {
    // Only one search at a time, and never during a status read or a run; the hourglass stays
    // until endSearch.
    if (busy_ != Busy::Idle) return;
    busy_ = Busy::Searching;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lstModems_->clear();
    cmdSearchModem_->setEnabled(false);
    lstModems_->setEnabled(false);
    cmdExit_->setEnabled(false);
    // Ports are tried one per event-loop turn, so the window keeps handling events during the
    // search.
    searchPort(1);
}

void frmSMSMessenger::searchPort(int n) {
    if (n > 16) {
        endSearch();
        return;
    }
    // Schedules the next port on a new turn instead of recursing from inside the callback.
    auto next = [this, n] { QTimer::singleShot(0, this, [this, n] { searchPort(n + 1); }); };
    // A port that is unavailable or fails to open is closed and skipped.
    if (!modem::COMAvailable(n, [this](const QString& text) { Log(text); }) || !dialogue_->OpenPort(n)) {
        dialogue_->closePort();
        next();
        return;
    }
    dialogue_->IdentifyModem([this, n, next](const QString& id) {
        // An identity of "?" is left out of the list. Each item's data holds its port number,
        // which Status and SendRun open.
        if (id != QLatin1String("?")) {
            lstModems_->addItem(QStringLiteral("COM%1: ").arg(n) + id, n);
            // Nothing is chosen while the search goes on; endSearch decides.
            lstModems_->setCurrentIndex(-1);
        }
        dialogue_->closePort();
        next();
    });
}

void frmSMSMessenger::endSearch() {
    cmdSearchModem_->setEnabled(true);
    lstModems_->setEnabled(true);
    cmdExit_->setEnabled(true);
    QApplication::restoreOverrideCursor();
    busy_ = Busy::Idle;
    // With exactly one modem found, it is chosen and its status is read at once, and endStatus
    // later replays pending requests. Otherwise no modem is chosen and the requests are replayed
    // here.
    if (lstModems_->count() == 1) {
        lstModems_->setCurrentIndex(0);
        Status();
        return;
    }
    lstModems_->setCurrentIndex(-1);
    afterIdle();
}

// Steps run in order, each started from the previous one's callback: signal, registration, PIN,
// IMSI, support for the own-number query, own number, text mode. A failed step only marks its
// label, and the chain goes on; only a port that fails to open ends it early.
void frmSMSMessenger::Status() {
    if (busy_ != Busy::Idle || lstModems_->currentIndex() < 0) return;
    busy_ = Busy::Status;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialogue_->closePort();
    if (!dialogue_->OpenPort(lstModems_->currentData().toInt())) {
        ui::inform(QStringLiteral("Error Loading status"), QStringLiteral("Modem Status"), this);
        endStatus();
        return;
    }
    lstModems_->setEnabled(false);
    modem::Dialogue& d = *dialogue_;
    d.Exchange(QStringLiteral("AT+CSQ") + at::kCrLf, [this, &d](const QString& signal) {
        if (d.ExpectOK(signal, false))
            if (const auto percent = at::SignalPercent(signal))
                lblSignal_->setText(QStringLiteral("Signal Strength : %1%").arg(*percent));
        d.Exchange(QStringLiteral("AT+CREG?") + at::kCrLf, [this, &d](const QString& reg) {
            d.ExpectOK(reg, false);
            NetRegistered = at::IsRegistered(reg);
            lblNetReg_->setText(NetRegistered ? QStringLiteral("Network Connected") : QStringLiteral("Network Connection failed"));
            imgReg_[1]->setVisible(NetRegistered);
            imgReg_[0]->setVisible(!NetRegistered);
            d.Exchange(QStringLiteral("AT+CPIN?") + at::kCr, [this, &d](const QString& pin) {
                d.ExpectOK(pin, false);
                lblSimPin_->setText(at::PinState(pin));
                d.Exchange(QStringLiteral("AT+CIMI") + at::kCr, [this, &d](const QString& imsi) {
                    // A refused IMSI shows "?"; an accepted answer with no readable IMSI leaves
                    // the label as it was.
                    if (!d.ExpectOK(imsi, false)) {
                        SimImsi = QStringLiteral("?");
                        lblSimID_->setText(QStringLiteral("IMSI No: ?"));
                    } else if (const auto line = at::Imsi(imsi)) {
                        SimImsi = *line;
                        lblSimID_->setText(QStringLiteral("IMSI No:") + SimImsi);
                    }
                    // The shared last step shows the owner's name and number, then switches the
                    // modem to text mode. Send is enabled only if that is accepted and cmdSend_'s
                    // tag says rows are waiting.
                    auto textMode = [this, &d] {
                        lblUser_->setText(SimUserName);
                        lblMobileNo_->setText(SimNumber);
                        d.Exchange(QStringLiteral("AT+CMGF=1") + at::kCrLf, [this, &d](const QString& mode) {
                            if (d.ExpectOK(mode, false) && tag(cmdSend_) == QLatin1String("1")) cmdSend_->setEnabled(true);
                            endStatus();
                        });
                    };
                    // When the own-number query is unsupported, name and number show "?". When it
                    // is supported but the answer is empty, the previous values stay.
                    d.Exchange(QStringLiteral("AT+CNUM=?") + at::kCrLf, [this, &d, textMode](const QString& supported) {
                        if (!d.ExpectOK(supported, false)) {
                            SimUserName = QStringLiteral("?");
                            SimNumber = QStringLiteral("?");
                            textMode();
                            return;
                        }
                        d.Exchange(QStringLiteral("AT+CNUM") + at::kCrLf, [this, &d, textMode](const QString& own) {
                            if (d.ExpectOK(own, false) && !own.trimmed().isEmpty()) {
                                const at::OwnNumber number = at::ReadOwnNumber(own);
                                SimUserName = number.userName;
                                SimNumber = number.number;
                            }
                            textMode();
                        });
                    });
                });
            });
        });
    });
}

// Closes the port, because a run opens its own.
void frmSMSMessenger::endStatus() {
    dialogue_->closePort();
    lstModems_->setEnabled(true);
    QApplication::restoreOverrideCursor();
    busy_ = Busy::Idle;
    afterIdle();
}

// ---- send run -------------------------------------------------------------------------------

void frmSMSMessenger::SendRun() {
    if (busy_ != Busy::Idle) return;
    if (tag(cmdSend_) == QLatin1String("0")) {
        QApplication::beep();
        return;
    }
    if (lstModems_->currentIndex() < 0) return;
    busy_ = Busy::Running;
    AnimFrame = 0;
    tmrAnim_->start();
    setTag(cmdPause_, QStringLiteral("0"));
    cmdPause_->setEnabled(true);
    setTag(cmdSend_, QStringLiteral("2"));
    cmdSend_->setEnabled(false);
    // The run's port stays open until its end: nothing else may open or close it meanwhile.
    cmdSearchModem_->setEnabled(false);
    lstModems_->setEnabled(false);
    // Closed first in case a port is still open, then the chosen modem's port is opened for the
    // whole run.
    dialogue_->closePort();
    if (!dialogue_->OpenPort(lstModems_->currentData().toInt())) {
        endRun();
        return;
    }
    // Text mode is set again on the run's own port; if it is refused, the run ends before any row
    // is touched.
    dialogue_->Exchange(QStringLiteral("AT+CMGF=1") + at::kCrLf, [this](const QString& answer) {
        if (!dialogue_->ExpectOK(answer, false)) {
            endRun();
            return;
        }
        prgSMS_->setRange(0, static_cast<int>(rsOutbox_.size()));
        sendRow();
    });
}

// For example, at position 3 of 10 with 2 sent and 0 failed, the label reads "Sending 3 Of 10", "2
// Message sent Successfully", "0 Message sending failed". The fourth line, used by rowDone,
// repeats the sent count.
void frmSMSMessenger::setRunStatus(int position, bool withFourthLine) {
    QString text = QStringLiteral("Sending %1 Of %2\n%3 Message sent Successfully\n%4 Message sending failed")
                       .arg(position)
                       .arg(rsOutbox_.size())
                       .arg(SentCount)
                       .arg(FailedCount);
    if (withFourthLine) text += QStringLiteral("\n%1 Message sent Successfully").arg(SentCount);
    lblStatus_->setText(text);
}

void frmSMSMessenger::sendRow() {
    // Past the last row: the final totals, for example "Total Messages 10", 8 sent, 2 failed, or
    // the all-sent sentence when nothing failed.
    if (current_ >= rsOutbox_.size()) {
        const int total = static_cast<int>(rsOutbox_.size());
        if (FailedCount != 0)
            lblStatus_->setText(QStringLiteral("Total Messages %1\n%2 Message sent Successfully\n%3 Message sending failed")
                                    .arg(total)
                                    .arg(SentCount)
                                    .arg(FailedCount));
        else
            lblStatus_->setText(QStringLiteral("Total %1 messages are sent successfully").arg(total));
        endRun();
        return;
    }
    // The program is being closed: the message in flight was the last; the main window waits
    // for no further one.
    if (app_.gClosePending) {
        // finishRun rather than endRun: neither a close nor the replay of pending requests.
        finishRun();
        return;
    }
    // From here until its status is stored the database stays open.
    currentMessage_.emplace(app_);
    setRunStatus(static_cast<int>(current_ + 1), false);
    sendMessage(rsOutbox_[current_]);
}

// ---- the current message: from its header to its outcome written ------------------------------
// Every way through it ends in messageDone, once. Pause, Quit and the close box only set their
// tags meanwhile; the run looks at them after the outcome is written. Each answer is bounded by
// the dialogue (a few steps, or WaitResponse's rounds), so the message ends in bounded time.

void frmSMSMessenger::sendMessage(const outbox::Message& row) {
    // A number that cannot go into the quoted header marks the row failed without using the modem;
    // the run goes on.
    const auto number = at::HeaderNumber(row.ge);
    if (!number) {
        Log(QStringLiteral("Message %1 not sent: its number holds a quotation mark or a control character").arg(row.id));
        messageDone(row, {outbox::kFailed, false, {}});
        return;
    }
    // The header ends with CR alone; the modem must answer with the send prompt before the text
    // may follow.
    dialogue_->Exchange(QStringLiteral("AT+CMGS=\"") + *number + u'"' + at::kCr, [this, row](const QString& answer) {
        if (at::EndsWithPrompt(answer, at::kSendPrompt)) {
            // Ctrl-Z ends the text and asks the modem to send it.
            dialogue_->SendCommand(at::MessageBody(row.suddi) + QChar(at::kCtrlZ));
            dialogue_->WaitResponse([this, row](bool ok, const QString& response) {
                if (!ok) dialogue_->ReportError(response, false);
                // An answer without end is a failure like silence, but the modem is not fit to
                // go on with: the run ends after the row is marked.
                messageDone(row, {ok ? outbox::kSent : outbox::kFailed, dialogue_->answerEndless(), {}});
            });
            return;
        }
        // No prompt: the run ends. An explicit refusal of the number fails the row, so the next
        // run goes on with the next one; silence or an answer without end (a modem fault) keeps
        // it waiting, as no text went out.
        messageDone(row, {at::IsAnyError(answer) ? outbox::kFailed : QString(), true, answer});
    });
}

// Stores the outcome's status, if any, and counts the row only once the status is stored. The run
// ends when nothing was stored or when the header was answered without a prompt. For example, a
// refused number is stored as failed, FailedCount rises and current_ moves past it; silence stores
// nothing, and a resume retries the same row.
void frmSMSMessenger::messageDone(const outbox::Message& row, const MessageOutcome& outcome) {
    QString failure;
    if (!outcome.status.isEmpty()) {
        try {
            if (!outbox::SetMessageStatus(app_.db(), row.id, outcome.status))
                failure = QStringLiteral("The status of message %1 could not be stored").arg(row.id);
        } catch (const db::Error& e) {
            failure = e.message();
        }
    }
    // The current message ends here; what follows belongs to the run.
    currentMessage_.reset();
    const bool marked = !outcome.status.isEmpty() && failure.isEmpty();
    if (marked) {
        if (outcome.status == outbox::kSent)
            ++SentCount;
        else
            ++FailedCount;
    }
    if (outcome.headerAnswer) dialogue_->ReportError(*outcome.headerAnswer, true);
    if (!failure.isEmpty()) showCritical(failure);
    // On this path rowDone is skipped, so the progress bar and run status are not updated for this
    // row.
    if (!marked || outcome.headerAnswer) {
        if (marked) ++current_;
        endRun();
        return;
    }
    rowDone(outcome.endsRun);
}

// Advances the progress bar and status to the row just finished, then moves on. With current_ at
// 2, the bar shows 3 and the label reads "Sending 3 Of N". Pause and Quit tags are looked at only
// here, between messages.
void frmSMSMessenger::rowDone(bool endsRun) {
    prgSMS_->setValue(static_cast<int>(current_ + 1));
    setRunStatus(static_cast<int>(current_ + 1), true);
    ++current_;
    if (endsRun) {
        endRun();
        return;
    }
    if (tag(cmdPause_) == QLatin1String("1") || tag(cmdExit_) == QLatin1String("1")) {
        // Tag 1 lets Send or Resume continue from current_ without reloading.
        setTag(cmdSend_, QStringLiteral("1"));
        endRun();
        return;
    }
    // The next row starts on a new event-loop turn, so callbacks do not nest row after row.
    QTimer::singleShot(0, this, &frmSMSMessenger::sendRow);
}

// A quit asked for during the run closes the window now that busy_ is Idle; otherwise deferred
// requests are replayed.
void frmSMSMessenger::endRun() {
    finishRun();
    if (tag(cmdExit_) == QLatin1String("1")) {
        close();
        return;
    }
    afterIdle();
}

// Leaves the run's state: closes the port, stops the animation, gives back the search and modem
// list, and returns to Idle.
void frmSMSMessenger::finishRun() {
    dialogue_->closePort();
    cmdPause_->setEnabled(false);
    setTag(cmdSend_, QStringLiteral("1"));
    QApplication::beep();
    tmrAnim_->stop();
    cmdSearchModem_->setEnabled(true);
    lstModems_->setEnabled(true);
    busy_ = Busy::Idle;
}

// Only marks the request; the run stops in rowDone after the message in flight.
void frmSMSMessenger::Pause() {
    setTag(cmdPause_, QStringLiteral("1"));
    cmdPause_->setEnabled(false);
    setTag(cmdSend_, QStringLiteral("1"));
    cmdSend_->setText(QStringLiteral("Resume"));
    cmdSend_->setEnabled(true);
}

void frmSMSMessenger::Quit() { close(); }

// Steps through frames 0 to 7 and wraps; SendRun starts again from frame 0.
void frmSMSMessenger::Animate() {
    imgProgress_->setPixmap(imgAnimate_[static_cast<std::size_t>(AnimFrame)]);
    ++AnimFrame;
    if (AnimFrame > 7) AnimFrame = 0;
}

// ---- window events --------------------------------------------------------------------------

void frmSMSMessenger::activated() {
    // Several signs of one activation (the frame's and the window's) give one search.
    if (ignoreActivation_ || activationQueued_) return;
    // The search waits one turn so that the other signs of the same activation find the flag set;
    // it happens only with an empty list and when idle.
    activationQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        activationQueued_ = false;
        if (lstModems_->count() == 0 && busy_ == Busy::Idle) Search();
    });
}

void frmSMSMessenger::closeEvent(QCloseEvent* e) {
    // Quit and the close box during a run take effect after the message being sent: the run
    // closes the window in its end step.
    if (busy_ == Busy::Running) {
        setTag(cmdExit_, QStringLiteral("1"));
        e->ignore();
        return;
    }
    // A close during a search or status read is accepted at once: the hourglass goes and the
    // dialogue is stopped.
    if (busy_ != Busy::Idle) QApplication::restoreOverrideCursor();
    busy_ = Busy::Idle;
    dialogue_->stop();
    dialogue_->closePort();
    tmrAnim_->stop();
    // Tells HandOverToModemSender that no messenger is open.
    app_.gMessengerOpen = false;
    e->accept();
}

// ---- hand-over ------------------------------------------------------------------------------

void HandOverToModemSender(AppState& app) {
    // An open messenger is told to refresh, which starts or defers a run.
    if (app.gMessengerOpen) {
        if (frmSMSMessenger* open = frmSMSMessenger::openInstance()) {
            open->RefreshOutBox(5);
            return;
        }
    }
    mdiMain* main = mdiMain::instance();
    if (!main) return;
    frmSMSMessenger* open = frmSMSMessenger::openInstance();
    // Otherwise the main window supplies the window by its name. When that is the instance already
    // open, its rows are reloaded before it is shown without waiting.
    QWidget* window = main->windowFor(QStringLiteral("frmSMSMessenger"));
    if (!window) return;
    if (open && open == window) open->reloadOutbox();
    main->showModeless(window);
}
