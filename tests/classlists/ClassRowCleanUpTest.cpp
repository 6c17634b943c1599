// The clean-up of class rows of students deleted from the admission register.
#include "ClassListFixture.h"

#include "classlists/ClassRowCleanUp.h"

using namespace classlists;
using classlists_test::ClassListTest;

namespace cleanup_test {

// Fixture whose helpers write marks and attendance rows straight into the tables, so the clean-up
// can be checked against every table it touches and not only the key list.
class CleanUpTest : public ClassListTest {
protected:
    // Each call inserts one ML row for a student, year and class; calling it twice for the same
    // values makes two rows, which the second test uses to show that every matching row is
    // removed.
    void addMarks(qint32 sid, const char* year, const char* cls) {
        db().exec(QStringLiteral("INSERT INTO ML (StudentID, AccYear, Class) VALUES (?, ?, ?)"),
                  {sid, QString::fromLatin1(year), QString::fromLatin1(cls)});
    }
    // Attend rows carry only the student id, with no year or class, so the checks below expect an
    // orphan's attendance to go whole.
    void addAttendance(qint32 sid) { db().exec(QStringLiteral("INSERT INTO Attend (STD) VALUES (?)"), {sid}); }
    // Sums the student's rows over KeyList, ML and Attend; the one named parameter :s is bound
    // once and used by all three subqueries.
    int rowsOf(qint32 sid) {
        return count(QStringLiteral("SELECT (SELECT count(*) FROM KeyList WHERE StudentID=:s) + "
                                    "(SELECT count(*) FROM ML WHERE StudentID=:s) + (SELECT count(*) FROM Attend WHERE STD=:s)"),
                     {sid});
    }
};

}  // namespace cleanup_test

using cleanup_test::CleanUpTest;

// Only the year passed in is scanned: student 9000 was never admitted but has a key-list row only
// in 2015-16, so a 2016-17 run counts nothing and leaves its key-list and attendance rows.
TEST_F(CleanUpTest, AYearWithoutOrphansClearsNothing) {
    const qint32 a = admit(QStringLiteral("A"));
    place(a, QStringLiteral("1-A"), 1);
    place(9000, QStringLiteral("1-A"), 2, QStringLiteral("2015-16"));  // an orphan of another year only
    addAttendance(9000);
    EXPECT_EQ(PurgeOrphanClassRows(db(), QStringLiteral("2016-17")), 0);
    EXPECT_EQ(rowsOf(a), 1);
    EXPECT_EQ(rowsOf(9000), 2);
}

TEST_F(CleanUpTest, AnOrphanLosesItsKeyListMarksAndAttendanceRowsOfTheYearAndClass) {
    const qint32 kept = admit(QStringLiteral("Kept"));
    place(kept, QStringLiteral("1-A"), 1);
    addMarks(kept, "2016-17", "1-A");
    addAttendance(kept);
    // A deleted student with rows in several years, classes and tables.
    const qint32 gone = 7001;
    place(gone, QStringLiteral("2-B"), 4);
    place(gone, QStringLiteral("1-B"), 4, QStringLiteral("2015-16"));
    addMarks(gone, "2016-17", "2-B");
    addMarks(gone, "2016-17", "2-B");
    addMarks(gone, "2016-17", "2-A");  // another class of the year stays
    addMarks(gone, "2015-16", "1-B");  // another year stays
    addAttendance(gone);
    addAttendance(gone);
    // Two rows of the year: counted twice.
    const qint32 twice = 7002;
    place(twice, QStringLiteral("1"), 1);
    place(twice, QStringLiteral("2"), 1);
    // An empty class code: counted, nothing deleted for it.
    const qint32 noClass = 7003;
    place(noClass, QString(), 1);
    addAttendance(noClass);

    // Expected 4 = one 2016-17 row of gone (2-B) + two of twice (classes 1 and 2) + one of
    // noClass; kept is in the register and its row is not counted.
    EXPECT_EQ(PurgeOrphanClassRows(db(), QStringLiteral("2016-17")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=?"), {gone}), 0);
    // The two rows left are the 2-A mark of 2016-17 and the 2015-16 mark; both 2-B marks of the
    // year are gone.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE StudentID=?"), {gone}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE StudentID=? AND Class='2-B'"), {gone}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Attend WHERE STD=?"), {gone}), 0);
    EXPECT_EQ(rowsOf(twice), 0);
    // noClass keeps its key-list row and its attendance row, because an empty class code deletes
    // nothing.
    EXPECT_EQ(rowsOf(noClass), 2);
    EXPECT_EQ(rowsOf(kept), 3);
    EXPECT_EQ(PurgeMessage(4), QStringLiteral("Totally 4 mismatching entries are cleared"));
    // A second run counts 1 because the empty-class row was left by the first run and is still an
    // orphan.
    EXPECT_EQ(PurgeOrphanClassRows(db(), QStringLiteral("2016-17")), 1);  // the empty class code is found again
}

TEST_F(CleanUpTest, DeleteStudentClassRowsWithAnEmptyClassDoesNothing) {
    place(7001, QStringLiteral("1"), 1);
    addAttendance(7001);
    // An empty class makes the call a no-op, so the key-list and attendance rows both stay; the
    // same call with class "1" then removes both.
    DeleteStudentClassRows(db(), 7001, QString(), QStringLiteral("2016-17"));
    EXPECT_EQ(rowsOf(7001), 2);
    DeleteStudentClassRows(db(), 7001, QStringLiteral("1"), QStringLiteral("2016-17"));
    EXPECT_EQ(rowsOf(7001), 0);
}

TEST_F(CleanUpTest, AFailureLeavesEveryRow) {
    for (qint32 sid : {7001, 7002}) {
        place(sid, QStringLiteral("1"), 1);
        addMarks(sid, "2016-17", "1");
        addAttendance(sid);
    }
    // The trigger refuses only the deletion of 7002's attendance; since 7001's rows must also
    // survive, the purge has to undo every deletion it made before the failure.
    db().execScript(QStringLiteral(
        "CREATE TRIGGER refuse_attend BEFORE DELETE ON Attend WHEN OLD.STD=7002 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_THROW(PurgeOrphanClassRows(db(), QStringLiteral("2016-17")), db::Error);
    EXPECT_EQ(rowsOf(7001), 3);
    EXPECT_EQ(rowsOf(7002), 3);
}
