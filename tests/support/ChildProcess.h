#pragma once
// Work run in a forked child process under a condition the test process itself must not live
// under: a full disk, files that cannot be written. What the work returns comes back as text.

#include <QString>

#include <sys/resource.h>

#include <functional>

namespace testing_support {

// No file of the child grows past limit bytes (SIGXFSZ ignored, so that a write past it fails as
// on a full disk). Gives what the work wrote, or why it did not end.
QString InChildWithFileSizeLimit(rlim_t limit, const std::function<QString()>& work);

// Files the child may only read cannot be written, by root too (the capabilities that let root
// write past a file's mode are dropped). Gives what the work wrote, or why it did not end.
QString InChildWithoutWriteOverride(const std::function<QString()>& work);

}  // namespace testing_support
