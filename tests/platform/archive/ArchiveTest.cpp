/*
 * Tests the archive functions end to end on real files in a temporary folder. The functions under
 * test add one file with an optional password and archive comment, add a whole folder, read member
 * names and the comment, and extract one named member to a target path. Outside tools check the
 * results from the other side: 7z and Python's zipfile module read what this code writes and
 * produce archives it must read. A rule repeated across tests is that any failure throws
 * archive::ArchiveError and leaves the target file and any existing archive byte for byte as they
 * were. Failures covered include a wrong password, a damaged or foreign archive, a missing member
 * and too little free space.
 */
#include "platform/archive/Archive.h"
#include "platform/runtime/DiskSpace.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kPassword = QStringLiteral("Lamp7Tiger2Moss");

class ArchiveTest : public ::testing::Test {
protected:
    // Joins with a forward slash, which Qt accepts on every platform; name may itself hold
    // subfolders.
    QString path(const QString& name) const { return dir_.path() + u'/' + name; }

    QString write(const QString& name, const QByteArray& bytes) const {
        const QString p = path(name);
        // Parent folders are made first so names like data/pua or Photo/2012/7.jpg can be written
        // directly; writing an existing name replaces its content, which several tests rely on
        // between archive calls.
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    static QByteArray read(const QString& p) {
        QFile f(p);
        // A missing or unreadable file reads as an empty array, so a check that a target still
        // holds its old content also fails if the target was removed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Some bytes that do not compress away, so damage in the middle hits real data.
    static QByteArray sample(int size) {
        QByteArray bytes(size, '\0');
        // The seed is fixed, so sample(n) gives the same bytes on every call, which lets a later
        // check compare extracted data with a fresh sample(3000).
        quint32 x = 12345;
        for (int i = 0; i < size; ++i) {
            x = x * 1103515245u + 12345u;
            // Only the top byte of each 32-bit state is kept, since the low bits of this kind of
            // generator repeat with short periods.
            bytes[i] = static_cast<char>(x >> 24);
        }
        return bytes;
    }

    // Runs another tool; returns its exit code and fills its output.
    static int run(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
        QProcess p;
        // Merged channels put the tool's error text into output too, so a failed assertion can
        // print it.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A tool that cannot start or runs past 30 seconds returns -1, as does a crash below, so
        // callers expecting 0 fail in every such case.
        if (!p.waitForFinished(30000)) return -1;
        if (output) *output = p.readAll();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    // Each test gets a new folder, removed with its contents when the fixture ends, so names such
    // as pua can be reused across tests.
    QTemporaryDir dir_;
};

TEST_F(ArchiveTest, PasswordArchiveRoundTripsWithItsComment) {
    const QByteArray data = sample(200000);
    // The source sits in a subfolder while the member name is just pua, so the stored name does
    // not follow the source path.
    const QString db = write(QStringLiteral("data/pua"), data);
    const QString zip = path(QStringLiteral("201603011405.zip"));
    // The comment carries CRLF line ends, which must come back unchanged.
    const QString comment = QStringLiteral("Databse backup date:01-Mar-2016\r\nTarneva PU - Backup\r\n");

    archive::addFile(zip, db, QStringLiteral("pua"), kPassword, comment);

    EXPECT_EQ(archive::memberNames(zip), QStringList{QStringLiteral("pua")});
    EXPECT_EQ(archive::comment(zip), comment);
    const QString out = path(QStringLiteral("out/pua"));
    QDir().mkpath(path(QStringLiteral("out")));
    // The member is requested as PUA but stored as pua, so the member lookup ignores case.
    archive::extractMember(zip, QStringLiteral("PUA"), kPassword, out);
    EXPECT_EQ(read(out), data);
}

TEST_F(ArchiveTest, AnotherToolReadsTheEncryptedArchive) {
    const QByteArray data = sample(5000);
    archive::addFile(path(QStringLiteral("b.zip")), write(QStringLiteral("pua"), data), QStringLiteral("pua"), kPassword,
                     QStringLiteral("note"));
    QByteArray output;
    // 7z takes the password and output folder glued to -p and -o; it extracts the member under its
    // stored name into the seven folder.
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-p") + kPassword,
                                          QStringLiteral("-o") + path(QStringLiteral("seven")), path(QStringLiteral("b.zip"))},
                  &output),
              0)
        << output.constData();
    EXPECT_EQ(read(path(QStringLiteral("seven/pua"))), data);
    // The member is really encrypted: 7z lists it as AES-256 and refuses a wrong password.
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), path(QStringLiteral("b.zip"))}, &output), 0);
    EXPECT_TRUE(output.contains("AES-256")) << output.constData();
    // A test run (t) with a wrong password must exit non-zero.
    EXPECT_NE(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pwrong"), path(QStringLiteral("b.zip"))}), 0);
}

TEST_F(ArchiveTest, AddingAgainReplacesTheMemberAndComment) {
    const QString zip = path(QStringLiteral("same.zip"));
    // Both calls use the same source path, with new content the second time, and the same member
    // name.
    archive::addFile(zip, write(QStringLiteral("pua"), "first"), QStringLiteral("pua"), kPassword, QStringLiteral("one"));
    archive::addFile(zip, write(QStringLiteral("pua"), "second"), QStringLiteral("pua"), kPassword, QStringLiteral("two"));
    // Only one member remains, and the second comment has replaced the first.
    EXPECT_EQ(archive::memberNames(zip), QStringList{QStringLiteral("pua")});
    EXPECT_EQ(archive::comment(zip), QStringLiteral("two"));
    archive::extractMember(zip, QStringLiteral("pua"), kPassword, path(QStringLiteral("x")));
    EXPECT_EQ(read(path(QStringLiteral("x"))), QByteArray("second"));
}

TEST_F(ArchiveTest, WrongOrMissingPasswordLeavesTheTargetAlone) {
    const QString zip = path(QStringLiteral("p.zip"));
    archive::addFile(zip, write(QStringLiteral("pua"), sample(3000)), QStringLiteral("pua"), kPassword);
    const QString target = write(QStringLiteral("target"), "old database");
    // Both a wrong and an empty password must throw for an encrypted member; the target already
    // exists, so the check shows it is neither truncated nor replaced.
    for (const QString& password : {QStringLiteral("wrong"), QString()}) {
        SCOPED_TRACE(password.toStdString());
        EXPECT_THROW(archive::extractMember(zip, QStringLiteral("pua"), password, target), archive::ArchiveError);
        EXPECT_EQ(read(target), QByteArray("old database"));
    }
}

TEST_F(ArchiveTest, DamagedArchivesFailWithoutWriting) {
    const QString source = write(QStringLiteral("pua"), sample(100000));
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> damage;
    };
    // Truncating to the first half drops the archive's end, where its directory lies; the flip
    // inverts 64 bytes from the middle, which with a 100000 byte member falls inside stored data.
    const std::vector<Case> cases = {
        {"truncated", [](QByteArray b) { return b.left(b.size() / 2); }},
        {"flipped data", [](QByteArray b) { for (int i = 0; i < 64; ++i) b[b.size() / 2 + i] = static_cast<char>(~b[b.size() / 2 + i]); return b; }},
        {"not an archive", [](QByteArray) { return QByteArray("this is a text file, not an archive\n"); }},
        {"empty file", [](QByteArray) { return QByteArray(); }},
    };
    // Each damage is tried on an encrypted and a plain archive, so the plain case must catch bad
    // data without a password check to fail first.
    for (const bool encrypted : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (encrypted ? " encrypted" : " plain"));
            const QString zip = path(QStringLiteral("good.zip"));
            // Removed first so addFile builds the archive anew with only this case's password
            // setting.
            QFile::remove(zip);
            archive::addFile(zip, source, QStringLiteral("pua"), encrypted ? kPassword : QString());
            const QString bad = write(QStringLiteral("bad.zip"), c.damage(read(zip)));
            const QString target = write(QStringLiteral("target"), "old database");
            EXPECT_THROW(archive::extractMember(bad, QStringLiteral("pua"), encrypted ? kPassword : QString(), target),
                         archive::ArchiveError);
            EXPECT_EQ(read(target), QByteArray("old database"));
        }
    }
}

TEST_F(ArchiveTest, OnlyTheNamedMemberIsWritten) {
    // An archive made by another tool with a folder and a member beside the database.
    write(QStringLiteral("src/sub/pua"), "the database");
    write(QStringLiteral("src/evil.sh"), "echo hello");
    // Python's zipfile writes an unencrypted archive whose member names are given as write's
    // second argument: one climbing out with ../, one under sub/.
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile,sys\n"
                                  "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                  "z.write(sys.argv[2]+'/evil.sh','../evil.sh')\n"
                                  "z.write(sys.argv[2]+'/sub/pua','sub/pua')\n"
                                  "z.close()"),
                   path(QStringLiteral("mixed.zip")), path(QStringLiteral("src"))}),
              0);
    const QString outFolder = path(QStringLiteral("out"));
    QDir().mkpath(outFolder);
    // The member is stored as sub/pua yet found by the name pua, so matching goes by the last part
    // of the member's path.
    archive::extractMember(path(QStringLiteral("mixed.zip")), QStringLiteral("pua"), QString(), outFolder + QStringLiteral("/restored"));
    EXPECT_EQ(read(outFolder + QStringLiteral("/restored")), QByteArray("the database"));
    // The output folder must hold only restored, with no sub folder and no other member.
    EXPECT_EQ(QDir(outFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("restored")});
    // This is where ../evil.sh would land relative to the out folder, so nothing may appear there.
    EXPECT_FALSE(QFileInfo::exists(dir_.path() + QStringLiteral("/evil.sh")));

    // An archive without the member.
    EXPECT_THROW(archive::extractMember(path(QStringLiteral("mixed.zip")), QStringLiteral("other"), QString(),
                                        outFolder + QStringLiteral("/x")),
                 archive::ArchiveError);
    EXPECT_FALSE(QFileInfo::exists(outFolder + QStringLiteral("/x")));
}

TEST_F(ArchiveTest, FolderArchiveWithoutPasswordIsReadByPython) {
    // The archive already holds members of other kinds: an encrypted one, and from Python a
    // deflated one with a time, attributes, comment and extra field of its own, a folder entry,
    // and the archive comment. Adding photos keeps every one of them as it was stored.
    const QString zip = path(QStringLiteral("PHOTO.zip"));
    // The encrypted member is added first; Python then opens in mode 'a', keeping it while
    // appending its own entries.
    archive::addFile(zip, write(QStringLiteral("pua"), sample(3000)), QStringLiteral("pua"), kPassword);
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile,sys,struct\n"
                                  "z=zipfile.ZipFile(sys.argv[1],'a')\n"
                                  "i=zipfile.ZipInfo('Photo/notes.txt',(2015,6,7,8,9,10))\n"
                                  "i.compress_type=zipfile.ZIP_DEFLATED; i.create_system=3; i.external_attr=0o100640<<16\n"
                                  "i.comment=b'kept as it was'; i.extra=struct.pack('<HHBI',0x5455,5,1,1433664550)\n"
                                  "z.writestr(i,b'notes '*500)\n"
                                  "i=zipfile.ZipInfo('Photo/old/',(2013,1,2,3,4,6)); i.create_system=3; i.external_attr=(0o40755<<16)|0x10\n"
                                  "z.writestr(i,b'')\n"
                                  "z.comment=b'photos of the college'\n"
                                  "z.close()"),
                   zip}),
              0);
    // Each member as it is stored, by name: its header's fields and a digest of its stored bytes.
    const auto stored = [this](const QString& archive) {
        QByteArray output;
        // The script prints the archive comment, then one line per member sorted by name. For the
        // stored bytes it reads the name and extra lengths at offset 26 of the 30-byte local
        // header and seeks past them, then hashes compress_size bytes with SHA-1.
        EXPECT_EQ(run(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import zipfile,sys,struct,hashlib\n"
                                      "z=zipfile.ZipFile(sys.argv[1]); f=open(sys.argv[1],'rb')\n"
                                      "print(z.comment)\n"
                                      "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
                                      "  f.seek(i.header_offset+26); n,e=struct.unpack('<HH',f.read(4)); f.seek(i.header_offset+30+n+e)\n"
                                      "  print(i.filename, i.date_time, i.compress_type, oct(i.external_attr), i.create_system, i.flag_bits,\n"
                                      "        i.comment, i.extra.hex(), i.CRC, i.compress_size, i.file_size, hashlib.sha1(f.read(i.compress_size)).hexdigest())"),
                       archive},
                      &output),
                  0)
            << output.constData();
        // SkipEmptyParts drops the empty piece after the final newline.
        return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
    };
    const QStringList before = stored(zip);
    // One comment line plus pua, Photo/notes.txt and Photo/old/ gives four.
    ASSERT_EQ(before.size(), 4) << before.join(u'\n').toStdString();

    write(QStringLiteral("Photo/1.jpg"), "one");
    write(QStringLiteral("Photo/2012/7.jpg"), "seven");
    // The return value counts files added: 1.jpg and 2012/7.jpg make 2, and members are named
    // under the folder's own name, as Photo/1.jpg.
    EXPECT_EQ(archive::addFolder(zip, path(QStringLiteral("Photo"))), 2);
    // A second photo backup adds to the archive: new files join, old names are replaced, and a
    // member whose file has gone from the folder stays.
    write(QStringLiteral("Photo/1.jpg"), "one again");
    write(QStringLiteral("Photo/3.jpg"), "three");
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Photo/2012/7.jpg"))));
    // 1.jpg replaced plus 3.jpg new make 2 again; 7.jpg is gone from disk yet stays in the
    // archive.
    EXPECT_EQ(archive::addFolder(zip, path(QStringLiteral("Photo"))), 2);

    QByteArray output;
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile,sys\n"
                                  "z=zipfile.ZipFile(sys.argv[1])\n"
                                  "for n in sorted(z.namelist()):\n"
                                  "  if n.endswith('.jpg'): print(n, z.read(n).decode())"),
                   zip},
                  &output),
              0)
        << output.constData();
    EXPECT_EQ(output, QByteArray("Photo/1.jpg one again\nPhoto/2012/7.jpg seven\nPhoto/3.jpg three\n"));
    QStringList kept = stored(zip);
    // With the photo lines dropped, everything else must match the first listing exactly: the
    // archive comment, each header field, CRC, sizes and the digest of the stored bytes.
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const QString& line) { return line.contains(QStringLiteral(".jpg ")); }),
               kept.end());
    EXPECT_EQ(kept.join(u'\n').toStdString(), before.join(u'\n').toStdString());
    // And the encrypted member still opens with its password.
    archive::extractMember(zip, QStringLiteral("pua"), kPassword, path(QStringLiteral("out")));
    EXPECT_EQ(read(path(QStringLiteral("out"))), sample(3000));
}

TEST_F(ArchiveTest, AFolderWithoutFilesLeavesTheArchiveAsItWasAndMakesNone) {
    write(QStringLiteral("Photo/1.jpg"), "one");
    const QString zip = path(QStringLiteral("PHOTO.zip"));
    // The first call makes PHOTO.zip with one photo, whose bytes are kept as before.
    archive::addFolder(zip, path(QStringLiteral("Photo")));
    const QByteArray before = read(zip);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Photo/1.jpg"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("Photo/2016"))));
    // The folder now holds only an empty subfolder, so nothing is added and the archive is not
    // rewritten at all.
    EXPECT_EQ(archive::addFolder(zip, path(QStringLiteral("Photo"))), 0);
    EXPECT_EQ(read(zip), before);

    const QString none = path(QStringLiteral("none.zip"));
    // With nothing to add, no new archive is made either.
    EXPECT_EQ(archive::addFolder(none, path(QStringLiteral("Photo"))), 0);
    EXPECT_FALSE(QFileInfo::exists(none));
}

TEST_F(ArchiveTest, FailedWritesLeaveTheOldArchive) {
    // A file there that is not an archive is refused rather than written over, also an empty one.
    write(QStringLiteral("Photo/1.jpg"), "one");
    // Text and an empty file must both be refused by both functions; an empty file is not taken as
    // a new archive.
    for (const QByteArray& bytes : {QByteArray("plain text"), QByteArray()}) {
        SCOPED_TRACE(bytes.constData());
        const QString notZip = write(QStringLiteral("notes.zip"), bytes);
        EXPECT_THROW(archive::addFile(notZip, write(QStringLiteral("pua"), "x"), QStringLiteral("pua")), archive::ArchiveError);
        EXPECT_THROW(archive::addFolder(notZip, path(QStringLiteral("Photo"))), archive::ArchiveError);
        EXPECT_EQ(read(notZip), bytes);
    }

    const QString zip = path(QStringLiteral("keep.zip"));
    // This uses the pua file written in the loop above.
    archive::addFile(zip, path(QStringLiteral("pua")), QStringLiteral("pua"), QString(), QStringLiteral("kept"));
    const QByteArray before = read(zip);
    // A missing source file and a missing folder both throw, and the existing archive keeps its
    // bytes.
    EXPECT_THROW(archive::addFile(zip, path(QStringLiteral("missing")), QStringLiteral("pua")), archive::ArchiveError);
    EXPECT_THROW(archive::addFolder(zip, path(QStringLiteral("no folder"))), archive::ArchiveError);
    EXPECT_EQ(read(zip), before);
    // A parent folder that does not exist throws rather than being made.
    EXPECT_THROW(archive::addFile(path(QStringLiteral("no such folder/a.zip")), path(QStringLiteral("pua")), QStringLiteral("pua")),
                 archive::ArchiveError);
    // No work file of a failed write is left behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("keep.zip"), QStringLiteral("notes.zip"), QStringLiteral("pua")}));
}

TEST_F(ArchiveTest, CommentOfAnArchiveWithoutOneIsEmpty) {
    const QString zip = path(QStringLiteral("c.zip"));
    archive::addFile(zip, write(QStringLiteral("pua"), "x"), QStringLiteral("pua"));
    EXPECT_EQ(archive::comment(zip), QString());
    // An absent archive throws rather than reading as having no comment.
    EXPECT_THROW(archive::comment(path(QStringLiteral("absent.zip"))), archive::ArchiveError);
}

TEST_F(ArchiveTest, DatabasesAreStoredAndEverythingWrittenIsOwnerOnly) {
    const QString zip = path(QStringLiteral("s.zip"));
    archive::addFile(zip, write(QStringLiteral("pua"), sample(20000)), QStringLiteral("pua"), kPassword);
    write(QStringLiteral("Photo/1.jpg"), "one");
    const QString photos = path(QStringLiteral("PHOTO.zip"));
    archive::addFolder(photos, path(QStringLiteral("Photo")));
    const QString out = path(QStringLiteral("out"));
    archive::extractMember(zip, QStringLiteral("pua"), kPassword, out);
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    for (const QString& file : {zip, photos, out}) {
        SCOPED_TRACE(file.toStdString());
        // The User flags describe access for the current user, here the owner, so they are masked
        // off; what remains must be owner read and write alone.
        EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
    }
    // 7z names the method: stored, not deflated.
    QByteArray output;
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), zip}, &output), 0);
    // The method line shows the member encrypted and stored without compression.
    EXPECT_TRUE(output.contains("Method = AES-256 Store")) << output.constData();
}

TEST_F(ArchiveTest, AnEmptyFolderNameIsRefused) {
    // It would be the current folder.
    const QString before = QDir::currentPath();
    write(QStringLiteral("home/private.txt"), "not a photo");
    // The current folder is moved to one holding a private file, so an empty name taken as the
    // current folder would archive it.
    QDir::setCurrent(path(QStringLiteral("home")));
    const QString zip = path(QStringLiteral("PHOTO.zip"));
    EXPECT_THROW(archive::addFolder(zip, QString()), archive::ArchiveError);
    // The current folder belongs to the whole process, so it is restored before any later
    // assertion can end the test.
    QDir::setCurrent(before);
    EXPECT_FALSE(QFileInfo::exists(zip));
}

TEST_F(ArchiveTest, AMemberLargerThanTheFreeSpaceIsNotExtracted) {
    // A million zeros deflate to about a kilobyte.
    write(QStringLiteral("big/pua"), QByteArray(1000000, '\0'));
    const QString zip = path(QStringLiteral("big.zip"));
    archive::addFolder(zip, path(QStringLiteral("big")));
    const QString target = write(QStringLiteral("target/pua"), "old database");
    // Free space is capped at 100000 bytes, far below the member's 1000000 uncompressed bytes, so
    // extraction must refuse before writing.
    paths::setFreeSpaceBoundForTests(100000);
    try {
        archive::extractMember(zip, QStringLiteral("pua"), QString(), target);
        ADD_FAILURE() << "extracted beyond the free space";
    } catch (const archive::ArchiveError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("free"))) << e.message().toStdString();
    }
    // The cap is lifted here, before the checks, so the later extraction sees real space.
    paths::setFreeSpaceBoundForTests(-1);
    EXPECT_EQ(read(target), QByteArray("old database"));
    // The target folder holds only pua, so no partial work file is left behind.
    EXPECT_EQ(QDir(path(QStringLiteral("target"))).entryList(QDir::Files), QStringList{QStringLiteral("pua")});
    // With room enough it comes out whole.
    archive::extractMember(zip, QStringLiteral("pua"), QString(), target);
    EXPECT_EQ(read(target), QByteArray(1000000, '\0'));
}

TEST_F(ArchiveTest, AnAe2EntryIsRefusedByName) {
    const QByteArray data = sample(5000);
    write(QStringLiteral("seven/pua"), data);
    const QString zip = path(QStringLiteral("seven.zip"));
    QByteArray output;
    // 7z with -mem=AES256 writes the member with the AES entry format that extraction must refuse
    // by name.
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mem=AES256"),
                                          QStringLiteral("-p") + kPassword, zip, path(QStringLiteral("seven/pua"))},
                  &output),
              0)
        << output.constData();
    const QString target = write(QStringLiteral("target"), "old database");
    try {
        archive::extractMember(zip, QStringLiteral("pua"), kPassword, target);
        ADD_FAILURE() << "an AE-2 entry was extracted";
    } catch (const archive::ArchiveError& e) {
        // The message must name AE-2, and the target keeps its old content.
        EXPECT_TRUE(e.message().contains(QStringLiteral("AE-2"))) << e.message().toStdString();
    }
    EXPECT_EQ(read(target), QByteArray("old database"));
}

}  // namespace
