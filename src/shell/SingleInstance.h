#pragma once
// One copy of the program at a time: a lock file in the user's runtime folder, held while the
// program runs, checked before the data folder exists; and one in the data folder, so that
// copies started from two log-ins never share one college.

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    SingleInstance();
    // True when another running copy holds the lock of the runtime folder.
    bool anotherCopyRunning();
    // True when another running copy, of whatever log-in, holds the lock of the data folder.
    // Otherwise the lock is taken (once; later calls keep it) and held until the program ends. A
    // folder where no lock file can be made (a full disk) is not taken for another copy.
    bool anotherCopyOnDataFolder(const QString& dataFolder);

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
    std::unique_ptr<QLockFile> dataLock_;
};
