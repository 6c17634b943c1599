#pragma once
// The Backup command's work: compact the database, store it in a password archive named after
// the moment of the backup with the user's comment, add the photo folder to the photo archive
// when the settings say so, and copy the archives to a second place when the user asks. The windows it shows come
// through BackupUi, so tests drive it without dialogs; questions and messages go through the
// prompt layer.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

struct AppState;

struct BackupUi {
    // Shows the progress window (while the connection is closed nothing else may be reached) with
    // this text, and hides it.
    std::function<void(const QString&)> showProgress;
    std::function<void()> hideProgress;
    // Shows the comment dialog modally; it writes the comment file when the user presses OK.
    std::function<void(const QString& commentFile)> askComment;
    std::function<QDateTime()> now;
    std::function<void(int)> sleepMs;
};

enum class BackupOutcome { NotStarted, Failed, Done };

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::NotStarted;
    QString archive;        // the backup archive written
    bool photos = false;    // whether the photo folder was archived
    QString copy;           // the second copy of the archive, empty when none was made
    QString error;          // the message shown when it failed
};

// "yyyyMMddHHmm.zip" of the moment.
QString BackupArchiveName(const QDateTime& moment);

// The comment box's first text: "Databse backup date:" and the date as dd-MMM-yyyy.
QString DefaultBackupComment(const QDate& date);

// Writes the comment file: the comment as typed, then "Tarneva PU - Backup", each line ended by
// CR LF, in UTF-8. Throws MaintenanceError.
void WriteCommentFile(const QString& path, const QString& comment);

// Whether the photo folder goes into this backup: asks when ASKPH is 1, else follows BKUPH.
bool IncludePhotos();

// The photo step: adds the photo folder in use to PHOTO.zip of the backup folder (a photo of the
// same name replaced, members of photos no longer there kept). Returns the number of photos
// added; throws archive::ArchiveError.
int BackupPhotoFolder(const AppState& app);

// The whole Backup command. The connection is open again on every way out.
BackupResult RunBackup(AppState& app, const BackupUi& ui);
