/*
 * The constructor saves the current file size limit and SIGXFSZ handling, then lowers only the
 * soft limit, keeping the hard one. The destructor restores both.
 */
#include "FileSizeLimit.h"

#include <csignal>

namespace testing_support {

FileSizeLimit::FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{limit, saved_.rlim_max};
    applied_ = ::setrlimit(RLIMIT_FSIZE, &limited) == 0;
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, previous_);
}

}  // namespace testing_support
