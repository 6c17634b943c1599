#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kLockName = QStringLiteral("tarneva-pu.lock");

std::unique_ptr<QLockFile> lockFileIn(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + u'/' + kLockName);
    // A lock left by a copy that crashed is taken over at once.
    lock->setStaleLockTime(0);
    return lock;
}

}  // namespace

SingleInstance::SingleInstance() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    lock_ = lockFileIn(folder);
}

bool SingleInstance::anotherCopyRunning() {
    if (held_) return false;
    held_ = lock_->tryLock(0);
    return !held_;
}

bool SingleInstance::anotherCopyOnDataFolder(const QString& dataFolder) {
    if (dataLock_) return false;
    auto lock = lockFileIn(dataFolder);
    if (lock->tryLock(0)) {
        dataLock_ = std::move(lock);
        return false;
    }
    return lock->error() == QLockFile::LockFailedError;
}
