/*
 * Lists the backup archives of one folder, shows a summary of the chosen one at once and its
 * comment a second later, deletes an archive, and restores the database from one. Selecting a row
 * writes the summary and restarts a one-second single-shot timer; the timer reads the comment of
 * whatever is chosen when it fires, so moving quickly through the list opens only the last
 * archive. chosenArchive is the one source of the chosen path, and every action does nothing or
 * reports a failure when it is empty. Restoring differs by mode: Crash replaces the file with no
 * connection open and accepts; Menu closes the connection, restores, reopens it and restarts the
 * program.
 */
#include "maintenance/frmRestore.h"

#include "maintenance/ArchivePassword.h"
#include "maintenance/MaintenanceError.h"
#include "maintenance/Restore.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/runtime/AppPaths.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/BrowseForFolder.h"
#include "common/FileHelpers.h"
#include "common/frmProgress.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

frmRestore::frmRestore(AppState& app, Mode mode, std::function<void()> restartProgram, QWidget* parent)
    : QDialog(parent), app_(app), mode_(mode), restartProgram_(std::move(restartProgram)) {
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(QStringLiteral("Restore"));
    // Modal only for the crash start-up, which waits on the window; from the menu it opens without
    // blocking.
    setModal(mode == Mode::Crash);

    lstFile_ = new QListWidget(this);
    lstFile_->setObjectName(QStringLiteral("lstFile"));
    lstFile_->setToolTip(QStringLiteral("Select backup files"));
    cmdPath_ = new QPushButton(this);
    cmdPath_->setObjectName(QStringLiteral("cmdPath"));
    cmdPath_->setToolTip(QStringLiteral("Restore from Different location"));
    lblComment_ = new QLabel(this);
    lblComment_->setObjectName(QStringLiteral("lblComment"));
    lblComment_->setWordWrap(true);
    lblComment_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblComment_->setMinimumWidth(260);
    cmdRestore_ = new QPushButton(QStringLiteral("Restore"), this);
    cmdRestore_->setObjectName(QStringLiteral("cmdRestore"));
    cmdRestore_->setDefault(true);
    cmdDel_ = new QPushButton(QStringLiteral("Delete"), this);
    cmdDel_->setObjectName(QStringLiteral("cmdDel"));
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    // Single shot: each selection stops and restarts it, so only a selection held for a full
    // second leads to a comment read.
    timer1_->setSingleShot(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(cmdPath_, 0, 0, 1, 2);
    layout->addWidget(lstFile_, 1, 0);
    layout->addWidget(lblComment_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRestore_);
    buttons->addWidget(cmdDel_);
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons, 2, 0, 1, 2);
    resize(560, 320);

    connect(cmdPath_, &QPushButton::clicked, this, &frmRestore::cmdPath_Click);
    // The selection, not the current row: the list makes its first row current when it takes
    // the focus, so a click on that row changes only the selection.
    connect(lstFile_, &QListWidget::itemSelectionChanged, this, &frmRestore::lstFile_Click);
    connect(cmdDel_, &QPushButton::clicked, this, &frmRestore::cmdDel_Click);
    connect(cmdRestore_, &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::reject);
    connect(timer1_, &QTimer::timeout, this, &frmRestore::Timer1_Timer);

    // Load. Start-up after a crash knows no backup folder yet: the data folder's own Backup
    // folder, where backups go by default, is shown when it exists.
    QString start = app_.gBackupFolder;
    // Example: with no backup folder and a data folder of /data, /data/Backup is listed when it
    // exists, otherwise the program folder.
    if (start.isEmpty()) start = app_.gDataFolder + QStringLiteral("/Backup");
    showFolder(FolderExists(start) ? start : paths::programFolder());
    // A remembered backup folder that no longer exists still shows on the button while the list
    // shows the fallback folder; the button text is also where the folder picker starts.
    cmdPath_->setText(app_.gBackupFolder.isEmpty() ? folder_ : app_.gBackupFolder);
}

void frmRestore::showFolder(const QString& folder) {
    folder_ = folder;
    // Blocking signals keeps clearing and refilling the list from firing itemSelectionChanged, so
    // a refill neither starts the timer nor rewrites the label.
    const QSignalBlocker block(lstFile_);
    lstFile_->clear();
    lstFile_->addItems(ListBackupArchives(folder));
    // No current row, so chosenArchive is empty until the user selects a row.
    lstFile_->setCurrentRow(-1);
}

QString frmRestore::chosenArchive() const {
    const QListWidgetItem* item = lstFile_->currentItem();
    // The row must be both current and selected: a current row that is not selected counts as no
    // choice.
    if (!item || !item->isSelected()) return QString();
    return folder_ + u'/' + item->text();
}

void frmRestore::cmdPath_Click() {
    // Cleared even when the picker is cancelled; the list and its selection stay as they were.
    lblComment_->clear();
    const QString picked = BrowseForFolder(this, cmdPath_->text());
    // A cancelled picker changes nothing.
    if (picked.isEmpty()) return;
    cmdPath_->setText(picked);
    showFolder(picked);
    // Remembered in the application state, so the next opening starts from this folder.
    app_.gBackupFolder = folder_;
}

void frmRestore::lstFile_Click() {
    // Stopped first so a pending read for the previously chosen archive cannot append its comment
    // to this summary.
    timer1_->stop();
    const QString path = chosenArchive();
    if (path.isEmpty()) return;
    const QFileInfo info(path);
    lblComment_->setText(ArchiveSummary(info));
    // When LargeArchiveMb gives a size, the user is asked first; any answer but Yes leaves the
    // summary alone with the timer stopped.
    if (const auto mb = LargeArchiveMb(info.size())) {
        if (ui::msgBox(LargeArchiveQuestion(*mb), ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Read Comment"),
                       this) != ui::Answer::Yes)
            return;
    }
    timer1_->start();
}

void frmRestore::Timer1_Timer() {
    timer1_->stop();
    // Read again because the selection may have changed or been cleared during the second.
    const QString path = chosenArchive();
    if (path.isEmpty()) return;
    QString comment;
    try {
        comment = archive::comment(path);
    } catch (const archive::ArchiveError& e) {
        comment = QStringLiteral("The comment cannot be read: ") + e.message();
    }
    // The comment, or the read error standing in for it, goes after a blank line below the
    // summary.
    lblComment_->setText(lblComment_->text() + QStringLiteral("\r\n\r\n") + comment);
}

void frmRestore::cmdDel_Click() {
    if (ui::msgBox(QStringLiteral("Are you sure to delete the backup file"), ui::Buttons::YesNo, ui::Icon::Question,
                   QStringLiteral("Delete Backup"), this) != ui::Answer::Yes)
        return;
    // With no archive chosen, the confirmation is still asked and then reported as a failed
    // deletion.
    const QString path = chosenArchive();
    if (path.isEmpty() || !QFile::remove(path)) {
        ui::msgBox(QStringLiteral("<#7528>Failed to delete the file Retry by restarting the application"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Delete failed"), this);
        return;
    }
    timer1_->stop();
    lblComment_->clear();
    // Relisting the same folder drops the deleted name and leaves no row chosen.
    showFolder(folder_);
}

void frmRestore::restoreFailed(const QString& message) {
    frmProgress::instance().hide();
    ui::msgBox(QStringLiteral("The backup could not be restored; the database has not been changed.\r\n") + message,
               ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Restore"), this);
    // The window hidden by cmdRestore_Click returns for another choice; restored_ stays false.
    show();
}

void frmRestore::cmdRestore_Click() {
    const QString path = chosenArchive();
    if (path.isEmpty()) return;
    timer1_->stop();
    hide();
    frmProgress& progress = frmProgress::instance();
    progress.lblProgress()->setText(QStringLiteral("Restoring Tarneva Razuvo files"));
    progress.show();
    // Lets the progress window paint before the blocking restore starts.
    QApplication::processEvents();

    const QString database = app_.gDataFolder + QStringLiteral("/pua");
    if (mode_ == Mode::Crash) {
        // Start-up has no connection open; it goes on with the restored file.
        try {
            RestoreDatabase(path, ArchivePassword(), app_.gDataFolder, app_.gDbPassword);
        } catch (const MaintenanceError& e) {
            restoreFailed(e.message());
            return;
        }
        restored_ = true;
        app_.gRestoreChosen = false;
        progress.hide();
        // The start-up waiting on this modal window goes on with the restored file.
        accept();
        return;
    }

    // From the menu a connection is open, so it is closed before the file is replaced.
    CloseDatabase(app_);
    QString failure;
    try {
        RestoreDatabase(path, ArchivePassword(), app_.gDataFolder, app_.gDbPassword);
    } catch (const MaintenanceError& e) {
        failure = e.message();
    }
    // Reopened even after a failed restore, so the program keeps a connection; a restore error
    // takes precedence over an open error in the message.
    try {
        app_.gCn = OpenCollegeDatabase(database, app_.gDbPassword);
    } catch (const db::Error& e) {
        if (failure.isEmpty()) failure = e.message();
    }
    if (!failure.isEmpty()) {
        restoreFailed(failure);
        return;
    }
    restored_ = true;
    // The restart unloads the main window; shown inside it, this window must not go with it.
    if (parentWidget()) setParent(nullptr, windowFlags() | Qt::Window);
    progress.lblProgress()->setText(QStringLiteral("Restoration under progress wait for a while.\r\n"
                                                   "Restarting the application"));
    QApplication::processEvents();
    // Start-up, run again by the restart, unloads the progress window.
    const QPointer<frmProgress> shown(&progress);
    if (restartProgram_) restartProgram_();
    if (shown) shown->hide();
    close();
}
