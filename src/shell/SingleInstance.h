#pragma once
// One copy of the program at a time: a lock file in the user's runtime folder, held while the
// program runs. The check comes before the data folder exists.

#include <QLockFile>

#include <memory>

class SingleInstance {
public:
    SingleInstance();
    // True when another running copy holds the lock.
    bool anotherCopyRunning();

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};
