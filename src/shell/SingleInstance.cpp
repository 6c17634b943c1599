#include "shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

SingleInstance::SingleInstance() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(folder + QStringLiteral("/tarneva-pu.lock"));
    // A lock left by a copy that crashed is taken over at once.
    lock_->setStaleLockTime(0);
}

bool SingleInstance::anotherCopyRunning() {
    if (held_) return false;
    held_ = lock_->tryLock(0);
    return !held_;
}
