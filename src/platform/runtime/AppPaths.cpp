/*
 * Gives the program and data folders, each from its environment variable when that is set and not
 * empty, else from the binary's folder or under the user's generic data location.
 */
#include "platform/runtime/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace paths {

namespace {
// An unset variable and an empty one both give the empty text, so the callers fall back.
QString fromEnv(const char* name) {
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? QString() : QDir::cleanPath(value);
}
}  // namespace

QString programFolder() {
    const QString env = fromEnv("TARNEVA_PROGRAM_DIR");
    if (!env.isEmpty()) return env;
    return QCoreApplication::applicationDirPath();
}

QString commonDataRoot() {
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString dataFolder() {
    const QString env = fromEnv("TARNEVA_DATA_DIR");
    if (!env.isEmpty()) return env;
    return commonDataRoot() + QStringLiteral("/TarnevaPU");
}

}  // namespace paths
