/*
 * Manages the live database file in the data folder and the work files around it. A candidate file
 * is opened under the key, checked for the two program tables and by SQLite's quick_check, and
 * only then renamed over the live file. Any old journal is removed first, so it is never applied
 * to the new file. Compaction closes the shared connection and writes a copy into a work file,
 * which then replaces the live file. The caller reopens the connection afterwards with
 * ReopenDatabase. Files left behind by a killed run are cleared by RemoveStaleWorkFiles before new
 * work starts.
 */
#include "maintenance/DatabaseFiles.h"

#include "maintenance/MaintenanceError.h"
#include "maintenance/modDBCompact.h"
#include "platform/db/Database.h"
#include "platform/runtime/ReplacementFile.h"
#include "common/AppState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstring>
#include <cerrno>

void RemoveStaleWorkFiles(const QString& dataFolder, const QString& backupFolder) {
    const QString copy = dataFolder + u'/' + QLatin1String(kCompactionCopyName);
    // The compaction copy's own -journal, -wal and -shm files go too, since a killed compaction
    // can leave any of them beside the copy.
    for (const QString& file : {dataFolder + QStringLiteral("/pua.restoring"), copy, copy + QStringLiteral("-journal"),
                                copy + QStringLiteral("-wal"), copy + QStringLiteral("-shm")})
        RemoveFileIfPresent(file);
    // With no backup folder given, only the data folder is cleaned; Restore calls it this way.
    if (backupFolder.isEmpty()) return;
    // A backup writes each archive under a hidden name of the program's own before it takes the
    // archive's place; only what a killed backup left under that name goes, for the archives a
    // backup writes (<yyyyMMddHHmm>.zip of any moment, and PHOTO.zip). Whatever the user keeps in
    // the folder stays, whatever its name.
    for (const QString& file : paths::FilesLeftByKilledWrites(backupFolder, QStringLiteral("([0-9]{12}|PHOTO)\\.zip")))
        RemoveFileIfPresent(file);
}

void CheckDatabaseFile(const QString& path, const QString& key) {
    try {
        auto cn = db::Database::open(path, key.toUtf8());
        // Both tables must exist; a database that opens but lacks either is refused before the
        // integrity check runs.
        if (!cn->tableExists(QStringLiteral("MSSysInfo")) || !cn->tableExists(QStringLiteral("INFO")))
            throw MaintenanceError(QStringLiteral("The file is not a database of Tarneva PU"));
        // SQLite's quick_check returns the single row "ok" when healthy; otherwise scalar takes
        // the first row, which is the first problem reported.
        const QString check = cn->scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (check != QStringLiteral("ok"))
            throw MaintenanceError(QStringLiteral("The database is damaged: %1").arg(check));
    } catch (const db::Error& e) {
        throw MaintenanceError(QStringLiteral("The file is not a database of Tarneva PU, or it is locked with "
                                              "another key (%1)")
                                   .arg(e.message()));
    }
}

void RemoveFileIfPresent(const QString& path) {
    const QFileInfo info(path);
    // exists() is false for a symbolic link whose target is gone, so isSymLink() lets such a
    // dangling link still be removed.
    if (!info.exists() && !info.isSymLink()) return;
    QFile file(path);
    if (!file.remove())
        throw MaintenanceError(QStringLiteral("%1 cannot be deleted: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
}

void ReplaceDatabaseFile(const QString& newFile, const QString& database) {
    if (!QFileInfo(newFile).isFile())
        throw MaintenanceError(QStringLiteral("%1 is missing").arg(QDir::toNativeSeparators(newFile)));
    // If one of these removals throws, the rename below never runs and the old database stays in
    // place.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        RemoveFileIfPresent(database + QLatin1String(suffix));
    // std::rename replaces an existing target in one step on POSIX, while QFile::rename refuses to
    // overwrite, so std::rename is used here.
    if (std::rename(QFile::encodeName(newFile).constData(), QFile::encodeName(database).constData()) != 0) {
        // errno is read at once, before any other call can overwrite it.
        const int error = errno;
        throw MaintenanceError(QStringLiteral("%1 cannot be replaced: %2")
                                   .arg(QDir::toNativeSeparators(database), QString::fromLocal8Bit(std::strerror(error))));
    }
}

void CompactLiveDatabase(AppState& app, const QString& workFile) {
    const QString database = app.gDataFolder + QStringLiteral("/pua");
    // The database file is rewritten only while nothing has it open.
    CloseDatabase(app);
    try {
        RemoveFileIfPresent(workFile);
        CompactDatabase(database, app.gDbPassword, workFile);
        ReplaceDatabaseFile(workFile, database);
    } catch (...) {
        QFile::remove(workFile);
        throw;
    }
}

void ReopenDatabase(AppState& app) {
    // Opens only when gCn is empty, so calling it after a failed or a successful compaction is
    // harmless either way.
    if (!app.gCn) app.gCn = OpenCollegeDatabase(app.gDataFolder + QStringLiteral("/pua"), app.gDbPassword);
}
