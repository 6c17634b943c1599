/*
 * Tests restoring the database from a backup archive, both through RestoreDatabase and through the
 * frmRestore window, along with the text helpers that describe an archive's size and time. The
 * RestoreTest fixture marks the live database "current data", and backupOf packs a database with a
 * chosen marker into a zip in the backup folder. Each test then reads back which marker pua holds.
 * Window tests call the window's handlers directly (choose, cmdRestore_Click, Timer1_Timer,
 * cmdDel_Click) and check the questions recorded by prompts_ instead of real message boxes. Tests
 * that read or replace pua directly first reset app_.gCn.
 */
#include "maintenance/ArchivePassword.h"
#include "maintenance/MaintenanceError.h"
#include "maintenance/Restore.h"
#include "maintenance/frmRestore.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "common/frmProgress.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"

#include "MaintenanceFixture.h"
#include "WholeTexts.h"
#include "maintenance/frmRAR.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Fixture over MaintenanceFixture that adds a helper for making backup archives and a helper for
// selecting one row in the restore window.
class RestoreTest : public MaintenanceFixture {
protected:
    // Every test starts from this marker, so a failed restore can be recognised by pua still
    // reporting "current data".
    RestoreTest() { setMarker(QStringLiteral("current data")); }

    // A backup archive in the backup folder holding a database with this marker.
    QString backupOf(const QString& name, const QString& marker, const QByteArray& key = QByteArray()) {
        // The database is built outside the data folder. An empty key means the program's own
        // database password. The "another key" cases pass a different key, so the archive holds a
        // database that gDbPassword cannot open.
        const QString db = makeDatabase(folders_.root() + QStringLiteral("/pua"), marker,
                                        key.isEmpty() ? app_.gDbPassword.toUtf8() : key);
        const QString zip = app_.gBackupFolder + u'/' + name;
        // Stored under the member name "pua" with no archive password. The comment "comment of
        // <marker>" is what the window appends once its timer fires.
        archive::addFile(zip, db, QStringLiteral("pua"), ArchivePassword(), QStringLiteral("comment of ") + marker);
        // Only the zip is left behind, so the data folder and root hold nothing the restore could
        // pick up by mistake.
        QFile::remove(db);
        return zip;
    }

    // Reads the marker with the connection closed, then reopens it with db::Database::open so the
    // fixture keeps a live connection afterwards.
    QString currentMarker() {
        app_.gCn.reset();
        const QString marker = markerOf(pua());
        app_.gCn = db::Database::open(pua(), app_.gDbPassword.toUtf8());
        return marker;
    }

    // Requires exactly one exact match. Being a fatal gtest assertion inside a void helper, a
    // failure returns from choose only, not from the calling test.
    static void choose(frmRestore& window, const QString& name) {
        const auto items = window.lstFile()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        window.lstFile()->setCurrentItem(items.first());
    }
};

// SizeText keeps bytes up to and including 1024, then shows whole KB rounded half to even. MB
// appears only above 1024 KB (2500000 is about 2.38 MB, shown as 2 MB), and there is no unit
// beyond MB.
TEST(RestoreTexts, SizeText) {
    const std::vector<std::pair<qint64, QString>> cases = {
        {1000, QStringLiteral("1000 Bytes")},
        {1024, QStringLiteral("1024 Bytes")},
        {1025, QStringLiteral("1 KB")},
        {2560, QStringLiteral("2 KB")},  // 2.5 rounds to the even 2
        {3584, QStringLiteral("4 KB")},  // 3.5 rounds to the even 4
        {1048576, QStringLiteral("1024 KB")},
        {2500000, QStringLiteral("2 MB")},
        {2147483648LL, QStringLiteral("2048 MB")},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;

    // LargeArchiveMb yields the size in MB only when it is above 50 MB. Exactly 50 MB and 1 MB
    // both give nullopt.
    EXPECT_EQ(LargeArchiveMb(50 * 1048576LL), std::nullopt);
    EXPECT_EQ(LargeArchiveMb(51 * 1048576LL), 51);
    EXPECT_EQ(LargeArchiveMb(1048576LL), std::nullopt);
    EXPECT_EQ(LargeArchiveQuestion(51),
              QStringLiteral("The backup File is of 51 MB and Will take more time to read comments\r\nRead Comments ?"));
}

TEST_F(RestoreTest, SummaryShowsTheFileTimeAndSize) {
    // Summary format: the day as dd-MMM-yyyy, "@", a 12-hour time with AM/PM, CRLF, then the size
    // through SizeText, so 2560 becomes "2 KB".
    EXPECT_EQ(ArchiveSummary(QDateTime(QDate(2016, 3, 1), QTime(14, 5)), 2560),
              QStringLiteral("Backup took on : 01-Mar-2016@02:05 PM\r\nFile Size :2 KB"));

    // A copied or touched archive keeps the moment it was made, where the file system records it.
    const QString zip = app_.gBackupFolder + QStringLiteral("/x.zip");
    // The modification time is set back to 2016 after the file is written. The creation time stays
    // at "now", which lets the test tell the two apart.
    write(zip, QByteArray(2560, 'x'));
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2016, 3, 1), QTime(14, 5)), QFileDevice::FileModificationTime));
    f.close();
    const QFileInfo info(zip);
    // Some file systems have no creation time to compare against, so the rest of the test cannot
    // apply there.
    if (!info.birthTime().isValid()) GTEST_SKIP() << "this file system records no creation time";
    EXPECT_EQ(ArchiveTime(info), info.birthTime());
    // Since the creation time is later than the forced modification time, this proves ArchiveTime
    // takes the creation time.
    EXPECT_GT(ArchiveTime(info).date(), QDate(2016, 3, 1));
    EXPECT_EQ(ArchiveSummary(info), ArchiveSummary(info.birthTime(), 2560));
}

// Runs the same restore twice. In the first pass the archive sits in the backup folder; in the
// second it is moved into the data folder next to pua.
TEST_F(RestoreTest, GoodArchiveReplacesTheDatabase) {
    // The archive in the backup folder, and in the data folder itself: only the data folder's
    // own work files go; nothing beside the archive is touched, whatever its name.
    for (const bool inDataFolder : {false, true}) {
        SCOPED_TRACE(inDataFolder ? "in the data folder" : "in the backup folder");
        QString zip = backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("from the backup"));
        if (inDataFolder) {
            // In the second pass the archive sits beside pua, so any clean-up of the data folder's
            // work files must still spare it.
            ASSERT_TRUE(QFile::rename(zip, data(QStringLiteral("201603010905.zip"))));
            zip = data(QStringLiteral("201603010905.zip"));
        }
        const QString folder = QFileInfo(zip).absolutePath();
        app_.gCn.reset();
        // A journal left beside the old file must be gone after the restore, so it cannot be
        // applied to the restored database.
        write(pua() + QStringLiteral("-journal"), "journal of the old file");
        // The fixture's stale work files; every one of the returned paths must be removed by the
        // restore.
        const QStringList stale = leaveStaleWorkFiles();
        // Names that look like backups or temporary copies of archives but are not the data
        // folder's own work files. Each must still read "kept" afterwards.
        const QStringList beside = {QStringLiteral("notes.zip.bak"), QStringLiteral("PHOTO.zip.backup"),
                                    QStringLiteral("201603010905.zip.Ab12Cd"), QStringLiteral(".tarneva-save.PHOTO.zip.Ab12Cd")};
        for (const QString& name : beside) write(folder + u'/' + name, "kept");
        // An empty ArchivePassword, matching how backupOf wrote the archive.
        RestoreDatabase(zip, ArchivePassword(), app_.gDataFolder, app_.gDbPassword);
        EXPECT_EQ(markerOf(pua()), QStringLiteral("from the backup"));
        // The restored file must end up with owner-only permissions.
        EXPECT_TRUE(ownerOnly(pua()));
        EXPECT_FALSE(QFileInfo::exists(pua() + QStringLiteral("-journal")));
        for (const QString& file : stale) EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
        for (const QString& name : beside) EXPECT_EQ(read(folder + u'/' + name), "kept") << name.toStdString();
        // Clean-up so the second pass starts with the same folder contents as the first.
        for (const QString& name : beside) QFile::remove(folder + u'/' + name);
        QFile::remove(zip);
    }
}

// Simulates a power cut: a -wal log holding a newer change is left beside the old pua when the
// restore runs.
TEST_F(RestoreTest, ARestoreDropsTheLogAPowerCutLeftBesideTheOldFile) {
    const QString zip = backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("from the backup"));
    // This change lands in the old file's -wal log, which is copied aside while the connection is
    // still open.
    setMarker(QStringLiteral("in the log of the old file"));
    // The power goes: the old file's log, with its change, stays beside it.
    const QString log = folders_.root() + QStringLiteral("/old-wal");
    ASSERT_TRUE(QFile::copy(pua() + QStringLiteral("-wal"), log));
    app_.gCn.reset();
    // The log is put back after the connection closes, recreating the state a power cut leaves
    // behind.
    ASSERT_TRUE(QFile::copy(log, pua() + QStringLiteral("-wal")));

    RestoreDatabase(zip, ArchivePassword(), app_.gDataFolder, app_.gDbPassword);
    // The old log must be removed. The marker read and the quick_check below show that none of it
    // was mixed into the restored file.
    EXPECT_FALSE(QFileInfo::exists(pua() + QStringLiteral("-wal")));
    app_.gCn = OpenCollegeDatabase(pua(), app_.gDbPassword);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
              QStringLiteral("from the backup"));
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

// Each broken archive must raise MaintenanceError and leave pua byte-for-byte as it was.
TEST_F(RestoreTest, BadArchivesLeaveTheOldDatabase) {
    app_.gCn.reset();
    // Captured with the connection closed, so nothing changes the file between this read and the
    // comparisons.
    const QByteArray before = read(pua());
    struct Case {
        const char* name;
        std::function<QString()> make;
    };
    const std::vector<Case> cases = {
        {"damaged", [this] {
             const QString zip = backupOf(QStringLiteral("a.zip"), QStringLiteral("x"));
             QByteArray bytes = read(zip);
             // Cuts the zip to two thirds of its length, damaging its data and its central
             // directory.
             write(zip, bytes.left(bytes.size() * 2 / 3));
             return zip;
         }},
        {"another key", [this] { return backupOf(QStringLiteral("b.zip"), QStringLiteral("x"), "some other key"); }},
        {"no database member", [this] {
             const QString zip = app_.gBackupFolder + QStringLiteral("/c.zip");
             write(folders_.root() + QStringLiteral("/notes.txt"), "notes");
             archive::addFile(zip, folders_.root() + QStringLiteral("/notes.txt"), QStringLiteral("notes.txt"), ArchivePassword());
             return zip;
         }},
        {"a member pua that is no database", [this] {
             const QString zip = app_.gBackupFolder + QStringLiteral("/d.zip");
             // A "pua" member of 5000 'z' bytes: the archive opens, but the member is not a
             // database.
             write(folders_.root() + QStringLiteral("/fake"), QByteArray(5000, 'z'));
             archive::addFile(zip, folders_.root() + QStringLiteral("/fake"), QStringLiteral("pua"), ArchivePassword());
             return zip;
         }},
        {"not an archive", [this] {
             const QString zip = app_.gBackupFolder + QStringLiteral("/e.zip");
             write(zip, "text");
             return zip;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zip = c.make();
        EXPECT_THROW(RestoreDatabase(zip, ArchivePassword(), app_.gDataFolder, app_.gDbPassword), MaintenanceError);
        EXPECT_EQ(read(pua()), before);
        // No leftover pua.restoring may stay in the data folder after any failure.
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("pua.restoring"))));
    }
    // After all five failures the original data is still readable with its marker.
    EXPECT_EQ(markerOf(pua()), QStringLiteral("current data"));
}

// Only archives are listed, whatever the case of their extension; notes.txt is left out. The order
// shown is 201603010905.zip, then OLD.ZIP.
TEST_F(RestoreTest, WindowListsArchivesAndReadsTheComment) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("March"));
    backupOf(QStringLiteral("OLD.ZIP"), QStringLiteral("old"));
    write(app_.gBackupFolder + QStringLiteral("/notes.txt"), "not an archive");
    frmRestore window(app_, frmRestore::Mode::Menu);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Restore"));
    EXPECT_EQ(window.cmdPath()->text(), app_.gBackupFolder);
    ASSERT_EQ(window.lstFile()->count(), 2);
    EXPECT_EQ(window.lstFile()->item(0)->text(), QStringLiteral("201603010905.zip"));
    EXPECT_EQ(window.lstFile()->item(1)->text(), QStringLiteral("OLD.ZIP"));

    // Choosing a row shows the summary at once and starts timer1. Timer1_Timer then appends a
    // blank line and the archive comment, and stops the timer.
    choose(window, QStringLiteral("OLD.ZIP"));
    EXPECT_TRUE(window.lblComment()->text().startsWith(QStringLiteral("Backup took on : ")));
    EXPECT_TRUE(window.timer1()->isActive());
    window.Timer1_Timer();
    EXPECT_TRUE(window.lblComment()->text().endsWith(QStringLiteral("\r\n\r\ncomment of old")));
    EXPECT_FALSE(window.timer1()->isActive());
    // A small archive never triggers the large-archive question.
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// Shows each of the three windows and uses CutTexts to check that no caption or entry is clipped.
TEST_F(RestoreTest, MaintenanceWindowsShowTheirCaptionsAndEntriesWhole) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("March"));
    frmRestore restore(app_, frmRestore::Mode::Menu);
    choose(restore, QStringLiteral("201603010905.zip"));
    // The timer tick fills lblComment with the archive comment, so the longest text is on screen
    // when the check runs.
    restore.Timer1_Timer();
    frmRAR comment(data(QStringLiteral("tmp.tmp")));
    // frmProgress is a single shared instance, so it is unloaded at the end to keep it from
    // reaching later tests.
    frmProgress& progress = frmProgress::instance();
    progress.setText(QStringLiteral("Photos are being copied to backup...."));
    for (QWidget* w : std::initializer_list<QWidget*>{&restore, &comment, &progress}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        const QStringList cuts = testing_support::CutTexts(w);
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
    }
    frmProgress::unload();
}

// The comment appears on a mouse click on the current row, not merely when the row becomes
// current.
TEST_F(RestoreTest, ClickOnTheRowTheFocusMadeCurrentShowsTheArchive) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("March"));
    frmRestore window(app_, frmRestore::Mode::Menu);
    window.show();
    // Taking the focus makes the first row current without choosing it.
    window.lstFile()->setFocus();
    // Lets the focus change take effect. The label must still be empty at that point.
    QApplication::processEvents();
    ASSERT_TRUE(window.lblComment()->text().isEmpty());
    QListWidget* list = window.lstFile();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_TRUE(window.lblComment()->text().startsWith(QStringLiteral("Backup took on : ")));
    EXPECT_TRUE(window.timer1()->isActive());
}

// An archive above 50 MB asks before reading its comment. Answering No leaves the timer stopped.
TEST_F(RestoreTest, LargeArchiveAsksBeforeReadingTheComment) {
    const QString big = app_.gBackupFolder + QStringLiteral("/big.zip");
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(51 * 1048576LL));  // sparse: no real 51 MB written
    f.close();
    frmRestore window(app_, frmRestore::Mode::Menu);
    prompts_.setNextAnswer(ui::Answer::No);
    // Choosing the row raises the question straight away; its text is LargeArchiveQuestion(51),
    // since 51 MB is just above the bound.
    choose(window, QStringLiteral("big.zip"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, LargeArchiveQuestion(51));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Read Comment"));
    EXPECT_FALSE(window.timer1()->isActive());
}

// Deleting asks first. With no row chosen, a Yes answer leads to a second, failure message.
TEST_F(RestoreTest, DeleteAsksAndRemovesTheArchive) {
    const QString zip = backupOf(QStringLiteral("a.zip"), QStringLiteral("a"));
    frmRestore window(app_, frmRestore::Mode::Menu);
    // Nothing chosen: the confirmation, then the failure.
    prompts_.setNextAnswer(ui::Answer::Yes);
    window.cmdDel_Click();
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts_.shown()[0].text, QStringLiteral("Are you sure to delete the backup file"));
    EXPECT_EQ(prompts_.shown()[0].title, QStringLiteral("Delete Backup"));
    EXPECT_EQ(prompts_.last().text, QStringLiteral("<#7528>Failed to delete the file Retry by restarting the application"));
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Delete failed"));

    choose(window, QStringLiteral("a.zip"));
    // No keeps the file. The next Yes removes it and takes its row out of the list.
    prompts_.setNextAnswer(ui::Answer::No);
    window.cmdDel_Click();
    EXPECT_TRUE(QFileInfo::exists(zip));
    prompts_.setNextAnswer(ui::Answer::Yes);
    window.cmdDel_Click();
    EXPECT_FALSE(QFileInfo::exists(zip));
    EXPECT_EQ(window.lstFile()->count(), 0);
}

// The third constructor argument is the restart callback. When it runs, gCn is already open on the
// restored file.
TEST_F(RestoreTest, MenuRestoreRestartsOnTheRestoredData) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("from the backup"));
    int restarts = 0;
    QString markerAtRestart;
    frmRestore window(app_, frmRestore::Mode::Menu, [&] {
        ++restarts;
        markerAtRestart = app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString();
        // Start-up, run again, unloads the progress window the restore showed.
        frmProgress::unload();
    });
    // With no row chosen the handler shows nothing and does not call the callback.
    window.cmdRestore_Click();  // nothing chosen: nothing happens
    EXPECT_EQ(restarts, 0);
    choose(window, QStringLiteral("201603010905.zip"));
    window.cmdRestore_Click();
    EXPECT_TRUE(window.restored());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(markerAtRestart, QStringLiteral("from the backup"));
    // A successful restore from the menu shows no prompt at all.
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// A restore from the running program starts it again in the same process, on the locks it holds
// for the whole run: the new start-up reaches its sign-in, and another copy is still refused.
TEST_F(RestoreTest, ARestoreStartsAgainOnTheLocksItHolds) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("from the backup"));
    app_.gCn.reset();
    // Held for the whole test, like the running program's locks. The hooks route start-up's copy
    // checks through it.
    SingleInstance single;
    int signIns = 0;
    StartUpHooks hooks;
    hooks.anotherCopyRunning = [&single] { return single.anotherCopyRunning(); };
    hooks.anotherCopyOnDataFolder = [&single](const QString& folder) { return single.anotherCopyOnDataFolder(folder); };
    hooks.showFirstRunWizard = [] { return true; };
    hooks.closeSplash = [] { frmProgress::unload(); };
    hooks.signIn = [&signIns] {
        ++signIns;
        return true;
    };
    // The first start-up, before any restore.
    ASSERT_EQ(StartUp(app_, hooks), StartUpResult::Running);

    std::optional<StartUpResult> again;
    // The restart callback runs start-up again in this same process. Neither copy check may refuse
    // it, because the locks belong to this process.
    frmRestore window(app_, frmRestore::Mode::Menu, [&] { again = StartUp(app_, hooks); });
    choose(window, QStringLiteral("201603010905.zip"));
    window.cmdRestore_Click();
    EXPECT_TRUE(window.restored());
    EXPECT_EQ(again, StartUpResult::Running);
    // One sign-in from the first start-up and one from the restart.
    EXPECT_EQ(signIns, 2);
    EXPECT_FALSE(prompts_.messageTexts().contains(QStringLiteral("Already running")));
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(),
              QStringLiteral("from the backup"));

    // A second SingleInstance still sees both locks held, by the running copy and on the data
    // folder.
    SingleInstance another;
    EXPECT_TRUE(another.anotherCopyRunning());
    EXPECT_TRUE(another.anotherCopyOnDataFolder(folders_.dataFolder()));
}

// A wrong key makes the restore fail. The window stays open, one critical "Restore" prompt is
// shown, and the old connection keeps working.
TEST_F(RestoreTest, FailedMenuRestoreKeepsTheDataAndTheConnection) {
    backupOf(QStringLiteral("other.zip"), QStringLiteral("x"), "some other key");
    int restarts = 0;
    frmRestore window(app_, frmRestore::Mode::Menu, [&] { ++restarts; });
    window.show();
    choose(window, QStringLiteral("other.zip"));
    window.cmdRestore_Click();
    EXPECT_FALSE(window.restored());
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Restore"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Critical);
    ASSERT_NE(app_.gCn, nullptr);
    EXPECT_EQ(app_.gCn->scalar(QStringLiteral("SELECT F01 FROM MSSysInfo WHERE ID=1")).toString(), QStringLiteral("current data"));
}

// In Crash mode the dialog is modal. A failed choice keeps it open for another try; a good one
// accepts it and leaves opening the database to start-up.
TEST_F(RestoreTest, CrashRestoreReturnsToStartUpOrStaysForAnotherChoice) {
    backupOf(QStringLiteral("good.zip"), QStringLiteral("rescued"));
    backupOf(QStringLiteral("bad.zip"), QStringLiteral("x"), "some other key");
    // Start-up after a crash: no database, no connection, no backup folder known.
    app_.gCn.reset();
    QFile::remove(pua());
    const QString backupFolder = app_.gBackupFolder;
    app_.gBackupFolder.clear();
    // The flag start-up sets when the user chose a restore; a successful restore must clear it.
    app_.gRestoreChosen = true;

    frmRestore window(app_, frmRestore::Mode::Crash);
    EXPECT_TRUE(window.isModal());
    // The data folder's own backup folder is offered.
    EXPECT_EQ(window.folder(), backupFolder);
    window.show();

    choose(window, QStringLiteral("bad.zip"));
    window.cmdRestore_Click();
    EXPECT_TRUE(window.isVisible());
    // The failed restore must not create pua.
    EXPECT_FALSE(QFileInfo::exists(pua()));
    EXPECT_TRUE(app_.gRestoreChosen);
    // Exactly one prompt: the failure message, with no confirmation beforehand.
    EXPECT_EQ(prompts_.shown().size(), 1);

    choose(window, QStringLiteral("good.zip"));
    window.cmdRestore_Click();
    EXPECT_TRUE(window.restored());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(app_.gRestoreChosen);
    // The window does not reopen the connection in this mode.
    EXPECT_EQ(app_.gCn, nullptr);  // start-up opens it
    EXPECT_EQ(markerOf(pua()), QStringLiteral("rescued"));
}

// cmdPath_Click takes a folder from the picker, stores it as gBackupFolder and lists that folder's
// zips. one.zip is listed by name even though it is not a real archive.
TEST_F(RestoreTest, AnotherFolderIsPickedWithThePathButton) {
    const QString elsewhere = folders_.root() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    write(elsewhere + QStringLiteral("/one.zip"), "x");
    frmRestore window(app_, frmRestore::Mode::Menu);
    prompts_.setNextFolder(elsewhere);
    window.cmdPath_Click();
    EXPECT_EQ(window.cmdPath()->text(), elsewhere);
    EXPECT_EQ(app_.gBackupFolder, elsewhere);
    ASSERT_EQ(window.lstFile()->count(), 1);
    // A cancelled picker changes nothing.
    prompts_.setNextFolder(QString());
    window.cmdPath_Click();
    EXPECT_EQ(app_.gBackupFolder, elsewhere);
}

}  // namespace

namespace {

// The restart callback deletes the window's parent while cmdRestore_Click is still running. The
// window must survive that call and be deleted only when deferred deletions are delivered.
TEST_F(RestoreTest, WindowShownInsideTheMainWindowOutlivesItsRestart) {
    backupOf(QStringLiteral("201603010905.zip"), QStringLiteral("from the backup"));
    auto* mainWindow = new QWidget;
    QPointer<frmRestore> window = new frmRestore(app_, frmRestore::Mode::Menu, [&] { delete mainWindow; }, mainWindow);
    // Closing the window then schedules its deletion; isNull after sendPostedEvents shows the
    // deletion was scheduled.
    window->setAttribute(Qt::WA_DeleteOnClose);
    choose(*window, QStringLiteral("201603010905.zip"));
    window->cmdRestore_Click();
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->restored());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

}  // namespace
