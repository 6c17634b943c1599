#pragma once
// How much may still be written into a folder: what its file system has free, less a margin
// that keeps the machine working. Downloads and extractions are bounded by it, so a large or
// hostile file cannot fill the disk.

#include <QString>

namespace paths {

// Kept free on every file system the program writes to.
inline constexpr qint64 kFreeSpaceMargin = 64LL * 1024 * 1024;

// The free space of folder's file system less the margin; 0 when it cannot be read or is
// smaller than the margin. A test may put a bound in its place (setFreeSpaceBoundForTests).
qint64 FreeSpaceLessMargin(const QString& folder);

// For tests: a bound in bytes used instead of the file system's (negative: the file system's).
void setFreeSpaceBoundForTests(qint64 bytes);

}  // namespace paths
