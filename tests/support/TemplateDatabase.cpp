#include "TemplateDatabase.h"

#include "TempFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace testing_support {

std::unique_ptr<db::Database> OpenTemplateCopy(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(builtProgramFolder() + QStringLiteral("/sysinc.dat"), path))
        throw std::runtime_error(("cannot copy the template to " + path).toStdString());
    // The copy keeps the read-only bits a build may leave; the test writes to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return db::Database::open(path, kTemplateKey);
}

}  // namespace testing_support
