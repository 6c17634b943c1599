/*
 * Tests the maintenance code that copies the encrypted database. CompactDatabase writes a smaller
 * copy, under the same key, of a database whose connection is closed. The live compaction,
 * RunBackup and BuildServerBackup must each capture changes still held in the write-ahead log and
 * hand the connection back in WAL mode. The tests also check failure paths: a wrong key, a missing
 * source and an existing target each throw MaintenanceError without writing a target, and
 * ReplaceDatabaseFile removes a stale journal when it moves a new file into place.
 */
#include "maintenance/ArchivePassword.h"
#include "maintenance/Backup.h"
#include "maintenance/DatabaseFiles.h"
#include "maintenance/MaintenanceError.h"
#include "maintenance/ServerUpload.h"
#include "maintenance/modDBCompact.h"
#include "platform/archive/Archive.h"
#include "platform/db/Database.h"
#include "platform/runtime/UserStore.h"

#include "MaintenanceFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace {

using CompactionTest = MaintenanceFixture;

TEST_F(CompactionTest, CompactedFileIsSmallerAndHoldsEverything) {
    // Fill the database and delete most of it again: the free pages are what compaction drops.
    setMarker(QStringLiteral("kept row"));
    app_.gCn->execScript(QStringLiteral("CREATE TABLE Scratch (x BLOB); PRAGMA user_version = 42;"));
    // 200 rows of 8000 zero bytes are inserted and all but three deleted, so most pages of the
    // file are free and the compacted copy must come out under a quarter of the original size.
    for (int i = 0; i < 200; ++i) app_.gCn->exec(QStringLiteral("INSERT INTO Scratch VALUES (zeroblob(8000))"));
    app_.gCn->exec(QStringLiteral("DELETE FROM Scratch WHERE rowid > 3"));
    // Closes the connection, because CompactDatabase works on the file and not on the live
    // connection.
    app_.gCn.reset();
    const qint64 before = QFileInfo(pua()).size();

    const QString target = data(QStringLiteral("CXVAODFJQTMFBGO"));
    ASSERT_TRUE(CompactDatabase(pua(), app_.gDbPassword, target));

    EXPECT_LT(QFileInfo(target).size(), before / 4);
    EXPECT_EQ(markerOf(target), QStringLiteral("kept row"));
    auto cn = db::Database::open(target, app_.gDbPassword.toUtf8());
    EXPECT_EQ(cn->scalar(QStringLiteral("SELECT count(*) FROM Scratch")).toInt(), 3);
    // The user_version set before compaction must survive, so header values are copied too, not
    // just the rows.
    EXPECT_EQ(cn->scalar(QStringLiteral("PRAGMA user_version")).toInt(), 42);
    // Under the same key only: the file is encrypted, not plain SQLite.
    EXPECT_THROW(db::Database::open(target, QByteArray("another key")), db::Error);
    // The copy must not start with the plain SQLite header, which shows it is still encrypted.
    EXPECT_FALSE(read(target).startsWith("SQLite format 3"));
}

// Every way a copy of the live database leaves the program takes what is still in the
// connection's write-ahead log, leaves no log or index of its own beside the files it made, and
// hands the connection back under its log.
TEST_F(CompactionTest, EveryCopyOfTheLiveDatabaseTakesWhatIsStillInItsLog) {
    settings::setText(QStringLiteral("ASKPH"), QStringLiteral("0"));
    settings::setText(QStringLiteral("BKUPH"), QStringLiteral("0"));
    app_.gCollegeCode = QStringLiteral("PU77");
    const QString extracted = folders_.root() + QStringLiteral("/extracted");
    const struct {
        const char* way;
        std::function<QString()> copy;  // the database file the way made
    } ways[] = {
        {"compaction",
         [&] {
             // Compacts the live database, then reopens it, so the check below reads the database
             // file that replaced pua.
             CompactLiveDatabase(app_, data(QStringLiteral("CXVAODFJQTMFBGO")));
             ReopenDatabase(app_);
             return pua();
         }},
        {"backup",
         [&] {
             prompts_.setNextAnswer(ui::Answer::No);  // no second copy
             const BackupResult r = RunBackup(app_, BackupUi{});
             EXPECT_EQ(r.outcome, BackupOutcome::Done) << r.error.toStdString();
             archive::extractMember(r.archive, QStringLiteral("pua"), ArchivePassword(), extracted);
             return extracted;
         }},
        {"server backup",
         [&] {
             archive::extractMember(BuildServerBackup(app_, QDateTime(QDate(2016, 3, 1), QTime(9, 5))),
                                    QStringLiteral("pua"), QString(), extracted);
             return extracted;
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        setMarker(QString::fromLatin1(w.way));
        // Each way starts from a change that exists only in pua-wal, so the copy shows that way
        // captured the log.
        ASSERT_GT(QFileInfo(pua() + QStringLiteral("-wal")).size(), 0);  // the change is in the log only
        const QString copy = w.copy();
        EXPECT_EQ(markerOf(copy), QString::fromLatin1(w.way));
        ASSERT_NE(app_.gCn, nullptr);
        EXPECT_EQ(app_.gCn->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QStringList logs = QDir(folders_.dataFolder()).entryList({QStringLiteral("*-wal"), QStringLiteral("*-shm"),
                                                                  QStringLiteral("*-journal")}, QDir::Files);
        // The live database's own log and index are allowed. Any other -wal, -shm or -journal file
        // would be one the copy left behind.
        logs.removeAll(QStringLiteral("pua-wal"));
        logs.removeAll(QStringLiteral("pua-shm"));
        EXPECT_EQ(logs.join(u' ').toStdString(), "");
        QFile::remove(extracted);
    }
}

TEST_F(CompactionTest, FailuresLeaveNoTarget) {
    app_.gCn.reset();
    const QString target = data(QStringLiteral("CXVAODFJQTMFBGO"));
    // A wrong key and a missing source both throw without creating the target.
    EXPECT_THROW(CompactDatabase(pua(), QStringLiteral("wrong key"), target), MaintenanceError);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_THROW(CompactDatabase(data(QStringLiteral("absent")), app_.gDbPassword, target), MaintenanceError);
    EXPECT_FALSE(QFileInfo::exists(target));

    // A target that exists is not overwritten.
    write(target, "something else");
    EXPECT_THROW(CompactDatabase(pua(), app_.gDbPassword, target), MaintenanceError);
    EXPECT_EQ(read(target), QByteArray("something else"));
}

TEST_F(CompactionTest, ReplacingRemovesAStaleJournal) {
    app_.gCn.reset();
    const QString incoming = makeDatabase(data(QStringLiteral("new")), QStringLiteral("new one"),
                                          app_.gDbPassword.toUtf8());
    write(pua() + QStringLiteral("-journal"), "a journal of the old file");
    // Moves incoming into place and removes the old file's journal, so it cannot be applied to the
    // new file. A second call with the source already gone throws and leaves pua as it was.
    ReplaceDatabaseFile(incoming, pua());
    EXPECT_FALSE(QFileInfo::exists(pua() + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(incoming));
    EXPECT_EQ(markerOf(pua()), QStringLiteral("new one"));
    EXPECT_THROW(ReplaceDatabaseFile(incoming, pua()), MaintenanceError);
    EXPECT_EQ(markerOf(pua()), QStringLiteral("new one"));
}

}  // namespace
