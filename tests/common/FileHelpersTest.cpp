/*
 * Checks the folder and file helpers on a real temporary folder: MakeFolderPath, CreateFolderTree,
 * the existence checks, CopyFileTo and its FileError throws, case-insensitive lookup, special
 * folder paths and the year and folder rules. The fixture makes its temporary folder current for
 * each test, so relative paths land inside it, and restores the previous current folder
 * afterwards. writeFile and readFile are small helpers; readFile gives a marker text for a missing
 * file, so a failed open shows up in the comparison instead of as empty content.
 */
#include "common/FileHelpers.h"

#include "common/AcademicYear.h"
#include "platform/runtime/AppPaths.h"

#include "TempFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QFile f(path);
    // An ASSERT failure here returns only from this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the test in a fresh temporary folder that is also the current folder.
class FileHelpersTest : public ::testing::Test {
protected:
    // The previous folder is saved before switching, so TearDown can restore it before the
    // temporary folder is removed.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        saved = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(saved); }
    // Builds an absolute path under the temporary folder, for the cases that must not depend on
    // the current folder.
    QString at(const QString& relative) const { return dir.path() + u'/' + relative; }

    // QTemporaryDir removes its folder when the fixture is destroyed, after TearDown has left it.
    QTemporaryDir dir;
    QString saved;
};

// MakeFolderPath takes the first part of the path as existing and creates only the parts after it.
TEST_F(FileHelpersTest, MakeFolderPathCreatesFromTheSecondPartOn) {
    EXPECT_TRUE(MakeFolderPath(at(QStringLiteral("a/b/c"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("a/b/c"))).isDir());
    EXPECT_TRUE(MakeFolderPath(at(QStringLiteral("a/b/c"))));  // existing: still true
    EXPECT_TRUE(MakeFolderPath(at(QStringLiteral("a/b/d/"))));  // a trailing "/" is harmless

    // A single relative name is never created; the answer tells whether it exists.
    EXPECT_FALSE(MakeFolderPath(QStringLiteral("Photo")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Photo"))));
    QDir().mkdir(at(QStringLiteral("Backup")));
    EXPECT_TRUE(MakeFolderPath(QStringLiteral("Backup")));

    // Relative paths of several parts are made below the current folder, from the second part on.
    EXPECT_FALSE(MakeFolderPath(QStringLiteral("Photo/2012")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("Photo"))));
    EXPECT_TRUE(MakeFolderPath(QStringLiteral("Backup/2012/June")));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("Backup/2012/June"))).isDir());

    // An empty path fails, and so does a path that runs through a plain file.
    EXPECT_FALSE(MakeFolderPath(QString()));
    writeFile(at(QStringLiteral("file")), "x");
    EXPECT_FALSE(MakeFolderPath(at(QStringLiteral("file/sub"))));
}

// CreateFolderTree also counts the first part as existing; a relative path resolves under the
// current folder.
TEST_F(FileHelpersTest, CreateFolderTreeTakesTheFirstPartAsExisting) {
    EXPECT_FALSE(CreateFolderTree(QString()));
    EXPECT_TRUE(CreateFolderTree(at(QStringLiteral("x/y/z"))));
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("x/y/z"))).isDir());
    // "x" was made by the absolute call above, so only "new" has to be created.
    EXPECT_TRUE(CreateFolderTree(QStringLiteral("x/new")));  // "x" exists
    EXPECT_FALSE(CreateFolderTree(QStringLiteral("missing/new")));
    EXPECT_FALSE(QFileInfo::exists(at(QStringLiteral("missing"))));
    writeFile(at(QStringLiteral("plain")), "x");
    EXPECT_FALSE(CreateFolderTree(at(QStringLiteral("plain/sub"))));
}

// Each check answers true only for its own kind, and false for a missing or empty path.
TEST_F(FileHelpersTest, ExistenceTellsFilesFromFolders) {
    writeFile(at(QStringLiteral("f.txt")), "x");
    QDir().mkdir(at(QStringLiteral("d")));
    EXPECT_TRUE(FileExists(at(QStringLiteral("f.txt"))));
    EXPECT_FALSE(FolderExists(at(QStringLiteral("f.txt"))));
    EXPECT_TRUE(FolderExists(at(QStringLiteral("d"))));
    EXPECT_FALSE(FileExists(at(QStringLiteral("d"))));
    EXPECT_FALSE(FileExists(at(QStringLiteral("none"))));
    EXPECT_FALSE(FolderExists(at(QStringLiteral("none"))));
    EXPECT_FALSE(FileExists(QString()));
    EXPECT_FALSE(FolderExists(QString()));
}

// The old destination is longer than the new content, so any leftover tail from it would show in
// the comparison.
TEST_F(FileHelpersTest, CopyFileToReplacesTheDestination) {
    writeFile(at(QStringLiteral("src.jpg")), "new picture");
    writeFile(at(QStringLiteral("dst.jpg")), "old picture, longer than the new one");
    CopyFileTo(at(QStringLiteral("src.jpg")), at(QStringLiteral("dst.jpg")));
    EXPECT_EQ(readFile(at(QStringLiteral("dst.jpg"))), QByteArray("new picture"));
    CopyFileTo(at(QStringLiteral("src.jpg")), at(QStringLiteral("fresh.jpg")));
    EXPECT_EQ(readFile(at(QStringLiteral("fresh.jpg"))), QByteArray("new picture"));
}

// Four failures each throw FileError: missing source, missing destination folder, a folder as
// destination and a folder as source; the destination keeps its old content.
TEST_F(FileHelpersTest, CopyFileToFailuresReachTheCallerAndLeaveTheDestination) {
    writeFile(at(QStringLiteral("dst.jpg")), "old");
    EXPECT_THROW(CopyFileTo(at(QStringLiteral("none.jpg")), at(QStringLiteral("dst.jpg"))), FileError);
    EXPECT_EQ(readFile(at(QStringLiteral("dst.jpg"))), QByteArray("old"));
    writeFile(at(QStringLiteral("src.jpg")), "new");
    EXPECT_THROW(CopyFileTo(at(QStringLiteral("src.jpg")), at(QStringLiteral("nofolder/dst.jpg"))), FileError);
    QDir().mkdir(at(QStringLiteral("folder")));
    EXPECT_THROW(CopyFileTo(at(QStringLiteral("src.jpg")), at(QStringLiteral("folder"))), FileError);
    EXPECT_TRUE(QFileInfo(at(QStringLiteral("folder"))).isDir());
    EXPECT_THROW(CopyFileTo(at(QStringLiteral("folder")), at(QStringLiteral("dst.jpg"))), FileError);
    EXPECT_EQ(readFile(at(QStringLiteral("dst.jpg"))), QByteArray("old"));
}

// Each part of the path is matched without regard to case, and the result uses the spelling found
// on disk.
TEST_F(FileHelpersTest, LookupIgnoresLetterCase) {
    QDir().mkpath(at(QStringLiteral("tools")));
    writeFile(at(QStringLiteral("tools/AdmReg.xlt")), "t");
    writeFile(at(QStringLiteral("logo.jpg")), "lower");
    writeFile(at(QStringLiteral("LOGO.JPG")), "upper");
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("Tools/ADMREG.XLT"))), at(QStringLiteral("tools/AdmReg.xlt")));
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("TOOLS"))), at(QStringLiteral("tools")));
    // A relative path gives a relative result.
    EXPECT_EQ(FindIgnoringCase(QStringLiteral("TOOLS/admreg.xlt")), QStringLiteral("tools/AdmReg.xlt"));
    // An exact match is preferred.
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("LOGO.JPG"))), at(QStringLiteral("LOGO.JPG")));
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("logo.jpg"))), at(QStringLiteral("logo.jpg")));
    // A missing last part, a missing folder on the way or an empty path each give an empty string.
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("Tools/none.xlt"))), QString());
    EXPECT_EQ(FindIgnoringCase(at(QStringLiteral("nope/AdmReg.xlt"))), QString());
    EXPECT_EQ(FindIgnoringCase(QString()), QString());
}

// With TempFolders in place, the common data root is the parent of the data folder, and unknown
// CSIDL values, including 0, give an empty path.
TEST(SpecialFolderTest, CommonDataFolderHoldsTheDataFolder) {
    testing_support::TempFolders folders(false);
    const QString root = GetSpecialFolderPath(CSIDL_COMMON_APPDATA);
    EXPECT_EQ(root, QFileInfo(folders.dataFolder()).absolutePath());
    EXPECT_EQ(root + QStringLiteral("/TarnevaPU"), folders.dataFolder());
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DRIVES), QString());
    EXPECT_EQ(GetSpecialFolderPath(0), QString());

    // The variable is saved and cleared so the lookup falls back to paths::commonDataRoot, then
    // put back.
    const QByteArray saved = qgetenv("TARNEVA_DATA_DIR");
    qunsetenv("TARNEVA_DATA_DIR");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), paths::commonDataRoot());
    qputenv("TARNEVA_DATA_DIR", saved);
}

// The academic year is the year plus the following year less 2000, so 2016 gives "2016-17" and
// 2100 gives "2100-101".
TEST(FolderRules, DefaultYearAndFolders) {
    EXPECT_EQ(DefaultAcademicYear(2016), QStringLiteral("2016-17"));
    EXPECT_EQ(DefaultAcademicYear(2100), QStringLiteral("2100-101"));
    // With true a trailing "/" is stripped except from the root, a relative name is joined to the
    // base, and an empty folder stays empty.
    EXPECT_EQ(ResolveFolder(QStringLiteral("/srv/p/"), QStringLiteral("/d"), true), QStringLiteral("/srv/p"));
    EXPECT_EQ(ResolveFolder(QStringLiteral("/srv/p/"), QStringLiteral("/d"), false), QStringLiteral("/srv/p/"));
    EXPECT_EQ(ResolveFolder(QStringLiteral("/"), QStringLiteral("/d"), true), QStringLiteral("/"));
    EXPECT_EQ(ResolveFolder(QStringLiteral("P"), QStringLiteral("/d"), true), QStringLiteral("/d/P"));
    EXPECT_EQ(ResolveFolder(QString(), QStringLiteral("/d"), true), QString());

    // The photo folder a use reads: never the current folder.
    EXPECT_EQ(PhotoFolderInUse(QString(), QStringLiteral("/d")), QStringLiteral("/d/Photo"));
    EXPECT_EQ(PhotoFolderInUse(QStringLiteral("P16\\"), QStringLiteral("/d")), QStringLiteral("/d/P16"));
    EXPECT_EQ(PhotoFolderInUse(QStringLiteral("/srv/p/"), QStringLiteral("/d")), QStringLiteral("/srv/p"));
}

}  // namespace
