#pragma once
// Work run in a forked child process under a condition the test process itself must not live
// under: a full disk, files that cannot be written. What the work returns comes back as text.
//
// Fork before the test process itself draws a scaled picture (a main window's background): Qt's
// picture threads of the parent do not exist in the child, and a child that draws waits for them
// for ever. Draw in the children only, or after the last child.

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
