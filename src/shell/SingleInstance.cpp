#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral("tarneva-pu.lock");

enum class Lock { Taken, HeldByAnother, NotMade };

// Opens (or makes) the lock file of folder and locks it without waiting. The descriptor is not
// passed on to programs the program starts, so none of them keeps the lock after it has ended.
Lock lockIn(const QString& folder, int& descriptor) {
    const QByteArray path = QFile::encodeName(folder + u'/' + kLockName);
    int fd;
    do fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    while (fd < 0 && errno == EINTR);
    // A file that can be neither made nor opened (a full disk, a folder not writable) is no copy.
    if (fd < 0) return Lock::NotMade;
    int locked;
    do locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        descriptor = fd;
        return Lock::Taken;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Lock::HeldByAnother : Lock::NotMade;
}

}  // namespace

SingleInstance::SingleInstance() {
    runtimeFolder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeFolder_.isEmpty()) runtimeFolder_ = QDir::tempPath();
}

SingleInstance::~SingleInstance() {
    if (lock_ >= 0) ::close(lock_);
    if (dataLock_ >= 0) ::close(dataLock_);
}

bool SingleInstance::anotherCopyRunning() {
    if (lock_ >= 0) return false;
    return lockIn(runtimeFolder_, lock_) == Lock::HeldByAnother;
}

bool SingleInstance::anotherCopyOnDataFolder(const QString& dataFolder) {
    if (dataLock_ >= 0) return false;
    return lockIn(dataFolder, dataLock_) == Lock::HeldByAnother;
}
