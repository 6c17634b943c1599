#pragma once
// One copy of the program at a time: a lock file in the user's runtime folder, held while the
// program runs, checked before the data folder exists; and one in the data folder, so that
// copies started from two log-ins never share one college.
//
// Each lock is a system lock (flock) on its file, taken once per run and held on a descriptor
// kept open for the whole run: the system drops it when the program ends, however it ends. What
// a lock file holds is never looked at, and the file stays in place between runs. A link in a
// lock file's place is never followed; the folder itself is locked instead.

#include <QString>

class SingleInstance {
public:
    SingleInstance();
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another running copy holds the lock of the runtime folder. Otherwise the lock is
    // taken (once; later calls keep it) and held until the program ends.
    bool anotherCopyRunning();
    // True when another running copy, of whatever log-in, holds the lock of the data folder.
    // Otherwise the lock is taken (once; later calls keep it) and held until the program ends. A
    // folder where no lock file can be made (a full disk) is not taken for another copy.
    bool anotherCopyOnDataFolder(const QString& dataFolder);

private:
    QString runtimeFolder_;
    // No runtime folder is set: the lock lies in the temporary folder all users share.
    bool runtimeFolderShared_ = false;
    int lock_ = -1;
    int dataLock_ = -1;
};
