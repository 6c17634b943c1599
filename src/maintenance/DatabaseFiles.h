#pragma once
// Putting a new database file in the place of the live one, and proving that a file is a
// database of this program before it takes that place.

#include <QString>

struct AppState;

// Opens the file under the key and checks that it holds the program's tables (the institution
// row's table among them). Throws MaintenanceError naming what is wrong.
void CheckDatabaseFile(const QString& path, const QString& key);

// Replaces database by newFile in one step (a rename in the same folder). Any journal left
// beside the old database (-journal, -wal, -shm) is removed first, so it is never rolled into
// the new file. Throws MaintenanceError; on failure the old database is still in place.
void ReplaceDatabaseFile(const QString& newFile, const QString& database);

// Removes a file when it exists; throws MaintenanceError when it exists and cannot be removed.
void RemoveFileIfPresent(const QString& path);

// The name of the compaction copy in the data folder.
inline constexpr const char* kCompactionCopyName = "CXVAODFJQTMFBGO";

// Removes the work files a killed backup or restore left: pua.restoring, the compaction copy and
// its journal in the data folder, and, when a backup folder is given, what a killed backup left
// there of the archives it was writing (their work files under the program's own hidden name; no
// other file). Throws MaintenanceError when one cannot be removed.
void RemoveStaleWorkFiles(const QString& dataFolder, const QString& backupFolder = QString());

// Closes the shared connection and compacts the live database (<data folder>/pua) in its place
// through the work file workFile, which is removed first and does not outlive the call. Throws
// MaintenanceError; the connection stays closed either way (ReopenDatabase opens it).
void CompactLiveDatabase(AppState& app, const QString& workFile);

// Opens the shared connection on <data folder>/pua again when it is closed. Throws db::Error.
void ReopenDatabase(AppState& app);
