/*
 * Checks UpgradeDatabase against a fresh keyed copy of the template database that each test opens
 * in SetUp. The tests check the tables, columns and indexes the upgrade creates, the version stamp
 * it keeps in misc and the messages it shows through the scripted prompter. Each test runs the
 * upgrade one or more times, sometimes after rewriting the misc version row or planting schema
 * objects first. It then reads back the schema, the rows, the SQLite change counter and the
 * recorded prompts. IsOlderVersion is also checked on its own, against a table of stored strings
 * and thresholds.
 */
#include "shell/DatabaseUpgrade.h"

#include "platform/db/Database.h"
#include "ScriptedPrompter.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QFile>
#include <QProcess>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using testing_support::ScriptedPrompter;

// The one success note the upgrade shows when it has changed something; several tests compare the
// whole list of shown texts against a list holding only this.
const QString kUpdated = QStringLiteral("Database Updated for New version 6.9.6");

class DatabaseUpgradeTest : public ::testing::Test {
protected:
    // Each test gets its own copy under its own temporary root, so an upgrade run in one test
    // never reaches the database of another.
    void SetUp() override {
        cn_ = testing_support::OpenTemplateCopy(folders_.root() + QStringLiteral("/pua"));
    }

    // Reads the descr of the 'version' row; with no such row scalar yields an empty variant, so
    // the result is an empty string.
    QString stamp() {
        return cn_->scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='version'")).toString();
    }

    // Declared before cn_, so members are destroyed in reverse order and the folders outlive the
    // open database.
    testing_support::TempFolders folders_{false};
    std::unique_ptr<db::Database> cn_;
    ScriptedPrompter prompts_;
};

// One upgrade of the untouched template must add every table, column and index, stamp the version
// and show one note; a second run must then do nothing at all.
TEST_F(DatabaseUpgradeTest, FreshTemplateIsBroughtToTheCurrentSchemaOnce) {
    UpgradeDatabase(*cn_);
    for (const char* table : {"misc", "attreg", "attdet", "timetable", "feereciept", "feecollection"})
        EXPECT_TRUE(cn_->tableExists(QString::fromLatin1(table))) << table;
    EXPECT_TRUE(cn_->columnExists(QStringLiteral("Students"), QStringLiteral("slno")));
    for (const char* column : {"sid", "lnkid", "reasn"})
        EXPECT_TRUE(cn_->columnExists(QStringLiteral("SMSCenter"), QString::fromLatin1(column)));
    EXPECT_EQ(cn_->tableColumns(QStringLiteral("attreg")),
              (QStringList{"id", "accyear", "core", "cclass", "cdate", "cperiod", "subcode", "topic", "sms"}));
    EXPECT_EQ(cn_->tableColumns(QStringLiteral("feereciept")),
              (QStringList{"id", "studentid", "feecode", "recieptno", "recieptdate", "recieptlabel", "amount",
                           "remarks", "accyear", "status"}));
    // Receipt numbers are found through an index on year and number.
    EXPECT_TRUE(cn_->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name='feereciept'"))
                    .toString()
                    .endsWith(QStringLiteral("(accyear, recieptno)")));
    // The stored stamp is the number form that IsOlderVersion compares, not the dotted version
    // written in the note.
    EXPECT_EQ(stamp(), QStringLiteral("69.6"));
    // ASSERT so the three checks on last() below never read an empty list.
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.last().text, kUpdated);
    EXPECT_EQ(prompts_.last().title, QStringLiteral("Tarneva PU"));
    EXPECT_EQ(prompts_.last().icon, ui::Icon::Information);

    // The new tables take rows as the program writes them: AutoNumber ids, the status default,
    // texts compared without regard to case.
    cn_->exec(QStringLiteral("INSERT INTO feereciept (studentid, accyear) VALUES (1, '2016-17')"));
    // The insert gave no status, so the 0 read back comes from the column default.
    EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT status FROM feereciept WHERE accyear='2016-17'")).toInt(), 0);
    // The first row of an empty table gets id 1, which shows the id is assigned automatically.
    EXPECT_EQ(cn_->lastInsertId(), 1);

    // The next start shows nothing and changes nothing.
    prompts_.clear();
    // sqlite3_total_changes counts rows inserted, updated or deleted on this connection, so an
    // equal count after the second run means the run wrote no rows.
    const int changesBefore = sqlite3_total_changes(cn_->handle());
    UpgradeDatabase(*cn_);
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(sqlite3_total_changes(cn_->handle()), changesBefore);
    EXPECT_EQ(stamp(), QStringLiteral("69.6"));
    // A second run must not add another version row; misc still holds the single row written the
    // first time.
    EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT count(*) FROM misc")).toInt(), 1);
}

// Data fixes run only when the stored stamp is older than their threshold, and each pass of the
// loop stores a different stamp and reruns the upgrade on the same rows.
TEST_F(DatabaseUpgradeTest, VersionGuardedFixesFollowTheStoredStamp) {
    UpgradeDatabase(*cn_);
    prompts_.clear();
    // On the fresh table the four students get IDs 1 to 4 in insert order, and the checks below
    // rely on those IDs.
    cn_->execScript(QStringLiteral(
        "INSERT INTO Schemes (Course, SCH, Code) VALUES ('Science', 3, '13141516');"
        "INSERT INTO Schemes (Course, SCH, Code) VALUES ('Odd', NULL, '99999999');"
        "INSERT INTO Students (sid, Comb, Core) VALUES (0, '13141516', 0);"   // gets course 3
        "INSERT INTO Students (sid, Comb, Core) VALUES (0, '31323334', 1);"   // no such scheme
        "INSERT INTO Students (sid, Comb, Core) VALUES (0, '99999999', 2);"   // scheme without course
        "INSERT INTO Students (sid, Comb, Core) VALUES (55, '13141516', 0);"));

    // One stored stamp with the two fixes it must trigger; from these cases the sid fix stops
    // somewhere after 66.3 and by 66.5, and the course fix after 66.5 and by 67.0.
    struct Case {
        const char* stored;  // nullptr: no version row at all
        bool sidFixed;
        bool coreFixed;
    } cases[] = {
        {"69.6", false, false}, {"66.3", true, true}, {"66.5", false, true},
        {"67.0", false, false}, {"6.9.6", true, true}, {nullptr, true, true},
    };
    // Each pass first undoes the previous pass: sid goes back to 0 for IDs 1 to 3 and Core goes
    // back to 0 for IDs 1 and 4. Student 4 keeps sid 55, so it can never match its own ID.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no row");
        cn_->execScript(QStringLiteral("UPDATE Students SET sid=0 WHERE ID<4; UPDATE Students SET Core=0 WHERE ID IN (1,4);"
                                       "DELETE FROM misc;"));
        // The stamp is bound as a parameter; the nullptr case leaves misc empty.
        if (c.stored) cn_->exec(QStringLiteral("INSERT INTO misc (keyitem, descr) VALUES ('version', ?)"),
                                {QString::fromLatin1(c.stored)});
        prompts_.clear();
        UpgradeDatabase(*cn_);
        // The sid fix sets sid to ID for the three rows whose sid is 0, so the count is 3 when it
        // runs and 0 when it does not.
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT count(*) FROM Students WHERE sid=ID")).toInt(),
                  c.sidFixed ? 3 : 0);
        // Students 1 and 4 both have combination 13141516, whose scheme has SCH 3. So both get
        // course 3, whether or not their sid was fixed.
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT Core FROM Students WHERE ID=1")).toInt(), c.coreFixed ? 3 : 0);
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT Core FROM Students WHERE ID=4")).toInt(), c.coreFixed ? 3 : 0);
        // A student of an unknown combination, or of a scheme without a course, keeps its course.
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT Core FROM Students WHERE ID=2")).toInt(), 1);
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT Core FROM Students WHERE ID=3")).toInt(), 2);
        // In these cases a success note appears exactly when the course fix runs; a pass that only
        // rewrites the stamp shows nothing.
        EXPECT_EQ(prompts_.messageTexts(), c.coreFixed ? QStringList{kUpdated} : QStringList{});
        // Without a version row nothing is stamped; otherwise the current stamp is stored.
        EXPECT_EQ(cn_->scalar(QStringLiteral("SELECT descr FROM misc WHERE keyitem='version'")).toString(),
                  c.stored ? QStringLiteral("69.6") : QString());
    }
}

// Tables made by an earlier build must still get the new indexes. The old attdet index is removed
// in favour of one that also covers att.
TEST_F(DatabaseUpgradeTest, AttendanceTablesGetTheirIndexesAlsoWhenMadeBefore) {
    // An older database: the lesson tables without their indexes but the earlier one of a lesson's rows.
    cn_->execScript(QStringLiteral(
        "CREATE TABLE attreg (id INTEGER PRIMARY KEY AUTOINCREMENT, accyear VARCHAR(7), core TINYINT, cclass VARCHAR(5), "
        "cdate DATE, cperiod TINYINT, subcode VARCHAR(2), topic VARCHAR(255), sms TINYINT);"
        "CREATE TABLE attdet (id INTEGER PRIMARY KEY AUTOINCREMENT, daid INTEGER, studentid INTEGER, att TINYINT);"
        "CREATE INDEX attdet_lesson ON attdet (daid, studentid);"));
    auto indexColumns = [this](const char* index) {
        QStringList columns;
        // The index names are this test's own fixed texts.
        db::Statement st = cn_->prepare(QStringLiteral("PRAGMA index_info(%1)").arg(QString::fromLatin1(index)));
        while (st.step()) columns << st.value(QStringLiteral("name")).toString();
        return columns;
    };
    // Checked before the upgrade, to prove the index is made by the upgrade and not by the setup
    // script.
    EXPECT_TRUE(indexColumns("attreg_period").isEmpty());
    UpgradeDatabase(*cn_);
    EXPECT_EQ(indexColumns("attreg_period"), (QStringList{"accyear", "cclass", "core", "cdate", "cperiod"}));
    EXPECT_EQ(indexColumns("attreg_subject"), (QStringList{"accyear", "cclass", "core", "subcode", "cdate"}));
    EXPECT_EQ(indexColumns("attdet_lesson_att"), (QStringList{"daid", "studentid", "att"}));
    // The older two-column index is dropped once attdet_lesson_att, which starts with the same two
    // columns, exists.
    EXPECT_TRUE(indexColumns("attdet_lesson").isEmpty());
    EXPECT_EQ(indexColumns("attdet_student"), (QStringList{"studentid"}));
    // Adding indexes to existing tables counts as a change, so the success note is shown.
    EXPECT_EQ(prompts_.messageTexts(), QStringList{kUpdated});
    // The next start finds them there.
    prompts_.clear();
    // With every index already in place the second run shows no prompt.
    UpgradeDatabase(*cn_);
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

// A view named attreg blocks the lesson table. The SQLite error must be shown, and the steps after
// it must still run and stamp the database.
TEST_F(DatabaseUpgradeTest, FailingStatementIsReportedAndTheRestGoesOn) {
    // Something named attreg that is not the lesson table: the probe fails and so does the create.
    cn_->execScript(QStringLiteral("CREATE VIEW attreg AS SELECT 1 AS other;"));
    UpgradeDatabase(*cn_);
    const QStringList texts = prompts_.messageTexts();
    // Exactly two texts in order: the error from the failed create, then the success note.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.at(0).contains(QStringLiteral("already exists"))) << texts.at(0).toStdString();
    // The error is shown plainly, with no icon and only an OK button, unlike the success note.
    EXPECT_EQ(prompts_.shown().at(0).icon, ui::Icon::None);
    EXPECT_EQ(prompts_.shown().at(0).buttons, ui::Buttons::Ok);
    EXPECT_EQ(texts.at(1), kUpdated);
    // Tables created after the failed statement still exist, so one failure does not stop the
    // later steps.
    EXPECT_TRUE(cn_->tableExists(QStringLiteral("attdet")));
    EXPECT_TRUE(cn_->tableExists(QStringLiteral("feecollection")));
    EXPECT_EQ(stamp(), QStringLiteral("69.6"));
}

// Every message must be shown outside a transaction, so another connection can read the new tables
// and write while it is up.
TEST_F(DatabaseUpgradeTest, MessagesWaitUntilTheWorkIsCommitted) {
    cn_->execScript(QStringLiteral("CREATE VIEW attreg AS SELECT 1 AS other;"));
    // While a message is up, another program can write to the database and sees the new tables.
    int shown = 0;
    // Runs at each shown message, while the upgrade is still inside UpgradeDatabase.
    prompts_.setOnMessage([this, &shown](const testing_support::Shown&) {
        ++shown;
        // sqlite3_get_autocommit returns nonzero only when no transaction is open on the
        // connection.
        EXPECT_TRUE(sqlite3_get_autocommit(cn_->handle())) << "a transaction is still open";
        // A second connection to the same file. Its insert would fail on the lock if the first
        // connection still held a write transaction.
        auto other = db::Database::open(cn_->path(), testing_support::kTemplateKey);
        EXPECT_TRUE(other->tableExists(QStringLiteral("feecollection")));
        EXPECT_NO_THROW(other->exec(QStringLiteral("INSERT INTO misc (keyitem, descr) VALUES ('other', 'x')")));
    });
    UpgradeDatabase(*cn_);
    // One call for the error from the attreg view and one for the success note.
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(prompts_.messageTexts().at(1), kUpdated);
    // The error message carries the same title as the success note.
    EXPECT_EQ(prompts_.shown().at(0).title, QStringLiteral("Tarneva PU"));
}

// The indexes are on plain columns: the sqlcipher tool, which knows none of this program's
// functions, writes a college that has them.
TEST_F(DatabaseUpgradeTest, TheSqlcipherToolWritesACollegeWithItsIndexes) {
    // The connection is dropped after the upgrade so the separate tool opens the file alone.
    UpgradeDatabase(*cn_);
    const QString path = cn_->path();
    cn_.reset();
    QProcess tool;
    // Needs the sqlcipher command-line tool on the search path; it reads its SQL from standard
    // input.
    tool.start(QStringLiteral("sqlcipher"), {path});
    ASSERT_TRUE(tool.waitForStarted());
    tool.write("PRAGMA key='" + testing_support::kTemplateKey + "';\n"
               "INSERT INTO Students (sid, AdmitNo, AdmitDate, ext, Name, slno) VALUES (1, '0001/2025-26', '2025-06-01', 0, 'A', 1);\n"
               "INSERT INTO KeyList (AcYear, StudentID, cClass, RollNo) VALUES ('2025-26', 1, '1-A', 1);\n"
               "INSERT INTO regTC (TCNo, StudentID) VALUES ('001/2025-26', 1);\n"
               "UPDATE Students SET AdmitNo = '0002/2025-26', AdmitDate = '2025-06-02', slno = 2;\n"
               "SELECT count(*) FROM Students INDEXED BY students_admitno WHERE AdmitNo = '0002/2025-26';\n"
               "PRAGMA integrity_check;\n");
    // Closing standard input ends the tool's input, so it runs the script and exits.
    tool.closeWriteChannel();
    // Waits up to 30 seconds for the tool to exit.
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // The only output lines are the count of the updated student and the "ok" of integrity_check;
    // an error would add lines or change the exit code.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("1"), QStringLiteral("ok")}));
}

// Empty, dotted and non-numeric stamps all count as older. A stamp equal to the threshold, such as
// "67" against 67.0, is not older. Surrounding spaces do not stop " 66.3 " comparing as below
// 66.4.
TEST(VersionStamp, OlderThanThreshold) {
    struct Case {
        const char* stored;
        double threshold;
        bool older;
    } cases[] = {
        {"66.1", 66.2, true}, {"66.2", 66.2, false}, {"69.6", 67.0, false}, {"", 66.2, true},
        {"6.9.6", 66.2, true}, {"abc", 66.2, true}, {" 66.3 ", 66.4, true}, {"67", 67.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOlderVersion(QString::fromLatin1(c.stored), c.threshold), c.older) << c.stored;
}

}  // namespace
