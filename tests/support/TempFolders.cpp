#include "TempFolders.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

QString builtProgramFolder() { return QStringLiteral(TARNEVA_TEST_PROGRAM_DIR); }

QString testDataFolder() { return QStringLiteral(TARNEVA_TEST_DATA_DIR); }

TempFolders::TempFolders(bool withTemplate) {
    if (!root_.isValid()) throw std::runtime_error("cannot make a temporary folder");
    // The data folder itself is not made: the program makes it on its first start.
    data_ = root_.path() + QStringLiteral("/data/TarnevaPU");
    program_ = root_.path() + QStringLiteral("/program");
    QDir().mkpath(program_);
    if (withTemplate) {
        QFile::copy(builtProgramFolder() + QStringLiteral("/sysinc.dat"),
                    program_ + QStringLiteral("/sysinc.dat"));
    }
    setEnv("TARNEVA_DATA_DIR", data_);
    setEnv("TARNEVA_PROGRAM_DIR", program_);
    setEnv("XDG_DATA_HOME", root_.path() + QStringLiteral("/data"));
    // A runtime folder of the test's own, so that tests run side by side never meet in one lock.
    runtime_ = root_.path() + QStringLiteral("/runtime");
    QDir().mkpath(runtime_);
    QFile::setPermissions(runtime_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("XDG_RUNTIME_DIR", runtime_);
    // Every test starts from settings never written.
    QSettings(QStringLiteral("TRNV"), QStringLiteral("PITTING")).clear();
}

void TempFolders::setEnv(const char* name, const QString& value) {
    if (!saved_.count(name)) saved_[name] = {qEnvironmentVariableIsSet(name), qgetenv(name)};
    qputenv(name, value.toUtf8());
}

TempFolders::~TempFolders() {
    for (const auto& [name, old] : saved_) {
        if (old.first)
            qputenv(name.constData(), old.second);
        else
            qunsetenv(name.constData());
    }
}

}  // namespace testing_support
