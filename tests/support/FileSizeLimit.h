#pragma once
// A full disk for a test: while a FileSizeLimit lives, no file of this process grows past its
// limit (SIGXFSZ ignored, so that a write past it fails as on a full disk rather than killing the
// process). The limit and the signal's handling before it are put back when it goes.

#include <sys/resource.h>

namespace testing_support {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the system refused the limit: files grow as before.
    bool applied() const { return applied_; }

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
    bool applied_ = false;
};

}  // namespace testing_support
