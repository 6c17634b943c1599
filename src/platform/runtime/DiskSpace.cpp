/*
 * Reports the bytes still writable in a folder's file system beyond a fixed margin, or a bound set
 * by a test instead.
 */
#include "platform/runtime/DiskSpace.h"

#include <QStorageInfo>

#include <atomic>

namespace paths {

namespace {
// Atomic, so a test can set the bound while other threads read it; -1 means no bound.
std::atomic<qint64> gFreeSpaceBoundForTests{-1};
}

qint64 FreeSpaceLessMargin(const QString& folder) {
    const qint64 bound = gFreeSpaceBoundForTests.load();
    if (bound >= 0) return bound;
    const QStorageInfo storage(folder);
    if (!storage.isValid()) return 0;
    return qMax<qint64>(0, storage.bytesAvailable() - kFreeSpaceMargin);
}

void setFreeSpaceBoundForTests(qint64 bytes) { gFreeSpaceBoundForTests = bytes; }

}  // namespace paths
