// Roll numbers of a year by class and course, start numbers, register numbers and the rewrite of
// admission numbers.
#include "ClassListFixture.h"

#include "classlists/RegisterNumbers.h"
#include "classlists/RollNumbers.h"

using namespace classlists;
using classlists_test::ClassListTest;
using classlists_test::kArts;
using classlists_test::kCommerce;
using classlists_test::kScience;
using classlists_test::NewStudent;

// Three Science students and one Arts student go to 1-A, one Commerce student to 2, and one
// student to 1-B of 2015-16; only the Arts row of 1-A has a start number (101) before the call.
TEST_F(ClassListTest, DistributionListsEachClassAndCourseAndMakesItsRowOnce) {
    for (const char* n : {"A", "B", "C"}) place(admit(QString::fromLatin1(n)), QStringLiteral("1-A"), 0);
    place(admit(QStringLiteral("Artist"), 1, kArts), QStringLiteral("1-A"), 0);
    place(admit(QStringLiteral("Trader"), 1, kCommerce), QStringLiteral("2"), 0);
    place(admit(QStringLiteral("Last year")), QStringLiteral("1-B"), 0, QStringLiteral("2015-16"));
    // Core 1 is the course the Arts row reports, so this stored 101 must come back as that row's
    // start number and must not be overwritten or doubled.
    db().exec(QStringLiteral("INSERT INTO RNAllot (AccYear, Core, cClass, StartNo) VALUES ('2016-17', 1, '1-A', 101)"));

    const QVector<DistributionRow> rows = RollNumberDistribution(db(), QStringLiteral("2016-17"));
    // Expected rows in the order returned: Arts, then Science twice because its combinations have
    // intakes of 40 and 80, then Commerce; the 2015-16 placement in 1-B yields no row.
    struct Expected {
        const char* course;
        const char* cls;
        int intake;
        int admitted;
        QVariant start;
    } expected[] = {
        {"Arts", "1-A", 60, 1, 101},
        {"Science", "1-A", 40, 3, QVariant()},  // one row per intake of the course's combinations
        {"Science", "1-A", 80, 3, QVariant()},
        {"Commerce", "2", 70, 1, QVariant()},
    };
    ASSERT_EQ(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].course, QLatin1String(expected[i].course));
        EXPECT_EQ(rows[i].classCode, QLatin1String(expected[i].cls));
        EXPECT_EQ(rows[i].intake.toInt(), expected[i].intake);
        EXPECT_EQ(rows[i].admitted, expected[i].admitted);
        // Nullness is compared first, because toInt on a null QVariant gives 0 and would hide a
        // start number that should be missing.
        EXPECT_EQ(rows[i].startNo.isNull(), expected[i].start.isNull());
        if (!expected[i].start.isNull()) {
            EXPECT_EQ(rows[i].startNo.toInt(), expected[i].start.toInt());
        }
    }
    // Only the Science row's core is checked; kScience is also the value stored in RNAllot for
    // that course.
    EXPECT_EQ(rows[1].core, kScience);
    const QString rowsOfYear = QStringLiteral("SELECT count(*) FROM RNAllot WHERE AccYear='2016-17'");
    // Three rows for the year: the stored Arts row plus one new row each for Science 1-A and
    // Commerce 2, since both Science intakes share one RNAllot row; the two new rows carry no
    // start number.
    EXPECT_EQ(count(rowsOfYear), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot WHERE StartNo IS NULL")), 2);
    // A second call for the same year must find the existing rows and add none.
    RollNumberDistribution(db(), QStringLiteral("2016-17"));
    EXPECT_EQ(count(rowsOfYear), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot")), 3);  // nothing for another year
}

// Four start rows: Science and Arts in 1-A of 2016-17, Science in 1-B, and Science in 1-A of the
// earlier year; only the first may ever receive a value.
TEST_F(ClassListTest, StartNumberIsTheLeadingNumberOfItsOwnRow) {
    db().execScript(QStringLiteral(
        "INSERT INTO RNAllot (AccYear, Core, cClass) VALUES ('2016-17', 3, '1-A'), ('2016-17', 1, '1-A'),"
        " ('2016-17', 3, '1-B'), ('2015-16', 3, '1-A');"));
    // Typed text is reduced to its leading whole number: "30abc" stores 30, "-4" keeps its sign,
    // and "" or "x" with no leading digits store 0.
    struct Case {
        const char* typed;
        int stored;
    } cases[] = {{"25", 25}, {"30abc", 30}, {"", 0}, {"x", 0}, {"-4", -4}};
    for (const Case& c : cases) {
        // The returned number must equal what was written to the row.
        EXPECT_EQ(SetStartNumber(db(), QStringLiteral("2016-17"), kScience, QStringLiteral("1-A"),
                                 QString::fromLatin1(c.typed)),
                  c.stored);
        // The count helper returns the first column as a number, so here it reads the row's
        // StartNo.
        EXPECT_EQ(count(QStringLiteral("SELECT StartNo FROM RNAllot WHERE AccYear='2016-17' AND Core=3 AND cClass='1-A'")),
                  c.stored)
            << c.typed;
    }
    // After five writes only one row has a start number: the same class in another year, another
    // course or another class is never touched.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM RNAllot WHERE StartNo IS NOT NULL")), 1);
}

TEST_F(ClassListTest, AllotmentNumbersEachClassAndCourseByNameFromItsStart) {
    // byName is the expected roll in plain order, girlsFirst the roll when girls come first; sex 0
    // counts as a girl here. Science 1-A starts at 101 and sorts by name, then father, then
    // mother: Anu 101, Kiran Anand Asha 102, Kiran Anand Zeenat 103, Kiran Bhat 104, Zoya 105;
    // girls first gives Anu, Asha, Zoya 101 to 103, then Zeenat 104 and Bhat 105.
    struct Member {
        const char* name;
        const char* father;
        const char* mother;
        int sex;
        int core;
        const char* cls;
        int byName;
        int girlsFirst;
    } members[] = {
        {"Kiran", "Bhat", "", 1, kScience, "1-A", 104, 105},
        {"Anu", "Rao", "", 0, kScience, "1-A", 101, 101},
        {"Kiran", "Anand", "Zeenat", 1, kScience, "1-A", 103, 104},
        {"Kiran", "Anand", "Asha", 0, kScience, "1-A", 102, 102},  // the mother's name decides
        {"Zoya", "M", "", 0, kScience, "1-A", 105, 103},
        {"Deepa", "M", "", 0, kArts, "1-A", 2, 1},     // empty start number
        {"Chetan", "M", "", 1, kArts, "1-A", 1, 2},
        {"Bala", "M", "", 1, kCommerce, "1-A", 1, 1},  // start number below 1
        {"Zubin", "M", "", 1, kScience, "2", 2, 2},    // no start row this year
        {"Ravi", "M", "", 1, kScience, "2", 1, 1},
    };
    QVector<qint32> sids;
    for (const Member& m : members) {
        NewStudent s;
        s.name = QString::fromLatin1(m.name);
        s.father = QString::fromLatin1(m.father);
        s.mother = QString::fromLatin1(m.mother);
        s.sex = m.sex;
        s.core = m.core;
        sids << admit(s);
        // Every student is first placed with roll 77, so any number the allotment fails to rewrite
        // would show up as 77.
        place(sids.last(), QString::fromLatin1(m.cls), 77);
    }
    // A student of 1-A in the earlier year must keep 77, because only the given year is
    // renumbered.
    const qint32 lastYear = admit(QStringLiteral("Old"));
    place(lastYear, QStringLiteral("1-A"), 77, QStringLiteral("2015-16"));
    // A student without a course is numbered with the others of the class who have none.
    const qint32 noCourse = admit(QStringLiteral("Nobody"));
    db().exec(QStringLiteral("UPDATE Students SET Core=NULL WHERE ID=?"), {noCourse});
    place(noCourse, QStringLiteral("2"), 77);
    // Science 1-A starts at 101; Arts has a NULL start and Commerce -3, and both count from 1;
    // class 2 has only a start row for 2015-16 (500), so Ravi gets 1 and Zubin 2.
    db().execScript(QStringLiteral(
        "INSERT INTO RNAllot (AccYear, Core, cClass, StartNo) VALUES ('2016-17', 3, '1-A', 101),"
        " ('2016-17', 1, '1-A', NULL), ('2016-17', 2, '1-A', -3), ('2015-16', 3, '2', 500);"));

    // Both runs go over the same lines, so the girls-first run must overwrite every number the
    // plain run gave.
    for (bool girlsFirst : {false, true}) {
        SCOPED_TRACE(girlsFirst);
        AllotRollNumbers(db(), QStringLiteral("2016-17"), girlsFirst);
        for (int i = 0; i < sids.size(); ++i)
            EXPECT_EQ(rollOf(sids[i]).toInt(), girlsFirst ? members[i].girlsFirst : members[i].byName) << members[i].name;
        EXPECT_EQ(rollOf(lastYear, QStringLiteral("2015-16")).toInt(), 77);
        EXPECT_EQ(rollOf(noCourse).toInt(), 1);
    }
}

// The trigger aborts any update that writes roll 2, so A is renumbered to 1 before B's update
// fails; both keeping 9 and 8 shows the whole allotment is undone, not just the failing row.
TEST_F(ClassListTest, AFailedAllotmentChangesNoRollNumber) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    place(a, QStringLiteral("1"), 9);
    place(b, QStringLiteral("1"), 8);
    db().execScript(QStringLiteral("CREATE TRIGGER refuse_roll BEFORE UPDATE OF RollNo ON KeyList WHEN NEW.RollNo=2 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    // The database failure reaches the caller as db::Error instead of being swallowed.
    EXPECT_THROW(AllotRollNumbers(db(), QStringLiteral("2016-17"), false), db::Error);
    EXPECT_EQ(rollOf(a).toInt(), 9);
    EXPECT_EQ(rollOf(b).toInt(), 8);
}

TEST_F(ClassListTest, RegisterNumbersFromCodeYearAndRollNumber) {
    // A register number is the code, the first four characters of the year and the roll padded to
    // at least four digits: 7 gives 0007, 0 gives 0000, and 12345 is kept whole rather than cut.
    EXPECT_EQ(RegisterNumber(QStringLiteral("C"), QStringLiteral("2016-17"), 7), QStringLiteral("C20160007"));
    EXPECT_EQ(RegisterNumber(QStringLiteral("C"), QStringLiteral("2016-17"), 0), QStringLiteral("C20160000"));
    EXPECT_EQ(RegisterNumber(QStringLiteral("C"), QStringLiteral("2016-17"), 12345), QStringLiteral("C201612345"));

    struct Row {
        int roll;
        int ext;
        const char* expected;
    } rows[] = {{1, 0, "PU7720160001"}, {2, 1, "PU7720160002"}, {15, 0, "PU7720160015"}, {1234, 1, "PU7720161234"}};
    QVector<qint32> sids;
    for (const Row& r : rows) {
        NewStudent s;
        s.name = QStringLiteral("S%1").arg(r.roll);
        s.ext = r.ext;
        sids << admit(s);
        place(sids.last(), QStringLiteral("1"), r.roll);
    }
    // The outside student is in the key list only for 2015-16; every student first gets KEEP and
    // the first one OLD, so existing numbers are shown to be overwritten for the year and kept
    // outside it.
    const qint32 outside = admit(QStringLiteral("Outside"));
    place(outside, QStringLiteral("1"), 3, QStringLiteral("2015-16"));
    db().exec(QStringLiteral("UPDATE Students SET RegNo='KEEP'"));
    db().exec(QStringLiteral("UPDATE Students SET RegNo='OLD' WHERE ID=?"), {sids[0]});

    // The return value is the count of students numbered: the four in the year's key list.
    EXPECT_EQ(AllotRegisterNumbers(db(), QStringLiteral("PU77"), QStringLiteral("2016-17")), 4);
    // A repeated call numbers the same four students again and gives them the same numbers.
    EXPECT_EQ(AllotRegisterNumbers(db(), QStringLiteral("PU77"), QStringLiteral("2016-17")), 4);  // the same again
    auto regNo = [this](qint32 sid) {
        return db().scalar(QStringLiteral("SELECT RegNo FROM Students WHERE ID=?"), {sid}).toString();
    };
    for (int i = 0; i < 4; ++i) EXPECT_EQ(regNo(sids[i]), QLatin1String(rows[i].expected));
    EXPECT_EQ(regNo(outside), QStringLiteral("KEEP"));
}

// An admission number becomes its leading number padded to four digits, a slash and the year:
// "12/2012-13" gives 0012/2016-17, "A7" and NULL have no leading digits and give 0000, and 123456
// is kept whole.
TEST_F(ClassListTest, AdmissionNumbersRewrittenIntoTheYear) {
    struct Case {
        QVariant stored;
        const char* expected;
    } cases[] = {{QStringLiteral("12/2012-13"), "0012/2016-17"}, {QStringLiteral("A7"), "0000/2016-17"},
                 {QVariant(), "0000/2016-17"}, {QStringLiteral("123456"), "123456/2016-17"}};
    for (const Case& c : cases)
        db().exec(QStringLiteral("INSERT INTO Students (AdmitNo, ext) VALUES (?, 1)"), {c.stored});
    EXPECT_EQ(ResetAdmissionNumbers(db(), QStringLiteral("2016-17")), 4);
    // Rows are read back by ID, which is the order the cases were inserted.
    db::Statement s = db().prepare(QStringLiteral("SELECT AdmitNo FROM Students ORDER BY ID"));
    for (const Case& c : cases) {
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.text(0), QLatin1String(c.expected));
    }
}
