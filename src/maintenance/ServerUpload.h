#pragma once
// The server backup upload's data work: the FTP account in the server's answer (psync.inf), the
// server backup archive <CODE>.rar with its comment, and the names it uses.

#include "platform/net/FtpUpload.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct AppState;

// The name of the college's backup, locally and on the server: the code in upper case and
// ".rar" ("AB12.rar"). The code must have passed IsValidCollegeCode in upper case.
QString ServerArchiveName(const QString& collegeCode);

// The compaction work file's name: month, day, hour and minute run together without padding
// (5 March at 09:07 gives "3597").
QString ServerCompactionFileName(const QDateTime& moment);

// The five lines of the archive comment, each ended by CR LF; the moment as
// "dd-MM-yyyy HH:mm:ss".
QString ServerBackupComment(const AppState& app, const QDateTime& moment);

struct FtpAnswer {
    enum class Outcome { Usable, TooFewFields, EmptyField, UnusableHost };
    Outcome outcome = Outcome::TooFewFields;
    net::FtpAccount account;
};

// Reads the answer: its first four characters skipped, the rest split at ";" into host, user
// name and password (further fields ignored), each used as it stands.
FtpAnswer ParseFtpAnswer(const QByteArray& answer);

// Builds <data folder>/<CODE>.rar: the database compacted in place through the work file, then
// added to the archive (created or added to, member "pua" replaced, no password) with the
// comment. The connection is closed for the work and open again on every way out. Returns the
// archive's path; throws MaintenanceError (or another std::exception) when it failed.
QString BuildServerBackup(AppState& app, const QDateTime& moment);
