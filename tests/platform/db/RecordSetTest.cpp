/*
 * Checks how RecordSet reads a query's rows and how FieldText turns each stored value into text.
 * The fixture builds a fresh encrypted-or-keyed database in a temporary folder for each test,
 * holding three rows that cover blanks, the empty text, NULL, a negative number, a real, a date
 * with and without a time, and a boolean. One test walks the rows with FieldText, and the other
 * covers moving the cursor, bound parameters, reopening and closing.
 */
#include "platform/db/RecordSet.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class RecordSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Each test gets its own file inside the temporary folder, so no rows carry over between
        // tests.
        db_ = db::Database::open(dir_.filePath(QStringLiteral("pua")), "k", true);
        // Only the first row sets yn, so the other two take the default 0, and the test expects
        // "False" for them.
        db_->execScript(QStringLiteral(
            "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, txt TEXT COLLATE NOCASE, n INTEGER, "
            "r DOUBLE, d DATE, yn BOOLEAN DEFAULT 0);"
            "INSERT INTO t (txt, n, r, d, yn) VALUES ('  ', 0, 12.5, '2012-06-01', 1);"
            "INSERT INTO t (txt, n, r, d) VALUES ('', NULL, 0.1, NULL);"
            "INSERT INTO t (txt, n, r, d) VALUES (NULL, -7, 3, '2012-06-01 10:30:00');"));
    }
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
};

TEST_F(RecordSetTest, FieldTextForms) {
    db::RecordSet rs;
    rs.open(*db_, QStringLiteral("SELECT txt, n, r, d, yn FROM t ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 3);
    // A value of blanks comes back unchanged; a numeric 0 gives "0".
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("txt"), QStringLiteral("x")), QStringLiteral("  "));
    // The upper-case "N" finds the column n, so names are matched without regard to case.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("N"), QStringLiteral("x")), QStringLiteral("0"));
    // The index counts from 0 in the select list, so 2 is the r column, stored as 12.5.
    EXPECT_EQ(db::FieldText(rs, 2, QStringLiteral("x")), QStringLiteral("12.5"));
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("d"), QStringLiteral("x")), QStringLiteral("2012-06-01"));
    // A stored 1 in the BOOLEAN column reads as "True", not "1".
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("yn"), QStringLiteral("x")), QStringLiteral("True"));
    rs.moveNext();
    // NULL and the empty text give the default.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("txt"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    // NULL in a numeric column falls back to the default just as the empty text does.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("n"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    // A null default still gives the stored value when there is one: 0.1 prints as written.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("r"), QString()), QStringLiteral("0.1"));
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("yn"), QString()), QStringLiteral("False"));
    rs.moveNext();
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("n"), QString()), QStringLiteral("-7"));
    // The integer 3 went into a DOUBLE column, and the expected text has no fraction.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("r"), QString()), QStringLiteral("3"));
    // A date with a time comes back whole; only the date-only value in row one came back as
    // "2012-06-01".
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("d"), QString()), QStringLiteral("2012-06-01 10:30:00"));
    // Past the last row, and for an unknown field: the empty text, whatever the default.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // After the last row FieldText yields the empty text instead of throwing, and it ignores the
    // default here.
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("txt"), QStringLiteral("dflt")), QString());
    rs.moveFirst();
    EXPECT_EQ(db::FieldText(rs, QStringLiteral("nosuch"), QStringLiteral("dflt")), QString());
    db::RecordSet closed;
    // A RecordSet that was never opened behaves like one past its end.
    EXPECT_EQ(db::FieldText(closed, 0, QStringLiteral("dflt")), QString());
}

TEST_F(RecordSetTest, NavigationAndFields) {
    db::RecordSet rs;
    // The bound 1 keeps rows with ID 2 and 3, so the cursor starts on ID 2.
    rs.open(*db_, QStringLiteral("SELECT ID, txt FROM t WHERE ID > ? ORDER BY ID"), {1});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.eof());
    // Lower-case "id" finds the ID column.
    EXPECT_EQ(rs.field(QStringLiteral("id")).toInt(), 2);
    EXPECT_EQ(rs.field(0).toInt(), 2);
    rs.moveLast();
    EXPECT_EQ(rs.field(QStringLiteral("ID")).toInt(), 3);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Unlike FieldText, field() throws db::Error when the cursor is past the end.
    EXPECT_THROW(rs.field(0), db::Error);
    rs.moveFirst();
    // Moving back from the first row leaves the cursor before it, where bof() holds.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_THROW(rs.field(QStringLiteral("nosuch")), db::Error);

    // Reopening the same object replaces the old result; a query with no rows still reports all
    // six columns and their names.
    rs.open(*db_, QStringLiteral("SELECT * FROM t WHERE ID=0"));
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(rs.fieldCount(), 6);
    EXPECT_EQ(rs.fieldName(5), QStringLiteral("yn"));
    rs.close();
    // After close() the object reports itself as not open.
    EXPECT_FALSE(rs.isOpen());
}

}  // namespace
