// The user manual that the build lays out into the program folder.

#include "TempFolders.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Fails if the manual is missing, pdftotext cannot finish within 30 seconds, or any expected
// phrase is absent.
TEST(UserManual, BuiltIntoTheProgramFolderAsReadablePdf) {
    const QString pdf = testing_support::builtProgramFolder() + QStringLiteral("/UserManual.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess p;
    // The "-" output argument makes pdftotext write the text to standard output, and -layout keeps
    // each phrase's words together on one line.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // EXPECT keeps the loop going, so each missing phrase is reported by name.
    for (const char* part : {"Tarneva PU", "Signing in", "Setting up the college", "Admission Register",
                             "Staff Register", "About Software", "first password is its user id"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
}

}  // namespace
