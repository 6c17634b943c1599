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

int openRetrying(const QByteArray& path, int flags) {
    int fd;
    do fd = ::open(path.constData(), flags, 0600);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens (or makes) the lock file of folder and locks it without waiting. The descriptor is not
// passed on to programs the program starts, so none of them keeps the lock after it has ended.
//
// A link in the lock file's place is never followed: nothing is made or written through it.
// Where the folder is the program's own (lockFolderForLink), the folder itself is locked instead,
// so that copies meeting the link still refuse one another; nothing in the folder is removed or
// replaced.
Lock lockIn(const QString& folder, bool lockFolderForLink, int& descriptor) {
    int fd = openRetrying(QFile::encodeName(folder + u'/' + kLockName), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ELOOP && lockFolderForLink)
        fd = openRetrying(QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    if (runtimeFolder_.isEmpty()) {
        runtimeFolder_ = QDir::tempPath();
        runtimeFolderShared_ = true;
    }
}

SingleInstance::~SingleInstance() {
    if (lock_ >= 0) ::close(lock_);
    if (dataLock_ >= 0) ::close(dataLock_);
}

bool SingleInstance::anotherCopyRunning() {
    if (lock_ >= 0) return false;
    // The shared temporary folder is everybody's: a link there is a lock file the program cannot use.
    return lockIn(runtimeFolder_, !runtimeFolderShared_, lock_) == Lock::HeldByAnother;
}

bool SingleInstance::anotherCopyOnDataFolder(const QString& dataFolder) {
    if (dataLock_ >= 0) return false;
    return lockIn(dataFolder, true, dataLock_) == Lock::HeldByAnother;
}
