#pragma once
// Pictures kept in picture columns: written out into the data folder, and read in from a file.

#include <QString>

struct AppState;
namespace db {
class Database;
class RecordSet;
}  // namespace db

// Writes the bytes of the named column of the current row into <data folder>/<name>, replacing
// an existing file (read-only or not). On return name holds the full path of the file, or is
// empty when the column held no bytes (then no file is left). Returns the column's size in bytes.
// Bytes that cannot be written whole (the file cannot be made, the disk is full) leave the file
// empty, never short, and the reason in failure.
qint32 SaveFieldToFile(const AppState& app, const db::RecordSet& rs, const QString& field, QString& name,
                       QString* failure = nullptr);

// The largest picture a picture column takes.
inline constexpr qint64 kMaxPictureBytes = 160000;

// Stores the bytes of a picture file in the column of the table's row with that ID. Refuses a
// file above 160000 bytes with its message (column unchanged). False also for an empty path or
// an unreadable file. Table and column names are the program's own, never outside input.
bool LoadFileIntoField(db::Database& cn, const QString& table, const QString& field, qint64 id, const QString& path);
