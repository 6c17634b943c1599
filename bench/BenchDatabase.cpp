/*
 * Turns a source file into an open benchmark database. It copies the file over the target, opens
 * it under the bench key and runs the schema upgrade with a QuietPrompter in force. Working copies
 * are then switched to the write-ahead log.
 */
#include "BenchDatabase.h"

#include "QuietPrompter.h"

#include "platform/db/Database.h"
#include "shell/DatabaseUpgrade.h"

#include <QFile>

#include <sqlite3.h>

namespace benchdb {

QString TemplatePath() { return QStringLiteral(TARNEVA_BENCH_PROGRAM_DIR "/sysinc.dat"); }

void ReplaceWithCopy(const QString& from, const QString& to) {
    // The target is removed first because QFile::copy does not overwrite. The owner permissions
    // make a copy of a read-only template writable.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw db::Error(QStringLiteral("%1 cannot be copied to %2").arg(from, to), SQLITE_CANTOPEN);
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

std::unique_ptr<db::Database> OpenUpgraded(const QString& path) {
    auto cn = db::Database::open(path, TARNEVA_BENCH_DB_KEY);
    QuietPrompter quiet;
    // inForce is destroyed before quiet at the end of the function, so the previous prompter is
    // back in place before the QuietPrompter goes away.
    PrompterInForce inForce(quiet);
    UpgradeDatabase(*cn);
    return cn;
}

std::unique_ptr<db::Database> OpenUpgradedCopy(const QString& source, const QString& path) {
    ReplaceWithCopy(source, path);
    auto cn = OpenUpgraded(path);
    // The log is switched on only after the upgrade has run on the copy.
    cn->useWriteAheadLog();
    return cn;
}

std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path) { return OpenUpgradedCopy(TemplatePath(), path); }

std::unique_ptr<db::Database> OpenFreshCopy(const QString& college, const QString& path) {
    ReplaceWithCopy(college, path);
    return db::Database::open(path, TARNEVA_BENCH_DB_KEY);
}

BenchCollege::BenchCollege() {
    app.gCn = OpenTemplateCopy(dir.filePath(QStringLiteral("pua")));
    app.gDataFolder = dir.path();
}

}  // namespace benchdb
