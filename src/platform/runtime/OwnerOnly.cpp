/*
 * Gives paths owner-only modes and makes folders with their parents, a newly made folder
 * owner-only.
 */
#include "platform/runtime/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace paths {

bool MakeOwnerOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) return false;
    QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // A folder also needs the owner's execute bit, or its owner could not enter it.
    if (info.isDir()) mode |= QFileDevice::ExeOwner;
    return QFile::setPermissions(path, mode);
}

bool MakeOwnerOnlyFolder(const QString& folder) {
    if (QFileInfo(folder).isDir()) return true;
    if (!QDir().mkpath(folder)) return false;
    // The result is ignored: a file system without modes still counts as success.
    MakeOwnerOnly(folder);
    return true;
}

}  // namespace paths
