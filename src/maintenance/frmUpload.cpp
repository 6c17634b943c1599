/*
 * Uploads a backup of the database to the server in one blocking run of cmdUpload_Click: fetch the
 * FTP account description over https, build the backup archive, parse the account, then upload
 * under a name made from the college code. Progress and server replies go line by line into
 * txtResults_ through AddResultLine, and events are processed between steps so the window repaints
 * and a close can request cancelling. UploadDone_ false marks a run in progress, which makes
 * closing ask first; cancelRequested_ is polled by the network calls and checked after each step;
 * cursorSet_ pairs the wait cursor with a single restore. After a complete run the button reads
 * Done, and pressing it accepts the dialog.
 */
#include "maintenance/frmUpload.h"

#include "maintenance/FirstRunSetup.h"
#include "maintenance/ServerUpload.h"
#include "platform/net/Download.h"
#include "platform/net/FtpUpload.h"
#include "platform/net/NetSettings.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/ProgramClip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

frmUpload::frmUpload(AppState& app, QWidget* parent) : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("frmUpload"));
    setWindowTitle(QStringLiteral("Upload to Server"));
    setModal(true);

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setWordWrap(true);
    // Room for two lines of status text.
    Label1_->setMinimumHeight(Label1_->fontMetrics().height() * 2);
    txtResults_ = new QPlainTextEdit(QStringLiteral("Text1"), this);
    txtResults_->setObjectName(QStringLiteral("txtResults"));
    txtResults_->setReadOnly(true);
    txtResults_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Animation1_ = new QLabel(this);
    Animation1_->setObjectName(QStringLiteral("Animation1"));
    Animation1_->hide();
    lblWatchDog_ = new QLabel(this);
    lblWatchDog_->setObjectName(QStringLiteral("lblWatchDog"));
    cmdUpload_ = new QPushButton(QStringLiteral("Upload"), this);
    cmdUpload_->setObjectName(QStringLiteral("cmdUpload"));
    cmdUpload_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Label1_, 1);
    top->addWidget(Animation1_);
    layout->addLayout(top);
    layout->addWidget(txtResults_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblWatchDog_, 1);
    bottom->addWidget(cmdUpload_);
    layout->addLayout(bottom);
    resize(480, 360);

    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer1_->setInterval(1000);
    connect(cmdUpload_, &QPushButton::clicked, this, &frmUpload::cmdUpload_Click);

    // Form_Load.
    UploadDone_ = true;
    Label1_->setText(QStringLiteral("Data ready to upload"));
}

// Restores the wait cursor if the window goes while a run still holds it.
frmUpload::~frmUpload() { restoreCursor(); }

void frmUpload::AddResultLine(const QString& text) {
    // Moving to the end first appends the line there even if the user clicked elsewhere in the
    // text; an empty text adds a blank line.
    txtResults_->moveCursor(QTextCursor::End);
    txtResults_->insertPlainText(QStringLiteral("\n") + text);
    txtResults_->moveCursor(QTextCursor::End);
    txtResults_->verticalScrollBar()->setValue(txtResults_->verticalScrollBar()->maximum());
}

void frmUpload::restoreCursor() {
    // Override cursors stack, so the flag keeps repeated calls from restoring more than this
    // window set.
    if (!cursorSet_) return;
    cursorSet_ = false;
    QApplication::restoreOverrideCursor();
}

void frmUpload::cmdUpload_Click() {
    // After a complete run the same button closes the window instead of uploading again.
    if (cmdUpload_->text() == QLatin1String("Done")) {
        done(QDialog::Accepted);
        return;
    }
    const QString base = net::serverBaseUrl();
    if (base.isEmpty()) {
        Label1_->setText(QStringLiteral("The server address is not set"));
        return;
    }
    // The code names the archive here and on the server, where the setup wizard fetches it.
    const QString code = app_.gCollegeCode.toUpper();
    if (!IsValidCollegeCode(code)) {
        ui::msgBox(QStringLiteral("The college code \"%1\" may hold only letters and digits: the backup cannot be "
                                  "uploaded under it")
                       .arg(app_.gCollegeCode),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Upload Data"), this);
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    cursorSet_ = true;
    // The button is disabled against a second run, UploadDone_ makes closing ask, and a cancel
    // left by an earlier run is cleared.
    cmdUpload_->setEnabled(false);
    UploadDone_ = false;
    cancelRequested_ = false;
    PlayProgramClip(Animation1_, QStringLiteral("fcweb.dat"));
    txtResults_->setPlainText(QStringLiteral("Working"));
    txtResults_->moveCursor(QTextCursor::End);
    Label1_->setText(QStringLiteral("Checking connection to server.."));
    QApplication::processEvents();

    // The FTP account; it is kept in memory only. It names where the whole database goes, so it
    // comes only over https (or from this machine), redirects included.
    const QString address = base + QStringLiteral("psync.inf");
    // Checked before any request is made, so an insecure address sends nothing.
    if (!net::isHttpsOrLoopback(address)) {
        const QString refused = QStringLiteral("The server address is not secure (https); nothing was uploaded");
        AddResultLine(refused);
        ui::msgBox(refused, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Upload Data"), this);
        failureEnd();
        return;
    }
    net::Options options = net::defaultOptions();
    options.httpsOnly = true;
    const auto cancel = [this] { return cancelRequested_; };
    QByteArray answer;
    AddResultLine(QStringLiteral("Requesting"));
    const net::Result fetched = net::fetch(address, answer, options, {}, cancel);
    // Checked after each blocking step, since a close confirmed during processed events sets the
    // flag.
    if (cancelRequested_) {
        cancelledEnd();
        return;
    }
    if (fetched.ok) {
        AddResultLine(QStringLiteral("Response Received"));
    } else {
        AddResultLine(QStringLiteral("Error: ") + QStringLiteral("    ") + QString::number(fetched.status) +
                      QStringLiteral("\n    ") + fetched.error);
        // Only a missing answer gets its own message box; an error status falls through to the
        // generic failure below.
        if (fetched.status == 0) {
            // No answer at all.
            ui::msgBox(fetched.error, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Error"), this);
            failureEnd();
            return;
        }
    }
    // A successful answer whose body holds a not-found page also counts as failure.
    if (!fetched.ok || answer.contains("404 Not Found")) {
        Label1_->setText(QStringLiteral("Failed to contact the server..!"));
        failureEnd();
        return;
    }

    Label1_->setText(QStringLiteral("Preparing data for upload"));
    QApplication::processEvents();
    QString archivePath;
    try {
        archivePath = BuildServerBackup(app_, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        AddResultLine(QString::fromUtf8(e.what()));
        // A null connection here means building the archive left the database closed.
        if (!app_.gCn) AddResultLine(QStringLiteral("The database could not be opened again"));
        Label1_->setText(QStringLiteral("Error in Prepring the data\r\nFailed to upload"));
        // The run ends with Upload still disabled, like failureEnd, but with the preparation error
        // shown.
        UploadDone_ = true;
        restoreCursor();
        return;
    }
    QApplication::processEvents();
    if (cancelRequested_) {
        cancelledEnd();
        return;
    }

    const FtpAnswer ftp = ParseFtpAnswer(answer);
    // An empty field also gets a message box; any outcome other than Usable ends the run as a
    // connection failure.
    if (ftp.outcome == FtpAnswer::Outcome::EmptyField)
        ui::msgBox(QStringLiteral("Erron in Network so couldn't proceed"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Upload Data"), this);
    if (ftp.outcome != FtpAnswer::Outcome::Usable) {
        failureEnd();
        return;
    }

    Label1_->setText(QStringLiteral("Uploading to server.."));
    AddResultLine(QString());
    QApplication::processEvents();
    // Only the server's replies are logged: the commands sent carry the password.
    const net::Result uploaded =
        net::uploadFile(archivePath, ftp.account, ServerArchiveName(code), net::defaultOptions(), {}, cancel,
                        [this](const QString& line) { AddResultLine(line); });
    // Either the upload reports the cancel itself or the flag was set after it returned.
    if (uploaded.cancelled || cancelRequested_) {
        cancelledEnd();
        return;
    }
    if (!uploaded.ok) AddResultLine(uploaded.error);
    Label1_->setText(uploaded.ok ? QStringLiteral("Upload Completed Successfully")
                                 : QStringLiteral("Upload Operation Failed !"));
    UploadDone_ = true;
    cmdUpload_->setEnabled(true);
    cmdUpload_->setText(QStringLiteral("Done"));
    // Called directly to restore the cursor, stop the clip and offer Done.
    Timer1_Timer();
}

void frmUpload::Timer1_Timer() {
    restoreCursor();
    Timer1_->stop();
    StopProgramClip(Animation1_);
    cmdUpload_->setText(QStringLiteral("Done"));
    cmdUpload_->setEnabled(true);
    lblWatchDog_->clear();
    QApplication::processEvents();
}

void frmUpload::failureEnd() {
    // Upload stays disabled and the clip plays on; the user closes the window.
    Label1_->setText(QStringLiteral("Connection to server failed !"));
    UploadDone_ = true;
    restoreCursor();
}

void frmUpload::cancelledEnd() {
    Label1_->setText(QStringLiteral("Upload Operation Failed !"));
    UploadDone_ = true;
    restoreCursor();
    // closing_ means the user has already agreed to close during the run, so the window is closed
    // now that the run has stopped.
    if (closing_) done(QDialog::Rejected);
}

bool frmUpload::confirmClose() {
    // No run in progress, or closing already agreed, lets the close go ahead without asking.
    if (UploadDone_ || closing_) return true;
    const ui::Answer answer =
        ui::msgBox(QStringLiteral("File upload not yet completed !\r\nAre sure to abort Upload"), ui::Buttons::YesNo,
                   ui::Icon::Information, QStringLiteral("Upload"), this);
    // Either way the upload stops; Yes keeps the window open.
    cancelRequested_ = true;
    if (answer == ui::Answer::Yes) return false;
    // Later close attempts during this run pass without asking again.
    closing_ = true;
    return true;
}

void frmUpload::reject() {
    if (confirmClose()) QDialog::reject();
}

void frmUpload::closeEvent(QCloseEvent* event) {
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
