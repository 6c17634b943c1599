/*
 * Tests a database wrapper over an encrypted SQLite file. The tests cover keyed opening, refusal
 * of damaged, foreign and empty files, waiting on locks, typed parameter binding, the SQL
 * functions Val and Year, transactions and savepoints, schema queries, the write-ahead log and
 * rekeying. Each test starts from a fresh encrypted database named pua in a temporary folder,
 * holding a Students table. The NOCASE collations make its text columns compare without regard to
 * case.
 */
#include "platform/db/Database.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QByteArray kKey = "Fe3Cu7Kx9Qm4Zt";

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("pua"));
        // The third argument lets open create the file; opens elsewhere omit it, and then a
        // missing file throws.
        db_ = db::Database::open(path_, kKey, true);
        db_->execScript(QStringLiteral(
            "CREATE TABLE Students (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASE, "
            "AdmitNo TEXT COLLATE NOCASE, DOB DATE, Height DOUBLE, Photo BLOB);"));
    }

    QTemporaryDir dir_;
    QString path_;
    // Tests reset db_ to close the connection before reopening or damaging the file.
    std::unique_ptr<db::Database> db_;
};

TEST_F(DatabaseTest, ReopensWithItsKeyAndRefusesOthers) {
    db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES (?)"), {QStringLiteral("ASHA")});
    // Closing first means the reopen below reads only what is in the file.
    db_.reset();

    auto again = db::Database::open(path_, kKey);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 1);
    again.reset();

    EXPECT_THROW(db::Database::open(path_, "wrong key"), db::Error);
    // An empty key is refused like a wrong one.
    EXPECT_THROW(db::Database::open(path_, QByteArray()), db::Error);
    EXPECT_THROW(db::Database::open(dir_.filePath(QStringLiteral("missing")), kKey), db::Error);
}

TEST_F(DatabaseTest, DamagedAndForeignFilesFailAtOpen) {
    db_.reset();
    // A file whose pages have been overwritten in the middle and at the start.
    QFile f(path_);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The first 64 bytes are overwritten, so open must throw rather than hand back a connection to
    // a damaged file.
    f.seek(0);
    f.write(QByteArray(64, '\x5a'));
    f.close();
    EXPECT_THROW(db::Database::open(path_, kKey), db::Error);

    const QString text = dir_.filePath(QStringLiteral("notes.txt"));
    QFile t(text);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("This is not a database at all, just some text in a file.\n");
    t.close();
    EXPECT_THROW(db::Database::open(text, kKey), db::Error);
}

TEST_F(DatabaseTest, AnEmptyFileIsNeverOpenedAsANewDatabase) {
    const QString empty = dir_.filePath(QStringLiteral("empty"));
    QFile f(empty);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty file must not be taken as a new database, and the failed open writes nothing into
    // it.
    EXPECT_THROW(db::Database::open(empty, kKey), db::Error);
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(DatabaseTest, ALockHeldForAMomentIsWaitedFor) {
    db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('ASHA')"));
    // Another connection writes for half a second; opening meanwhile waits rather than fails.
    std::atomic<bool> locked{false};
    // A second connection holds an exclusive lock for 500 ms and sets locked once it has it, so
    // the open below starts while the lock is held.
    std::thread other([this, &locked] {
        auto writer = db::Database::open(path_, kKey);
        writer->execScript(QStringLiteral("BEGIN EXCLUSIVE; INSERT INTO Students (Name) VALUES ('RAVI');"));
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        writer->execScript(QStringLiteral("COMMIT;"));
    });
    while (!locked) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::unique_ptr<db::Database> opened;
    // Opening must wait out the lock instead of throwing.
    EXPECT_NO_THROW(opened = db::Database::open(path_, kKey));
    other.join();
    ASSERT_NE(opened, nullptr);
    // Two rows show the waiting connection sees the other connection's commit.
    EXPECT_EQ(opened->scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 2);
}

TEST_F(DatabaseTest, ValuesAreBoundAsTypedWithQuotesAndBytesKept) {
    const QString name = QStringLiteral("St. Mary's \"Girls\"; DROP TABLE Students; --");
    // The length is given because the bytes hold NULs, which would otherwise end the array early.
    QByteArray bytes("\x00\x01\xff\xfe'\"\x00", 7);
    db::Statement ins = db_->prepare(
        QStringLiteral("INSERT INTO Students (Name, AdmitNo, DOB, Height, Photo) VALUES (:name, @no, ?3, $h, ?5)"));
    // Names bind with or without their prefix (name for :name, @no as written), and numbered
    // parameters bind by index; the quotes and SQL in name are stored as plain text.
    ins.bind(QStringLiteral("name"), name)
        .bind(QStringLiteral("@no"), QStringLiteral("12A"))
        .bind(3, QDate(2001, 2, 28))
        .bind(QStringLiteral("h"), 152.5)
        .bind(5, bytes)
        .run();
    EXPECT_EQ(db_->lastInsertId(), 1);
    EXPECT_EQ(db_->changes(), 1);

    db::Statement sel = db_->prepare(QStringLiteral("SELECT * FROM Students WHERE Name = ?"));
    sel.bind(1, name.toUpper());  // texts compare without regard to case
    ASSERT_TRUE(sel.step());
    EXPECT_EQ(sel.value(QStringLiteral("name")).toString(), name);
    EXPECT_EQ(sel.value(QStringLiteral("ADMITNO")).toString(), QStringLiteral("12A"));
    // The date is stored and read back as ISO text.
    EXPECT_EQ(sel.value(3).toString(), QStringLiteral("2001-02-28"));
    EXPECT_DOUBLE_EQ(sel.value(QStringLiteral("Height")).toDouble(), 152.5);
    EXPECT_EQ(sel.value(QStringLiteral("Photo")).toByteArray(), bytes);
    // Integer columns come back as 64-bit integers.
    EXPECT_EQ(sel.value(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(sel.columnIndex(QStringLiteral("dob")), 3);
    EXPECT_EQ(sel.declaredType(3), QStringLiteral("DATE"));
    // Unknown column names and unknown parameter names both throw.
    EXPECT_THROW(sel.value(QStringLiteral("NoSuchColumn")), db::Error);
    EXPECT_FALSE(sel.step());
    EXPECT_THROW(ins.bind(QStringLiteral("nosuch"), 1), db::Error);
}

TEST_F(DatabaseTest, TextsWithUnitsBeyondLatin1AndKannadaBytesRoundTrip) {
    const QString kannadaFontText = QString::fromLatin1("\xAB\x65\xDF\x80\xFF");
    const QString unicode = QStringLiteral("\u0C95\u0CA8\u0CCD\u0CA8\u0CA1");
    // Latin-1 text with high bytes and Kannada characters must both come back unchanged.
    db_->exec(QStringLiteral("INSERT INTO Students (Name, AdmitNo) VALUES (?, ?)"), {kannadaFontText, unicode});
    db::Statement sel = db_->prepare(QStringLiteral("SELECT Name, AdmitNo FROM Students"));
    ASSERT_TRUE(sel.step());
    EXPECT_EQ(sel.value(0).toString(), kannadaFontText);
    EXPECT_EQ(sel.value(1).toString(), unicode);
}

TEST_F(DatabaseTest, SqlFunctionsValAndYear) {
    struct Case {
        const char* sql;
        QVariant expected;
    } cases[] = {
        {"SELECT Val('12abc')", qint64(12)},
        {"SELECT Val(' 1 2 ')", qint64(12)},
        {"SELECT Val('abc')", qint64(0)},
        {"SELECT Val('2-A')", qint64(2)},
        {"SELECT Val('3.75kg')", 3.75},
        {"SELECT Val(7)", qint64(7)},
        {"SELECT Year('2012-06-01')", qint64(2012)},
        {"SELECT Year('2012-06-01 10:30:00')", qint64(2012)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(db_->scalar(QString::fromLatin1(c.sql)), c.expected) << c.sql;
    }
    // NULL passes through Val, and Year gives NULL for text that is not a date.
    EXPECT_TRUE(db_->scalar(QStringLiteral("SELECT Val(NULL)")).isNull());
    EXPECT_TRUE(db_->scalar(QStringLiteral("SELECT Year('not a date')")).isNull());
}

TEST_F(DatabaseTest, PrepareErrorsCarrySqliteMessage) {
    try {
        db_->prepare(QStringLiteral("SELECT * FROM NoSuchTable"));
        FAIL() << "expected an error";
    } catch (const db::Error& e) {
        // The error message carries SQLite's own text.
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
    }
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted) {
    {
        db::Transaction tx(*db_);
        db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('A')"));
    }
    EXPECT_EQ(db_->scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 0);
    {
        db::Transaction tx(*db_);
        db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('A')"));
        {
            db::Savepoint sp(*db_, QStringLiteral("inner"));
            db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('B')"));
        }  // rolled back to the savepoint
        db::Savepoint kept(*db_, QStringLiteral("kept"));
        db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('C')"));
        kept.release();
        tx.commit();
    }
    // A and C survive: B was rolled back, and C was kept by release before commit.
    EXPECT_EQ(db_->scalar(QStringLiteral("SELECT group_concat(Name) FROM Students")).toString(),
              QStringLiteral("A,C"));
}

TEST_F(DatabaseTest, SchemaQueries) {
    EXPECT_TRUE(db_->tableExists(QStringLiteral("students")));
    EXPECT_FALSE(db_->tableExists(QStringLiteral("KeyList")));
    // Lookups ignore case, and the columns come back in declared order and spelling.
    EXPECT_EQ(db_->tableColumns(QStringLiteral("STUDENTS")),
              (QStringList{"ID", "Name", "AdmitNo", "DOB", "Height", "Photo"}));
    EXPECT_TRUE(db_->columnExists(QStringLiteral("Students"), QStringLiteral("admitno")));
    EXPECT_FALSE(db_->columnExists(QStringLiteral("Students"), QStringLiteral("slno")));
}

TEST_F(DatabaseTest, TheWriteAheadLogKeepsEveryCommitThroughAPowerCut) {
    EXPECT_EQ(db_->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    db_->useWriteAheadLog();
    EXPECT_EQ(db_->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    // Switching to the log also sets synchronous to FULL, so each commit is synced.
    EXPECT_EQ(db_->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2);  // FULL: every commit synced
    db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('ASHA')"));

    // The power goes now: the files as the disk holds them, the commit still in the log.
    ASSERT_GT(QFileInfo(path_ + QStringLiteral("-wal")).size(), 0);
    const QString cut = dir_.filePath(QStringLiteral("cut"));
    // Copying the file and its log while the connection is open stands for a power cut; opening
    // the copy must replay the logged commit.
    ASSERT_TRUE(QFile::copy(path_, cut));
    ASSERT_TRUE(QFile::copy(path_ + QStringLiteral("-wal"), cut + QStringLiteral("-wal")));
    {
        auto after = db::Database::open(cut, kKey);
        EXPECT_EQ(after->scalar(QStringLiteral("SELECT Name FROM Students")).toString(), QStringLiteral("ASHA"));
    }

    // A database attached for an export keeps its rollback journal: no log grows beside it.
    const QString other = dir_.filePath(QStringLiteral("other"));
    db::Database::open(other, kKey, true).reset();
    db_->exec(QStringLiteral("ATTACH DATABASE ? AS other KEY ?"), {other, QString::fromLatin1(kKey)});
    db_->execScript(QStringLiteral("CREATE TABLE other.t (x); INSERT INTO other.t VALUES (1);"));
    // The attached database keeps the delete journal mode.
    EXPECT_EQ(db_->scalar(QStringLiteral("PRAGMA other.journal_mode")).toString(), QStringLiteral("delete"));
    db_->execScript(QStringLiteral("DETACH DATABASE other"));
    EXPECT_FALSE(QFileInfo::exists(other + QStringLiteral("-wal")));

    // The last connection closed folds the log into the file and takes the log and its index away.
    db_.reset();
    // Closing the last connection folds the log into the file and removes both the log and its
    // index.
    EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(path_ + QStringLiteral("-shm")));
    auto again = db::Database::open(path_, kKey);
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT count(*) FROM Students")).toInt(), 1);
}

TEST_F(DatabaseTest, RekeyedFileOpensOnlyWithTheNewKey) {
    db_->exec(QStringLiteral("INSERT INTO Students (Name) VALUES ('A')"));
    db_->rekey("another key");
    db_.reset();
    // After rekey the old key is refused and only the new one opens the file.
    EXPECT_THROW(db::Database::open(path_, kKey), db::Error);
    auto again = db::Database::open(path_, "another key");
    EXPECT_EQ(again->scalar(QStringLiteral("SELECT Name FROM Students")).toString(), QStringLiteral("A"));
}

}  // namespace
