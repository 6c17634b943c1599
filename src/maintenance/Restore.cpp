/*
 * Lists the backup archives in a folder and formats their size and time for the restore window. It
 * decides when an archive is large enough to ask before reading its comments. RestoreDatabase runs
 * the restore: it clears stale work files, extracts the archive's "pua" member under the password
 * into pua.restoring, and checks that file as a database under the key. Only then is it renamed
 * over the live database. On an archive or maintenance error, the extracted file is removed and a
 * MaintenanceError is thrown.
 */
#include "maintenance/Restore.h"

#include "maintenance/DatabaseFiles.h"
#include "maintenance/MaintenanceError.h"
#include "platform/archive/Archive.h"
#include "platform/runtime/VbRuntime.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

QStringList ListBackupArchives(const QString& folder) {
    // An empty path would make QDir list the current directory, so an empty folder gives no
    // archives instead.
    if (folder.isEmpty()) return {};
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.zip")});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    // QDir's name filters ignore letter case unless told otherwise.
    return dir.entryList();
}

QString SizeText(qint64 bytes) {
    const double n = static_cast<double>(bytes);
    // The thresholds are strict: exactly 1048576 bytes shows as "1024 KB", exactly 1024 shows as
    // "1024 Bytes", and 3500000 bytes shows as "3 MB".
    if (bytes > 1048576) return QString::number(static_cast<qint64>(vb::Round(n / 1048576.0))) + QStringLiteral(" MB");
    if (bytes > 1024) return QString::number(static_cast<qint64>(vb::Round(n / 1024.0))) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" Bytes");
}

std::optional<qint64> LargeArchiveMb(qint64 bytes) {
    if (bytes <= 1048576) return std::nullopt;
    const auto mb = static_cast<qint64>(vb::Round(static_cast<double>(bytes) / 1048576.0));
    // The rounded size must exceed 50, so 50.4 MB rounds to 50 and gives no question, while 60 MB
    // gives 60.
    if (mb > 50) return mb;
    return std::nullopt;
}

QString ArchiveSummary(const QDateTime& when, qint64 bytes) {
    // The C locale keeps the AM/PM marker from following the system's language; the two lines are
    // joined by CR LF.
    return QStringLiteral("Backup took on : ") + vb::FormatDate(when.date(), u"dd-MMM-yyyy") + u'@' +
           QLocale::c().toString(when.time(), QStringLiteral("hh:mm AP")) + QStringLiteral("\r\nFile Size :") +
           SizeText(bytes);
}

QString ArchiveSummary(const QFileInfo& archive) { return ArchiveSummary(ArchiveTime(archive), archive.size()); }

QDateTime ArchiveTime(const QFileInfo& archive) {
    const QDateTime born = archive.birthTime();
    // Falls back to the last change time where the file system records no birth time.
    return born.isValid() ? born : archive.lastModified();
}

QString LargeArchiveQuestion(qint64 megabytes) {
    return QStringLiteral("The backup File is of ") + QString::number(megabytes) + QStringLiteral(" MB") +
           QStringLiteral(" and Will take more time to read comments") + QStringLiteral("\r\nRead Comments ?");
}

void RestoreDatabase(const QString& archivePath, const QString& password, const QString& dataFolder,
                     const QString& key) {
    const QString database = dataFolder + QStringLiteral("/pua");
    const QString incoming = dataFolder + QStringLiteral("/pua.restoring");
    try {
        // The restore writes nothing beside the archive: only the data folder's own work files go.
        RemoveStaleWorkFiles(dataFolder);
        // Only the "pua" member is taken from the archive, written beside the live file, so the
        // rename below stays within one folder.
        archive::extractMember(archivePath, QStringLiteral("pua"), password, incoming);
        CheckDatabaseFile(incoming, key);
        ReplaceDatabaseFile(incoming, database);
    } catch (const archive::ArchiveError& e) {
        QFile::remove(incoming);
        throw MaintenanceError(e.message());
    } catch (const MaintenanceError&) {
        QFile::remove(incoming);
        throw;
    }
}
