#include "OpenPyxl.h"

#include "TempFolders.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace workbook_testing {

QString RunPython(const QString& code, const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), code} + args);
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "python3 did not finish";
        return QString();
    }
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString SampleWorkbook(const QString& name) {
    return testing_support::testDataFolder() + QStringLiteral("/xlsx/") + name;
}

}  // namespace workbook_testing
