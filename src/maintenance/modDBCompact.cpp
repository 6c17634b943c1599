#include "maintenance/modDBCompact.h"

#include "maintenance/DatabaseFiles.h"
#include "maintenance/MaintenanceError.h"
#include "platform/db/Database.h"
#include "platform/runtime/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

qint64 tableCount(db::Database& cn, const QString& schema) {
    // schema is one of the two fixed names below, never outside input.
    return cn.scalar(QStringLiteral("SELECT count(*) FROM %1.sqlite_master WHERE type='table'").arg(schema)).toLongLong();
}

}  // namespace

bool CompactDatabase(const QString& source, const QString& password, const QString& target) {
    if (QFileInfo::exists(target))
        throw MaintenanceError(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(target)));
    try {
        auto cn = db::Database::open(source, password.toUtf8());
        // The connection may not create files, so the attached target starts as an empty file,
        // which SQLite takes as an empty database.
        QFile empty(target);
        if (!empty.open(QIODevice::NewOnly))
            throw MaintenanceError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target), empty.errorString()));
        empty.close();
        paths::MakeOwnerOnly(target);
        const qint64 version = cn->scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
        cn->exec(QStringLiteral("ATTACH DATABASE ? AS compacted KEY ?"), {target, password});
        try {
            cn->scalar(QStringLiteral("SELECT sqlcipher_export('compacted')"));
            // The number comes from the database itself; a pragma takes no bound value.
            cn->execScript(QStringLiteral("PRAGMA compacted.user_version = %1").arg(version));
            if (tableCount(*cn, QStringLiteral("compacted")) != tableCount(*cn, QStringLiteral("main")))
                throw MaintenanceError(QStringLiteral("The compacted database lacks tables"));
            cn->execScript(QStringLiteral("DETACH DATABASE compacted"));
        } catch (...) {
            try {
                cn->execScript(QStringLiteral("DETACH DATABASE compacted"));
            } catch (const db::Error&) {
            }
            throw;
        }
        cn.reset();
        CheckDatabaseFile(target, password);
    } catch (const db::Error& e) {
        QFile::remove(target);
        throw MaintenanceError(QStringLiteral("The database could not be compacted: %1").arg(e.message()));
    } catch (const MaintenanceError&) {
        QFile::remove(target);
        throw;
    }
    return true;
}
