#pragma once
// The restore window's data work: the archives of a folder, what the window says about one,
// and putting the database of an archive in the place of the live one.

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <optional>

// The names of the "*.zip" files of folder (letter case ignored), sorted.
QStringList ListBackupArchives(const QString& folder);

// An archive's size as the window shows it: above 1048576 bytes in MB, above 1024 in KB, else in
// Bytes; rounded half to even, no thousands separator ("2 MB", "1024 KB", "1000 Bytes").
QString SizeText(qint64 bytes);

// The size in MB when SizeText gives MB and the number is above 50 (the comment read of such an
// archive is asked first).
std::optional<qint64> LargeArchiveMb(qint64 bytes);

// "Backup took on : 01-Mar-2016@02:05 PM", CR LF, "File Size :2 MB": the moment and size given.
QString ArchiveSummary(const QDateTime& when, qint64 bytes);
// The same for an archive file, at its ArchiveTime.
QString ArchiveSummary(const QFileInfo& archive);

// When an archive was made: the file's creation (birth) time where the file system records it,
// else its modification time.
QDateTime ArchiveTime(const QFileInfo& archive);

// The question asked before the comment of a large archive is read.
QString LargeArchiveQuestion(qint64 megabytes);

// Takes the database member "pua" of the archive (no other member is written anywhere) into a
// temporary file of the data folder, proves it is a database of this program under key, and only
// then puts it in the place of <data folder>/pua. Throws MaintenanceError; the old database is
// then as it was.
void RestoreDatabase(const QString& archivePath, const QString& password, const QString& dataFolder,
                     const QString& key);
