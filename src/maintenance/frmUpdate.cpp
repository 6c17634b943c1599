/*
 * Checks the server for a newer version and, when one is offered, downloads the updater, verifies
 * its digest, starts it and ends the program after a delay. A 500 ms timer drives the window:
 * while nothing is offered its first tick runs the check once, which stops the timer; after
 * Download is pressed its ticks feed the download meter. The check writes update.inf in the data
 * folder and ParseUpdateInfo reads it into info_, whose URL and digest the download then relies
 * on. busy_, cancelRequested_ and ending_ together decide what Close and the close box do: request
 * cancelling a running transfer, end the program at once after the updater started, or simply
 * close.
 */
#include "maintenance/frmUpdate.h"

#include "maintenance/DatabaseFiles.h"

#include "platform/net/Download.h"
#include "platform/net/NetSettings.h"
#include "platform/runtime/AppPaths.h"
#include "platform/runtime/DiskSpace.h"
#include "common/AppState.h"
#include "common/BusyPointer.h"
#include "common/ProgramClip.h"
#include "common/ShellOpen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

void setLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    // A QLabel draws its text in the WindowText role, so changing that role colours the text.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

frmUpdate::frmUpdate(AppState& app, UpdateHooks hooks, QWidget* parent)
    : QDialog(parent), app_(app), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Zolvane Sfotware Update"));
    setModal(true);

    auto* label2 = new QLabel(QStringLiteral("Zolvane Tarneva PUC"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    QFont big = label2->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    label2->setFont(big);
    lblVersion_ = new QLabel(QStringLiteral("Current Version:"), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setWordWrap(true);
    // Leaves room for two wrapped lines so longer messages do not resize the window.
    lblInfo_->setMinimumHeight(lblInfo_->fontMetrics().lineSpacing() * 2 + 4);
    lblProg_ = meter_.line();
    ProgressBar1_ = meter_.bar();
    Animation1_ = meter_.animation();
    cmdProcess_ = new QPushButton(QStringLiteral("Connect"), this);
    cmdProcess_->setObjectName(QStringLiteral("cmdProcess"));
    // Disabled until the check finds an update; it then reads Download.
    cmdProcess_->setEnabled(false);
    cmdProcess_->setDefault(true);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    // Not auto-default, so focusing Close leaves Enter on the process button.
    cmdClose_->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->addWidget(label2);
    titles->addWidget(lblVersion_);
    top->addLayout(titles, 1);
    top->addWidget(Animation1_);
    layout->addLayout(top);
    layout->addWidget(lblInfo_);
    layout->addWidget(lblProg_);
    layout->addWidget(ProgressBar1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdProcess_);
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons);
    setMinimumWidth(460);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, this, &frmUpdate::Timer1_Timer);
    connect(cmdProcess_, &QPushButton::clicked, this, &frmUpdate::cmdProcess_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &frmUpdate::cmdClose_Click);

    // Load.
    lblVersion_->setText(QStringLiteral("Version ") + RunningVersion().dotted());
    QFile::remove(paths::programFolder() + QStringLiteral("/update.inf"));
    // The check runs on the first tick, after the window has had a chance to show.
    Timer1_->start();
}

frmUpdate::~frmUpdate() = default;

void frmUpdate::Timer1_Timer() {
    // UpdateOffered_ stays 0 until the check offers an update; since checkForUpdate stops the
    // timer, a failed check is not repeated.
    if (UpdateOffered_ == 0)
        checkForUpdate();
    else
        meter_.tick();
}

void frmUpdate::checkForUpdate() {
    Timer1_->stop();
    BusyPointer hourglass;
    PlayProgramClip(Animation1_, QStringLiteral("net.dat"));
    lblInfo_->setText(QStringLiteral("Checking connection to server..."));
    QApplication::processEvents();

    const QString base = net::serverBaseUrl();
    if (base.isEmpty()) {
        lblInfo_->setText(QStringLiteral("The server address is not set"));
        StopProgramClip(Animation1_);
        return;
    }
    // The one request is the test that the server answers. The description names the code to
    // run, so it comes only over https (or from this machine).
    const QString target = app_.gDataFolder + QStringLiteral("/update.inf");
    // Deleted first so a failed request cannot leave an older description to be parsed.
    QFile::remove(target);
    net::Options options = net::defaultOptions();
    options.httpsOnly = true;
    options.deadlineSeconds = net::smallAnswerDeadline(options);
    // While busy_ is set, Close and the close box only set cancelRequested_, which the download
    // polls through the lambda.
    busy_ = true;
    const net::Result result =
        net::downloadFile(base + QStringLiteral("update.inf"), target, options, {}, [this] { return cancelRequested_; });
    busy_ = false;
    StopProgramClip(Animation1_);
    // The close that reject deferred happens here, once the transfer has stopped and its partial
    // file is gone.
    if (cancelRequested_) {
        QFile::remove(target);
        done(QDialog::Rejected);
        return;
    }
    // Status 0 means no HTTP answer at all; an error status such as 404 still proves the server
    // reachable, so Connection OK is shown.
    if (!result.ok && result.status == 0) {
        setLabelColour(lblInfo_, QColor(255, 0, 0));
        lblInfo_->setText(QStringLiteral("Unable to reach the server..."));
        lblProg_->clear();
        return;
    }
    lblProg_->setText(QStringLiteral("Connection .. OK"));
    lblInfo_->setText(QStringLiteral("Checking server for updates..."));
    QString offered;
    if (result.ok) {
        offered = ParseUpdateInfo();
    } else {
        // The server answered with an error status: there is no description to read.
        QFile::remove(target);
        lblInfo_->setText(QStringLiteral("No Update information found"));
    }
    if (offered.isEmpty()) {
        cmdProcess_->setEnabled(false);
        return;
    }
    lblInfo_->setText(QStringLiteral("New update is available. Ver.") + offered);
    cmdProcess_->setText(QStringLiteral("Download"));
    cmdProcess_->setEnabled(true);
    // From now on cmdProcess_Click proceeds and timer ticks go to the meter.
    UpdateOffered_ = 1;
}

QString frmUpdate::ParseUpdateInfo() {
    info_ = ReadUpdateInfo(app_.gDataFolder + QStringLiteral("/update.inf"), RunningVersion());
    // Cleared first so a description that offers nothing leaves no address from an earlier read.
    UpdateUrl_.clear();
    if (!info_.message.isEmpty()) lblInfo_->setText(info_.message);
    if (info_.outcome != UpdateInfo::Outcome::Offered) return QString();
    UpdateUrl_ = info_.url;
    return info_.offered.dotted();
}

void frmUpdate::DownloadProgress(int percent) { meter_.showPercent(percent); }

bool frmUpdate::DownloadFile(const QString& url, const QString& localPath) {
    net::Options options = net::defaultOptions();
    options.httpsOnly = true;
    // The updater is bounded, and it may not fill the data folder's disk.
    options.maxBytes = std::min(kUpdaterMaxBytes, paths::FreeSpaceLessMargin(app_.gDataFolder));
    // Digested as it arrives, so nothing reads the file again on this thread afterwards.
    options.sha256 = true;
    // Cleared so a failed download leaves no digest that could match.
    downloadedSha256_.clear();
    const net::Result result = meter_.download(url, localPath, options, [this] { return cancelRequested_; });
    if (result.cancelled) return false;
    if (result.tooLarge) {
        // Past the updater's bound, or past what the disk can spare.
        lblInfo_->setText(QStringLiteral("The updater is larger than %1 MB; the update was not started")
                              .arg(options.maxBytes >> 20));
        return false;
    }
    if (!result.ok) {
        lblInfo_->setText(QStringLiteral("Connection to Update Interrupted"));
        return false;
    }
    downloadedSha256_ = result.sha256;
    // A body under 1000 bytes counts as failed and is deleted; no message is set, so the text
    // already shown stays.
    if (result.received < 1000) {
        QFile::remove(localPath);
        return false;
    }
    return true;
}

void frmUpdate::cmdProcess_Click() {
    // Refuses a second start while nothing is offered, while a transfer runs or after the updater
    // has started.
    if (UpdateOffered_ != 1 || busy_ || ending_) return;
    // Code from the network runs only when it is the code the description names.
    if (info_.sha256.isEmpty()) {
        lblInfo_->setText(QStringLiteral("The update cannot be verified: the server gives no SHA-256 digest"));
        return;
    }
    if (!net::isHttpsOrLoopback(UpdateUrl_)) {
        lblProg_->setText(QStringLiteral("Download Filed !"));
        lblInfo_->setText(QStringLiteral("The update address is not secure (https); the update was not started"));
        return;
    }

    // Closed before the download; every path that does not end the program reopens it through
    // reopenConnection.
    CloseDatabase(app_);
    cmdProcess_->setEnabled(false);
    meter_.start();
    Timer1_->setInterval(500);
    Timer1_->start();

    const QString target = app_.gDataFolder + QStringLiteral("/update.exe");
    // An updater left by an earlier attempt is never the one to run.
    QFile::remove(target);
    busy_ = true;
    const bool downloaded = DownloadFile(UpdateUrl_, target);
    busy_ = false;
    Timer1_->stop();
    if (cancelRequested_) {
        QFile::remove(target);
        reopenConnection();
        done(QDialog::Rejected);
        return;
    }
    if (!downloaded) {
        downloadFailed(QString());
        return;
    }
    // A mismatch deletes the file so it cannot be run later.
    if (downloadedSha256_ != info_.sha256) {
        QFile::remove(target);
        downloadFailed(QStringLiteral("The download was damaged; the update was not started"));
        return;
    }

    lblProg_->setText(QStringLiteral("100% Done"));
    setLabelColour(lblInfo_, QColor(0, 0, 255));
    lblInfo_->setText(QStringLiteral("Download Completed Successfully !"));
    // Adds the owner's execute bit for systems where a downloaded file needs it to run.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
    if (!ShellOpen(target, 2, QString(), app_.gDataFolder, QStringLiteral("open"), this)) {
        setLabelColour(lblInfo_, QColor(255, 0, 0));
        downloadFailed(QStringLiteral("The updater could not be started: ") + LastShellError().description);
        return;
    }
    // ending_ is set before the delay so Close can end the program at once; endProgram clears it,
    // so the later single shot then does nothing.
    ending_ = true;
    QTimer::singleShot(hooks_.endDelayMs, this, &frmUpdate::endProgram);
}

void frmUpdate::downloadFailed(const QString& info) {
    lblProg_->setText(QStringLiteral("Download Filed !"));
    if (!info.isEmpty()) lblInfo_->setText(info);
    reopenConnection();
}

void frmUpdate::reopenConnection() {
    try {
        ReopenDatabase(app_);
    } catch (const db::Error& e) {
        // Appended below the current message so the reason for the failure stays visible.
        lblInfo_->setText(lblInfo_->text() + QStringLiteral("\r\n") + e.message());
    }
}

void frmUpdate::endProgram() {
    if (!ending_) return;
    ending_ = false;
    done(QDialog::Accepted);
    // The dialog finishes before the hook runs; an empty hook only closes the window.
    if (hooks_.endProgram) hooks_.endProgram();
}

void frmUpdate::cmdClose_Click() { reject(); }

void frmUpdate::reject() {
    // Only the flag is set here; the code after the blocking transfer sees it and closes the
    // window.
    if (busy_) {
        // The transfer stops; the window closes when it has.
        cancelRequested_ = true;
        return;
    }
    if (ending_) {
        endProgram();
        return;
    }
    QDialog::reject();
}

void frmUpdate::closeEvent(QCloseEvent* event) {
    // Same deferral as reject for a running transfer; otherwise QDialog's handling passes through
    // the overridden reject, which covers the ending case.
    if (busy_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
