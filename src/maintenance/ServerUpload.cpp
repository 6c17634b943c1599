/*
 * Produces the college's server backup archive and reads the FTP account out of the server's
 * answer. BuildServerBackup compacts the live database through a work file named by
 * ServerCompactionFileName, adds the database as member "pua" to the archive named by
 * ServerArchiveName with the comment from ServerBackupComment, and checks that the member is
 * there. The database connection is reopened on both the success and the failure path.
 * ParseFtpAnswer stands apart from the backup and only turns raw bytes into an outcome and an
 * account.
 */
#include "maintenance/ServerUpload.h"

#include "maintenance/DatabaseFiles.h"
#include "maintenance/MaintenanceError.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "common/AppState.h"

#include <QDir>
#include <QStringList>

// Only the letter case changes, so "ab12" gives "AB12.rar".
QString ServerArchiveName(const QString& collegeCode) { return collegeCode.toUpper() + QStringLiteral(".rar"); }

QString ServerCompactionFileName(const QDateTime& moment) {
    return QString::number(moment.date().month()) + QString::number(moment.date().day()) +
           QString::number(moment.time().hour()) + QString::number(moment.time().minute());
}

QString ServerBackupComment(const AppState& app, const QDateTime& moment) {
    const QStringList lines = {
        QStringLiteral("Tarneva Razuvo (PU) - Server Backup"),
        QStringLiteral("College Code :") + app.gCollegeCode,
        QStringLiteral("College Name :") + app.gCollegeName,
        QStringLiteral("Phone Number :") + app.gCollegePhone,
        QStringLiteral("Uploaded At  :") + moment.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

FtpAnswer ParseFtpAnswer(const QByteArray& answer) {
    FtpAnswer result;
    // An answer shorter than four characters leaves an empty string, which splits into one field.
    // For "ABC:h;u;p" the fields are "h", "u" and "p".
    const QStringList fields = QString::fromUtf8(answer).mid(4).split(u';');
    // Fewer than three fields keep the default outcome, TooFewFields, and an empty account.
    if (fields.size() < 3) return result;
    // The account is filled before the checks, so callers also see it when the outcome is not
    // Usable.
    result.account = {fields[0], fields[1], fields[2]};
    if (fields[0].isEmpty() || fields[1].isEmpty() || fields[2].isEmpty())
        result.outcome = FtpAnswer::Outcome::EmptyField;
    else if (!net::isPlainHost(fields[0]))
        result.outcome = FtpAnswer::Outcome::UnusableHost;
    else
        result.outcome = FtpAnswer::Outcome::Usable;
    return result;
}

QString BuildServerBackup(AppState& app, const QDateTime& moment) {
    const QString database = app.gDataFolder + QStringLiteral("/pua");
    const QString workFile = app.gDataFolder + u'/' + ServerCompactionFileName(moment);
    const QString archivePath = app.gDataFolder + u'/' + ServerArchiveName(app.gCollegeCode);
    try {
        CompactLiveDatabase(app, workFile);
        archive::addFile(archivePath, database, QStringLiteral("pua"), QString(), ServerBackupComment(app, moment));
        // addFile returning is not taken as proof: the archive's member list must name "pua".
        if (!archive::memberNames(archivePath).contains(QStringLiteral("pua")))
            throw MaintenanceError(QStringLiteral("The archive %1 does not hold the database")
                                       .arg(QDir::toNativeSeparators(archivePath)));
    } catch (...) {
        // The failure is what is reported; a connection that cannot be opened shows itself after.
        try {
            // Errors from reopening are swallowed so that the rethrow below carries the original
            // failure.
            ReopenDatabase(app);
        } catch (const std::exception&) {
        }
        throw;
    }
    // On success a failed reopen propagates to the caller.
    ReopenDatabase(app);
    return archivePath;
}
