/*
 * Drives RunBackup end to end in a temporary data folder. The BackupUi's callbacks record progress
 * text, fill in the real frmRAR comment dialog and pin the clock to kMoment, while prompts_
 * supplies the answers and file names that message boxes and file dialogs receive, in the order
 * they are asked. Outside tools (7z and Python's zipfile) open the archives, which shows they are
 * ordinary zip files and that the database archive opens only with ArchivePassword. Other cases
 * cover the photo settings, second copies, failures, runs killed in the middle of a write, and the
 * comment dialog's length limit and write errors.
 */
#include "maintenance/ArchivePassword.h"
#include "maintenance/Backup.h"
#include "maintenance/Restore.h"
#include "maintenance/frmRAR.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "common/UserSettings.h"

#include "MaintenanceFixture.h"
#include "WaitFor.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::Shown;

// The fixed moment that ui_.now returns, so each archive name can be predicted: 2016-03-01 09:05
// gives kArchiveName.
const QDateTime kMoment(QDate(2016, 3, 1), QTime(9, 5));
// The name is the year, month, day, hour and minute of kMoment with no separators, as the
// BackupNames test also checks.
const QString kArchiveName = QStringLiteral("201603010905.zip");

class BackupTest : public MaintenanceFixture {
protected:
    BackupTest() {
        // By the PhotoDecisions table, ASKPH "0" with BKUPH "1" backs the photos up without
        // asking, so a test that only wants to answer the second-copy question queues just one
        // answer.
        settings::setText(QStringLiteral("ASKPH"), QStringLiteral("0"));
        settings::setText(QStringLiteral("BKUPH"), QStringLiteral("1"));
        write(app_.gPhotoFolder + QStringLiteral("/101.jpg"), "photo of 101");
        // Every call to showProgress is kept in progress_, so a test can check both the order of
        // the texts and whether the window was hidden again at the end.
        ui_.showProgress = [this](const QString& text) {
            progress_ << text;
            progressShown_ = true;
        };
        ui_.hideProgress = [this] { progressShown_ = false; };
        // Runs the real frmRAR dialog with comment_ and clicks OK, so the text it writes is what
        // ends up as the archive comment.
        ui_.askComment = [this](const QString& file) {
            // The real dialog, as the user would fill it.
            frmRAR dialog(file);
            dialog.txtComment()->setPlainText(comment_);
            dialog.cmdBackup()->click();
            dialogAccepted_ = dialog.result() == QDialog::Accepted;
        };
        ui_.now = [] { return kMoment; };
        // Replaced with a no-op so that no wait inside the backup slows the tests down.
        ui_.sleepMs = [](int) {};
    }

    QString backup(const QString& name) const { return app_.gBackupFolder + u'/' + name; }

    BackupUi ui_;
    QStringList progress_;
    bool progressShown_ = false;
    bool dialogAccepted_ = false;
    // The text holds a bare newline, and the first test expects it in the archive comment as CRLF
    // followed by a fixed trailer line.
    QString comment_ = QStringLiteral("Databse backup date:01-Mar-2016\nbefore the results");
};

TEST_F(BackupTest, ArchiveHoldsTheDatabaseAndCommentAndAnotherToolReadsIt) {
    setMarker(QStringLiteral("state of 1 March"));
    // Only the second-copy question is asked here, because the constructor's settings skip the
    // photo question.
    prompts_.setNextAnswer(ui::Answer::No);  // no second copy

    const BackupResult r = RunBackup(app_, ui_);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
    EXPECT_EQ(r.archive, backup(kArchiveName));
    EXPECT_TRUE(dialogAccepted_);
    // The line break typed into the dialog comes back as CRLF, and the dialog appends a trailer
    // line that also ends in CRLF.
    EXPECT_EQ(archive::comment(r.archive),
              QStringLiteral("Databse backup date:01-Mar-2016\r\nbefore the results\r\nTarneva PU - Backup\r\n"));

    // 7z opens the AES archive with the password and gives back the database.
    QByteArray output;
    // Extracts into its own folder under the root, so the database file can be read back and its
    // marker checked against the live one.
    ASSERT_EQ(run(QStringLiteral("7z"), {QStringLiteral("x"), QStringLiteral("-p") + ArchivePassword(),
                                          QStringLiteral("-o") + folders_.root() + QStringLiteral("/seven"), r.archive},
                  &output),
              0)
        << output.constData();
    EXPECT_EQ(markerOf(folders_.root() + QStringLiteral("/seven/pua")), QStringLiteral("state of 1 March"));
    // A wrong password must make 7z's test command fail, which shows the database entry is
    // encrypted.
    EXPECT_NE(run(QStringLiteral("7z"), {QStringLiteral("t"), QStringLiteral("-pnot-it"), r.archive}), 0);

    // The photos by Python's zipfile, without a password.
    ASSERT_EQ(run(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1])\n"
                                  "print(z.namelist(), z.read('Photo/101.jpg').decode())"),
                   backup(QStringLiteral("PHOTO.zip"))},
                  &output),
              0)
        << output.constData();
    // The photo archive has no password, and each photo is stored under a Photo/ prefix relative
    // to the photo folder.
    EXPECT_EQ(output, QByteArray("['Photo/101.jpg'] photo of 101\n"));

    // Work files are gone, the connection is open again, the progress window is hidden.
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("tmp.tmp"))));
    // This is the compaction target that CompactionTest also uses, so its absence shows the backup
    // removed its own work copy.
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("CXVAODFJQTMFBGO"))));
    ASSERT_NE(app_.gCn, nullptr);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
              QStringLiteral("state of 1 March"));
    // Two progress texts, the first for the database and the second for the photos, in that order.
    EXPECT_EQ(progress_, (QStringList{QStringLiteral("Taking backup of Tarneva Razuvo files"),
                                      QStringLiteral("Photos are being copied to backup....")}));
    EXPECT_FALSE(progressShown_);
    // The only message box is the second-copy question, which means no photo question and no error
    // box appeared.
    EXPECT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("Store backup in different location")});
    EXPECT_EQ(prompts_.last().title, QStringLiteral("More Copy"));
}

// The first queued answer goes to the photo question when it is asked, and the second to the
// second-copy question. Going by the table, only ASKPH "1" or "1.0" asks the question, and the
// answer decides; "0" and "2" do not ask, and BKUPH "1" or "0" decides instead.
TEST_F(BackupTest, PhotoDecisions) {
    struct Case {
        const char* askph;
        const char* bkuph;
        std::optional<ui::Answer> answer;  // the photo question's answer, when it is asked
        bool photos;
    };
    const std::vector<Case> cases = {
        {"1", "1", ui::Answer::No, false},  {"1", "0", ui::Answer::Yes, true}, {"0", "0", std::nullopt, false},
        {"0", "1", std::nullopt, true},     {"2", "1", std::nullopt, true},    {"1.0", "0", ui::Answer::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.askph) + "/" + c.bkuph);
        // Removes the previous case's photo archive, so the exists check reflects this case alone.
        QFile::remove(backup(QStringLiteral("PHOTO.zip")));
        prompts_.clear();
        settings::setText(QStringLiteral("ASKPH"), QLatin1String(c.askph));
        settings::setText(QStringLiteral("BKUPH"), QLatin1String(c.bkuph));
        if (c.answer) prompts_.setNextAnswer(*c.answer);
        // Always queued, because the second-copy question comes after any photo question.
        prompts_.setNextAnswer(ui::Answer::No);
        const BackupResult r = RunBackup(app_, ui_);
        ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
        EXPECT_EQ(r.photos, c.photos);
        EXPECT_EQ(QFileInfo::exists(backup(QStringLiteral("PHOTO.zip"))), c.photos);
        // The photo question must appear exactly when the case supplies an answer for it.
        EXPECT_EQ(prompts_.messageTexts().contains(QStringLiteral("Include Photos in the backup ?")), c.answer.has_value());
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("tmp.tmp"))));
    }
}

TEST_F(BackupTest, SecondCopyGoesToTheChosenFolder) {
    const QString copies = folders_.root() + QStringLiteral("/usb stick");
    QDir().mkpath(copies);
    prompts_.setNextAnswer(ui::Answer::Yes);
    prompts_.setNextFileName(copies + QStringLiteral("/copy1.zip"));
    const BackupResult r = RunBackup(app_, ui_);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
    // ".zip" is appended even though the chosen name already ends in ".zip", and the photo archive
    // is copied beside it under the lowercase name photo.zip.
    EXPECT_EQ(r.copy, copies + QStringLiteral("/copy1.zip.zip"));
    EXPECT_EQ(read(r.copy), read(r.archive));
    EXPECT_EQ(read(copies + QStringLiteral("/photo.zip")), read(backup(QStringLiteral("PHOTO.zip"))));
    // The copy folder holds exactly these two files, with nothing else beside them.
    EXPECT_EQ(QDir(copies).entryList(QDir::Files), (QStringList{QStringLiteral("copy1.zip.zip"), QStringLiteral("photo.zip")}));

    // A cancelled dialog, or one closed with the preset, makes no copies.
    for (const QString& answer : {QString(), app_.gBackupFolder}) {
        // Starts each case with an empty copy folder, so that isEmpty proves this run wrote
        // nothing there.
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        prompts_.setNextAnswer(ui::Answer::Yes);
        // An empty name stands for a cancelled dialog, and the backup folder itself for a dialog
        // closed on its preset. Neither counts as a second location.
        prompts_.setNextFileName(answer);
        const BackupResult again = RunBackup(app_, ui_);
        EXPECT_EQ(again.outcome, BackupOutcome::Done);
        EXPECT_TRUE(again.copy.isEmpty());
        EXPECT_TRUE(QDir(copies).isEmpty());
    }
}

TEST_F(BackupTest, MissingBackupFolderStopsBeforeAnything) {
    app_.gBackupFolder = data(QStringLiteral("no such folder"));
    // Kept so the test can show the connection object was neither closed nor replaced: the run
    // stops before it touches the database.
    db::Database* before = app_.gCn.get();
    const BackupResult r = RunBackup(app_, ui_);
    EXPECT_EQ(r.outcome, BackupOutcome::NotStarted);
    EXPECT_EQ(app_.gCn.get(), before);
    EXPECT_TRUE(progress_.isEmpty());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, QStringLiteral("Set the data backup path in SETTINGS and continue"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Set Path"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);
}

// Each case breaks one step of the backup. After the failure the run must show one critical box
// whose text equals r.error, hide the progress window, remove the work files and reopen the
// connection to unchanged data.
TEST_F(BackupTest, FailuresAreShownAndTheConnectionComesBack) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        // The archive cannot be written: its name is taken by a folder.
        {"archive", [this] { QDir().mkpath(backup(kArchiveName)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setMarker(QStringLiteral("still here"));
        c.arrange();
        prompts_.clear();
        const BackupResult r = RunBackup(app_, ui_);
        EXPECT_EQ(r.outcome, BackupOutcome::Failed);
        ASSERT_FALSE(prompts_.shown().isEmpty());
        EXPECT_EQ(prompts_.last().title, QStringLiteral("Backup"));
        EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
        EXPECT_EQ(prompts_.last().text, r.error);
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_FALSE(progressShown_);
        ASSERT_NE(app_.gCn, nullptr);
        EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
                  QStringLiteral("still here"));
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("tmp.tmp"))));
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("CXVAODFJQTMFBGO"))));
        // Removes the blocking folder and recreates the photo folder, so the next case starts from
        // the usual layout.
        QDir(backup(kArchiveName)).removeRecursively();
        QDir().mkpath(app_.gPhotoFolder);
    }
}

TEST_F(BackupTest, WorkFilesOfAKilledRunGoAndWhatIsWrittenIsOwnerOnly) {
    // The stale work files are left in place before the run, so the loop below can check the
    // backup removed them.
    const QStringList stale = leaveStaleWorkFiles();
    QDir(app_.gBackupFolder).removeRecursively();
    QDir().mkpath(app_.gBackupFolder);
    const QString copies = folders_.root() + QStringLiteral("/usb stick");
    QDir().mkpath(copies);
    QString commentFile;
    // Writes the comment file directly instead of opening the dialog, then checks that it is
    // readable by its owner only before the backup goes on to use it.
    ui_.askComment = [&commentFile](const QString& file) {
        WriteCommentFile(file, QStringLiteral("a comment"));
        EXPECT_TRUE(ownerOnly(file));
        commentFile = file;
    };
    prompts_.setNextAnswer(ui::Answer::Yes);
    prompts_.setNextFileName(copies + QStringLiteral("/copy1"));
    const BackupResult r = RunBackup(app_, ui_);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
    EXPECT_FALSE(commentFile.isEmpty());
    for (const QString& file : stale) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    // Covers the live database, both archives in the backup folder and both second copies.
    for (const QString& file : {pua(), r.archive, backup(QStringLiteral("PHOTO.zip")), r.copy, copies + QStringLiteral("/photo.zip")})
        EXPECT_TRUE(ownerOnly(file)) << file.toStdString();
}

// Kills a child process that writes an archive once the archive's data is going into its work
// files (under the program's own hidden name beside it), and gives the names of the files it
// left in the folder (none when the child ended first or no such file came).
QStringList KillWhileWriting(const QString& folder, const QString& archiveName, const std::function<void()>& write) {
    // The folder is listed before the fork so that the files the killed child leaves can be told
    // apart from those already there.
    const QDir dir(folder);
    const QStringList before = dir.entryList(QDir::Files | QDir::Hidden);
    // The child runs write and leaves through _exit, which skips the atexit handlers and static
    // destructors the child inherited from the test process.
    const pid_t child = ::fork();
    if (child == 0) {
        write();
        ::_exit(0);
    }
    bool writing = false;
    bool ended = false;
    testing_support::WaitFor(
        [&] {
            // Work files are hidden files named after the archive with a suffix. One with any
            // bytes in it means the archive data is being written.
            for (const QFileInfo& f :
                 dir.entryInfoList({QStringLiteral(".tarneva-save.") + archiveName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden))
                writing = writing || f.size() > 0;
            // waitpid is called only while nothing has been seen written. When the child has
            // already exited, this reaps it and the poll stops with ended set.
            ended = !writing && ::waitpid(child, nullptr, WNOHANG) == child;
            return writing || ended;
        },
        10000);
    // The child finished before any work file got data, so there is nothing to kill and nothing
    // left over.
    if (ended) return {};
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // After SIGKILL and a blocking waitpid, any new file in the folder is something the child left
    // behind.
    QStringList left;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (!before.contains(name)) left << name;
    return left;
}

// A backup killed while it writes each of its archives leaves their work files, under the
// program's own name, and the archives as they were; the next backup removes those files, and
// neither it nor a restore from that folder touches the user's own files, whatever their names.
TEST_F(BackupTest, OnlyTheUnfinishedArchivesOfAKilledBackupGo) {
    // Gives PHOTO.zip a finished earlier version, whose bytes must survive a photo write that is
    // killed.
    archive::addFolder(backup(QStringLiteral("PHOTO.zip")), app_.gPhotoFolder);
    const QByteArray photosBefore = read(backup(QStringLiteral("PHOTO.zip")));
    // The 48 MiB file keeps the child writing long enough for the poll to see a work file with
    // data in it before the child finishes.
    const QByteArray big(48 * 1024 * 1024, 'x');
    write(data(QStringLiteral("big database")), big);
    write(app_.gPhotoFolder + QStringLiteral("/big.jpg"), big);
    // A backup of another day, so that its work files carry another archive's name.
    const QString earlierArchive = BackupArchiveName(QDateTime(QDate(2024, 1, 1), QTime(12, 0)));
    const QStringList leftOfDatabase = KillWhileWriting(app_.gBackupFolder, earlierArchive, [&] {
        archive::addFile(backup(earlierArchive), data(QStringLiteral("big database")), QStringLiteral("pua"),
                         ArchivePassword());
    });
    const QStringList leftOfPhotos = KillWhileWriting(app_.gBackupFolder, QStringLiteral("PHOTO.zip"), [this] {
        archive::addFolder(backup(QStringLiteral("PHOTO.zip")), app_.gPhotoFolder);
    });
    // The work file and libzip's temporary file of it, both under the program's own name.
    for (const QStringList& left : {leftOfDatabase, leftOfPhotos}) {
        // Two files for each killed write, both with the hidden work-file prefix.
        ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
        for (const QString& name : left) EXPECT_TRUE(name.startsWith(QStringLiteral(".tarneva-save."))) << name.toStdString();
    }
    // The killed database write never produced its archive, and the killed photo write left the
    // earlier PHOTO.zip byte for byte as it was.
    EXPECT_FALSE(QFileInfo::exists(backup(earlierArchive)));
    EXPECT_EQ(read(backup(QStringLiteral("PHOTO.zip"))), photosBefore);
    QFile::remove(app_.gPhotoFolder + QStringLiteral("/big.jpg"));

    // User files whose names start with the archive names followed by a dot, in varied case and
    // with varied suffixes. Neither the backup nor the restore may remove or change them.
    const QStringList users = {QStringLiteral("marks.zip.backup"),        QStringLiteral("Term1.ZIP.Notes1"),
                               QStringLiteral("notes.zip.bak"),           QStringLiteral("photo.ZIP.Ab12Cd"),
                               QStringLiteral("PHOTO.zip.backup"),        QStringLiteral("PHOTO.zip.copy01"),
                               QStringLiteral("202401011200.zip.backup"), QStringLiteral("202401011200.zip.Old123"),
                               QStringLiteral("PHOTO.zip.x9y8z7"),        QStringLiteral("202401011200.zip.q1w2e3")};
    for (const QString& name : users) write(backup(name), "the user's own");

    prompts_.setNextAnswer(ui::Answer::No);
    const BackupResult r = RunBackup(app_, ui_);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
    ASSERT_TRUE(r.photos);
    QStringList expected = users;
    expected << kArchiveName << QStringLiteral("PHOTO.zip");
    expected.sort();
    QStringList names = QDir(app_.gBackupFolder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    // The folder now holds only the user's files and the two new archives. Every work file of the
    // killed runs has gone, hidden ones included.
    EXPECT_EQ(names.join(u' ').toStdString(), expected.join(u' ').toStdString());

    // Closes the live connection before RestoreDatabase replaces the database file.
    app_.gCn.reset();
    RestoreDatabase(r.archive, ArchivePassword(), app_.gDataFolder, app_.gDbPassword);
    for (const QString& name : users) EXPECT_EQ(read(backup(name)), "the user's own") << name.toStdString();
}

// With gPhotoFolder empty, the backup takes its photos from the data folder's Photo folder, not
// from the working directory. A file in the working directory must therefore not appear among the
// archive's members.
TEST_F(BackupTest, AnEmptyPhotoFolderMeansThePhotoFolderOfTheDataFolder) {
    // Started from a home folder: that folder must never end up in the photo archive.
    const QString home = folders_.root() + QStringLiteral("/home");
    write(home + QStringLiteral("/private.txt"), "not a photo");
    const QString before = QDir::currentPath();
    QDir::setCurrent(home);
    app_.gPhotoFolder.clear();
    prompts_.setNextAnswer(ui::Answer::No);
    const BackupResult r = RunBackup(app_, ui_);
    // Restores the working directory before any assertion can return early, so later tests are not
    // affected.
    QDir::setCurrent(before);
    ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
    EXPECT_TRUE(r.photos);
    EXPECT_EQ(archive::memberNames(backup(QStringLiteral("PHOTO.zip"))), QStringList{QStringLiteral("Photo/101.jpg")});
}

// The photos are stored, not deflated, even though these repeated bytes would compress well. A
// second run adds to PHOTO.zip: a deleted photo stays in the archive, a changed one is replaced
// and a new one is added.
TEST_F(BackupTest, TwoBackupsInARowStoreEveryPhotoAndKeepDeletedOnes) {
    // Photo-like bytes that would shrink a great deal if they were deflated.
    write(app_.gPhotoFolder + QStringLiteral("/102.jpg"), QByteArray(20000, 'a'));
    write(app_.gPhotoFolder + QStringLiteral("/2015/7.jpg"), QByteArray(20000, 'b'));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (round == 1) {
            // Deleted by mistake: the archive is its only copy now.
            ASSERT_TRUE(QFile::remove(app_.gPhotoFolder + QStringLiteral("/102.jpg")));
            write(app_.gPhotoFolder + QStringLiteral("/2015/7.jpg"), QByteArray(30000, 'c'));
            write(app_.gPhotoFolder + QStringLiteral("/103.jpg"), QByteArray(20000, 'd'));
        }
        prompts_.setNextAnswer(ui::Answer::No);
        const BackupResult r = RunBackup(app_, ui_);
        ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
        ASSERT_TRUE(r.photos);

        QProcess sevenZip;
        sevenZip.start(QStringLiteral("7z"), {QStringLiteral("l"), QStringLiteral("-slt"), backup(QStringLiteral("PHOTO.zip"))});
        ASSERT_TRUE(sevenZip.waitForFinished(30000));
        QStringList members;
        QStringList methods;
        for (const QByteArray& line : sevenZip.readAllStandardOutput().split('\n')) {
            // mid(7) drops "Path = " and mid(9) drops "Method = ", leaving the member path and the
            // compression method from 7z's -slt listing.
            if (line.startsWith("Path = Photo")) members << QString::fromUtf8(line.mid(7).trimmed());
            if (line.startsWith("Method = ")) methods << QString::fromUtf8(line.mid(9).trimmed());
        }
        members.sort();
        EXPECT_EQ(members.join(u' ').toStdString(),
                  round == 0 ? "Photo/101.jpg Photo/102.jpg Photo/2015/7.jpg"
                             : "Photo/101.jpg Photo/102.jpg Photo/103.jpg Photo/2015/7.jpg");
        // One "Store" for each member: three after the first round and four after the second.
        EXPECT_EQ(methods.join(u' ').toStdString(), round == 0 ? "Store Store Store" : "Store Store Store Store");
    }
    // The deleted photo reads back as it was, the changed one as it is now.
    const struct {
        const char* member;
        QByteArray bytes;
    } expected[] = {{"102.jpg", QByteArray(20000, 'a')}, {"7.jpg", QByteArray(30000, 'c')}, {"103.jpg", QByteArray(20000, 'd')}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.member);
        const QString out = folders_.root() + QStringLiteral("/out-") + QLatin1String(e.member);
        // The member is looked up by its bare file name, and an empty password is passed because
        // the photo archive has none.
        archive::extractMember(backup(QStringLiteral("PHOTO.zip")), QLatin1String(e.member), QString(), out);
        EXPECT_EQ(read(out), e.bytes);
    }
}

// Once PHOTO.zip exists, a backup whose photo folder has no files leaves that archive byte for
// byte as it was, raises no error box, and still copies it to a second location.
TEST_F(BackupTest, AnEmptyPhotoFolderLeavesThePhotoArchiveAsItWas) {
    write(app_.gPhotoFolder + QStringLiteral("/2015/7.jpg"), "photo of 7");
    prompts_.setNextAnswer(ui::Answer::No);
    ASSERT_EQ(RunBackup(app_, ui_).outcome, BackupOutcome::Done);
    const QByteArray before = read(backup(QStringLiteral("PHOTO.zip")));
    ASSERT_FALSE(before.isEmpty());

    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        // Every photo deleted; an empty year folder left behind.
        {"emptied", [this] {
             ASSERT_TRUE(QFile::remove(app_.gPhotoFolder + QStringLiteral("/101.jpg")));
             ASSERT_TRUE(QFile::remove(app_.gPhotoFolder + QStringLiteral("/2015/7.jpg")));
         }},
        // The photo folder set to a new, empty folder.
        {"another", [this] {
             app_.gPhotoFolder = data(QStringLiteral("New Photos"));
             ASSERT_TRUE(QDir().mkpath(app_.gPhotoFolder));
         }},
    };
    const QString copies = folders_.root() + QStringLiteral("/usb stick");
    QDir().mkpath(copies);
    // The cases run in turn and are not reset, so "another" also starts with every photo already
    // deleted by "emptied".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        prompts_.clear();
        prompts_.setNextAnswer(ui::Answer::Yes);
        prompts_.setNextFileName(copies + QStringLiteral("/copy1"));
        const BackupResult r = RunBackup(app_, ui_);
        ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
        EXPECT_EQ(read(backup(QStringLiteral("PHOTO.zip"))), before);
        // A second copy still finds the photo archive.
        EXPECT_EQ(read(copies + QStringLiteral("/photo.zip")), before);
        EXPECT_EQ(prompts_.messageTexts(), QStringList{QStringLiteral("Store backup in different location")});
    }
}

TEST_F(BackupTest, AFailedPhotoStepKeepsTheDatabaseArchiveAndGoesOn) {
    // Two failing photo folders: one that does not exist, and an empty name whose fallback Photo
    // folder is removed on the next line.
    for (const QString& folder : {QStringLiteral("gone"), QString()}) {
        SCOPED_TRACE(folder.toStdString());
        QDir(data(QStringLiteral("Photo"))).removeRecursively();  // an empty name means this one
        app_.gPhotoFolder = folder.isEmpty() ? folder : data(folder);
        setMarker(QStringLiteral("kept"));
        prompts_.clear();
        // Ok closes the photo error box and No declines the second copy, in the order the prompts
        // appear.
        prompts_.setNextAnswer(ui::Answer::Ok);
        prompts_.setNextAnswer(ui::Answer::No);
        const BackupResult r = RunBackup(app_, ui_);
        ASSERT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
        EXPECT_FALSE(r.photos);
        EXPECT_FALSE(QFileInfo::exists(backup(QStringLiteral("PHOTO.zip"))));
        // The reason once, then the question of a second copy.
        const QStringList texts = prompts_.messageTexts();
        ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts[0].contains(QStringLiteral("Folder not found"))) << texts[0].toStdString();
        EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Backup"));
        EXPECT_EQ(prompts_.shown()[0].icon, ui::Icon::Critical);
        EXPECT_EQ(texts[1], QStringLiteral("Store backup in different location"));
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("tmp.tmp"))));
        EXPECT_FALSE(progressShown_);
        // The database archive is whole.
        archive::extractMember(r.archive, QStringLiteral("pua"), ArchivePassword(), folders_.root() + QStringLiteral("/back"));
        EXPECT_EQ(markerOf(folders_.root() + QStringLiteral("/back")), QStringLiteral("kept"));
        // Removes this case's archive so that the next case writes a new one.
        QFile::remove(r.archive);
    }
}

TEST_F(BackupTest, CommentDialogClosedWithoutOkGivesNoComment) {
    // A comment file left by an earlier backup must not be used when the dialog writes nothing, so
    // the archive gets no comment.
    write(data(QStringLiteral("tmp.tmp")), "comment of an earlier backup");
    ui_.askComment = [](const QString&) {};
    prompts_.setNextAnswer(ui::Answer::No);
    const BackupResult r = RunBackup(app_, ui_);
    ASSERT_EQ(r.outcome, BackupOutcome::Done);
    EXPECT_EQ(archive::comment(r.archive), QString());
}

TEST(BackupNames, ArchiveNameAndDefaultComment) {
    EXPECT_EQ(BackupArchiveName(QDateTime(QDate(2016, 3, 1), QTime(14, 5, 59))), QStringLiteral("201603011405.zip"));
    EXPECT_EQ(BackupArchiveName(QDateTime(QDate(2016, 12, 31), QTime(0, 0))), QStringLiteral("201612310000.zip"));
    EXPECT_EQ(DefaultBackupComment(QDate(2016, 3, 1)), QStringLiteral("Databse backup date:01-Mar-2016"));
}

class frmRARTest : public MaintenanceFixture {};

// The dialog accepts at most 225 characters. With 224 already typed, only "b" of "bcd" gets in,
// and on OK the file receives the text followed by CRLF, the trailer line and another CRLF.
TEST_F(frmRARTest, StartsWithTodayAndTakesAtMost225Characters) {
    frmRAR dialog(data(QStringLiteral("tmp.tmp")));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Comment for the Backup"));
    EXPECT_EQ(dialog.txtComment()->toPlainText(), DefaultBackupComment(QDate::currentDate()));
    EXPECT_EQ(dialog.cmdBackup()->text(), QStringLiteral("OK"));

    dialog.txtComment()->setPlainText(QString(224, u'a'));
    dialog.show();
    dialog.txtComment()->setFocus();
    dialog.txtComment()->moveCursor(QTextCursor::End);
    QTest::keyClicks(dialog.txtComment(), QStringLiteral("bcd"));
    EXPECT_EQ(dialog.txtComment()->toPlainText(), QString(224, u'a') + u'b');

    dialog.cmdBackup()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(read(data(QStringLiteral("tmp.tmp"))), QByteArray(224, 'a') + "b\r\nTarneva PU - Backup\r\n");
}

TEST_F(frmRARTest, AFailedWriteKeepsTheDialogOpen) {
    // A folder at the comment file's path makes the write fail. The dialog then stays open and not
    // accepted, and shows one message with only an OK button.
    QDir().mkpath(data(QStringLiteral("tmp.tmp")));  // a folder where the file should go
    frmRAR dialog(data(QStringLiteral("tmp.tmp")));
    dialog.show();
    dialog.cmdBackup()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.last().text.contains(QStringLiteral(" - frmRAR - ")));
    EXPECT_EQ(prompts_.last().buttons, ui::Buttons::Ok);
}

}  // namespace
