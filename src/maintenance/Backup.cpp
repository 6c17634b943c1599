/*
 * Carries out a backup: it checks the backup folder, compacts the database, stores the "pua" file
 * in a password-protected zip named after the current minute with an optional comment, checks the
 * zip, then reopens the connection. After that it may add photos and make a second copy. Any
 * exception reaches one handler, which removes the work files, reopens the database, hides the
 * progress window if it is still shown and displays the message. Every window comes through
 * optional BackupUi callbacks.
 */
#include "maintenance/Backup.h"

#include "maintenance/ArchivePassword.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/MaintenanceError.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/runtime/OwnerOnly.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/ui/Prompts.h"
#include "common/AppState.h"
#include "common/FileHelpers.h"
#include "common/UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kTitle = QStringLiteral("Backup");

// Lets unset callbacks in BackupUi be skipped.
void call(const std::function<void()>& f) {
    if (f) f();
}

// No file means no comment, for instance when the dialog was cancelled; a file that exists but
// cannot be read throws.
std::optional<QString> readCommentFile(const QString& path) {
    QFile file(path);
    if (!file.exists()) return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw MaintenanceError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    return QString::fromUtf8(file.readAll());
}

}  // namespace

QString BackupArchiveName(const QDateTime& moment) {
    // Minute precision: two backups within the same minute get the same archive name.
    return moment.toString(QStringLiteral("yyyyMMddHHmm")) + QStringLiteral(".zip");
}

QString DefaultBackupComment(const QDate& date) {
    return QStringLiteral("Databse backup date:") + vb::FormatDate(date, u"dd-MMM-yyyy");
}

void WriteCommentFile(const QString& path, const QString& comment) {
    QString text = comment;
    // Lines typed into the box keep the file's CR LF line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit; a failed open,
    // write or commit throws with the file's error text.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write((text + QStringLiteral("\r\nTarneva PU - Backup\r\n")).toUtf8()) < 0 || !file.commit())
        throw MaintenanceError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    paths::MakeOwnerOnly(path);
}

bool IncludePhotos() {
    // ASKPH of 1 always asks; otherwise BKUPH decides, and it counts as 1 (include) when unset.
    if (vb::Val(settings::text(QStringLiteral("ASKPH"), QStringLiteral("0"))) == 1)
        return ui::msgBox(QStringLiteral("Include Photos in the backup ?"), ui::Buttons::YesNo, ui::Icon::None,
                          QStringLiteral("Photo Backup")) == ui::Answer::Yes;
    return vb::Val(settings::text(QStringLiteral("BKUPH"), QStringLiteral("1"))) == 1;
}

int BackupPhotoFolder(const AppState& app) {
    return archive::addFolder(app.gBackupFolder + QStringLiteral("/PHOTO.zip"),
                              PhotoFolderInUse(app.gPhotoFolder, app.gDataFolder));
}

BackupResult RunBackup(AppState& app, const BackupUi& ui) {
    BackupResult result;
    // Returns with outcome NotStarted, before any progress window or work file.
    if (!FolderExists(app.gBackupFolder)) {
        ui::msgBox(QStringLiteral("Set the data backup path in SETTINGS and continue"), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("Set Path"));
        return result;
    }

    const QString database = app.gDataFolder + QStringLiteral("/pua");
    const QString compacted = app.gDataFolder + u'/' + QLatin1String(kCompactionCopyName);
    const QString commentFile = app.gDataFolder + QStringLiteral("/tmp.tmp");
    // Starts true even without a showProgress callback; call() skips a missing hideProgress.
    bool progressShown = true;
    if (ui.showProgress) ui.showProgress(QStringLiteral("Taking backup of Tarneva Razuvo files"));
    try {
        if (!paths::MakeOwnerOnlyFolder(app.gBackupFolder))
            throw MaintenanceError(QStringLiteral("The backup folder %1 cannot be made")
                                       .arg(QDir::toNativeSeparators(app.gBackupFolder)));

        RemoveStaleWorkFiles(app.gDataFolder, app.gBackupFolder);
        CompactLiveDatabase(app, compacted);

        // A now callback lets tests fix the archive name.
        const QDateTime moment = ui.now ? ui.now() : QDateTime::currentDateTime();
        result.archive = app.gBackupFolder + u'/' + BackupArchiveName(moment);

        if (ui.sleepMs) ui.sleepMs(100);
        // A comment file left by an earlier backup must not stand for this one's.
        RemoveFileIfPresent(commentFile);
        if (ui.askComment) ui.askComment(commentFile);
        archive::addFile(result.archive, database, QStringLiteral("pua"), ArchivePassword(), readCommentFile(commentFile));
        // The archive is read back, so a write that silently left out the database becomes a
        // failure.
        if (!archive::memberNames(result.archive).contains(QStringLiteral("pua")))
            throw MaintenanceError(QStringLiteral("The archive %1 does not hold the database")
                                       .arg(QDir::toNativeSeparators(result.archive)));

        // The connection comes back before the photo step and any question is asked.
        ReopenDatabase(app);

        // The database archive is made: a failed photo step is reported and the backup goes on.
        QString photoError;
        result.photos = IncludePhotos();
        if (result.photos) {
            if (ui.showProgress) ui.showProgress(QStringLiteral("Photos are being copied to backup...."));
            try {
                BackupPhotoFolder(app);
            } catch (const std::exception& e) {
                result.photos = false;
                photoError = QString::fromUtf8(e.what());
            }
        }
        RemoveFileIfPresent(commentFile);

        // Hidden before the message boxes so they are not behind the modal progress window; the
        // flag keeps the failure path from hiding it again.
        call(ui.hideProgress);
        progressShown = false;
        if (!photoError.isEmpty()) ui::msgBox(photoError, ui::Buttons::Ok, ui::Icon::Critical, kTitle);

        if (ui::msgBox(QStringLiteral("Store backup in different location"), ui::Buttons::YesNo, ui::Icon::None,
                       QStringLiteral("More Copy")) == ui::Answer::Yes) {
            const QString preset = app.gBackupFolder;
            const QString chosen = ui::prompter().saveFileName(QString(), preset,
                                                               QStringLiteral("Compressed File (*.ZIP)"), nullptr);
            // A cancelled dialog or the backup folder itself gives no copy.
            if (!chosen.isEmpty() && chosen != preset) {
                result.copy = chosen + QStringLiteral(".zip");
                CopyFileTo(result.archive, result.copy);
                const QString photoArchive = app.gBackupFolder + QStringLiteral("/PHOTO.zip");
                // Finds the photo archive under any letter case, falling back to the exact name.
                const QString found = FindIgnoringCase(photoArchive);
                const QString photoCopy = QFileInfo(chosen).absolutePath() + QStringLiteral("/photo.zip");
                CopyFileTo(found.isEmpty() ? photoArchive : found, photoCopy);
                // Owner-only where the file system keeps modes.
                paths::MakeOwnerOnly(result.copy);
                paths::MakeOwnerOnly(photoCopy);
            }
        }
        result.outcome = BackupOutcome::Done;
        return result;
    } catch (const std::exception& e) {
        result.error = QString::fromUtf8(e.what());
    }

    // Whatever failed, the program gets its connection back and no work file is left.
    result.outcome = BackupOutcome::Failed;
    // The failure path: both work files are removed whether or not they were made.
    QFile::remove(compacted);
    QFile::remove(commentFile);
    try {
        ReopenDatabase(app);
    } catch (const db::Error& e) {
        result.error += QStringLiteral("\r\n") + e.message();
    }
    if (progressShown) call(ui.hideProgress);
    ui::msgBox(result.error, ui::Buttons::Ok, ui::Icon::Critical, kTitle);
    return result;
}
