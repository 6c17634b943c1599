#pragma once
// Each test gets its own data, program and runtime folders: the environment variables the program
// reads are pointed at fresh temporary folders and put back afterwards. The per-user settings
// (a store of the test process's own) are cleared.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

namespace testing_support {

class TempFolders {
public:
    // withTemplate: copy the built sysinc.dat into the program folder.
    explicit TempFolders(bool withTemplate = true);
    ~TempFolders();

    QString dataFolder() const { return data_; }
    QString programFolder() const { return program_; }
    QString root() const { return root_.path(); }
    QString runtimeFolder() const { return runtime_; }

private:
    void setEnv(const char* name, const QString& value);

    QTemporaryDir root_;
    QString data_;
    QString program_;
    QString runtime_;
    std::map<QByteArray, std::pair<bool, QByteArray>> saved_;
};

// The folder of the built program (build/bin), where sysinc.dat, Reports.pua and Tools live.
QString builtProgramFolder();
// tests/data in the source tree.
QString testDataFolder();

}  // namespace testing_support
