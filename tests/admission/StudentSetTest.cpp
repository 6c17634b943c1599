// The browsed set: moves at both ends, delete, add, reopen; the Details opener; the codings of
// the record display and the rights test.

#include "AdmissionFixture.h"

#include "admission/StudentCodes.h"
#include "admission/StudentOpeners.h"

namespace {

using admission::StudentEntry;
using admission::StudentSet;
using admission_test::AdmissionFixture;

// Builds a set of n entries with ids 10, 20, … n*10 and names S1…Sn, so position p always carries
// id p*10, which the expectations below rely on. The final moveFirst makes a filled set start at
// position 1. With n = 0 nothing is added and the set stays on position 0.
StudentSet setOf(int n) {
    StudentSet set;
    for (int i = 1; i <= n; ++i) set.add({i * 10, QStringLiteral("S%1").arg(i), std::nullopt});
    set.moveFirst();
    return set;
}

// Each case starts a set of `count` rows at `start`, applies one move, and checks the position it
// lands on. Example: {3, 3, "next", 3} means Next on the last of three rows stays on row 3, id 30.
// The three count-0 cases require every move on an empty set to leave position 0 and id 0.
TEST(StudentSetTest, MovesStopAtBothEnds) {
    const struct {
        int count, start;
        const char* move;
        int expected;
    } cases[] = {
        {3, 1, "prev", 1}, {3, 1, "next", 2}, {3, 3, "next", 3}, {3, 3, "prev", 2},
        {3, 2, "first", 1}, {3, 2, "last", 3}, {1, 1, "next", 1}, {1, 1, "prev", 1},
        {0, 0, "next", 0}, {0, 0, "last", 0}, {0, 0, "first", 0},
    };
    for (const auto& c : cases) {
        StudentSet set = setOf(c.count);
        // The empty set skips moveTo, since position 0 is refused, as the checks after the loop
        // show.
        if (c.count) set.moveTo(c.start);
        // Any move text other than prev, next or first falls through to moveLast.
        const QString move = QString::fromLatin1(c.move);
        if (move == u"prev") set.movePrevious();
        else if (move == u"next") set.moveNext();
        else if (move == u"first") set.moveFirst();
        else set.moveLast();
        EXPECT_EQ(set.position(), c.expected) << c.count << " " << c.start << " " << c.move;
        // An expected position of 0 means no current row, which reads as id 0. Otherwise the id
        // follows from setOf, e.g. position 2 gives 20.
        EXPECT_EQ(set.currentId(), c.expected ? c.expected * 10 : 0);
    }
    // moveTo is 1-based and refuses 0 and count+1 by returning false. A refused move leaves the
    // set where setOf put it, at 1.
    StudentSet set = setOf(3);
    EXPECT_FALSE(set.moveTo(0));
    EXPECT_FALSE(set.moveTo(4));
    EXPECT_EQ(set.position(), 1);
}

// After removeCurrent the set stands on the previous row, or on the new first row when the first
// one went. It drops to position 0 and id 0 when nothing is left. Example: {3, 2, 1, 10} removes
// S2 (id 20) and lands on S1, id 10.
TEST(StudentSetTest, DeleteMovesBackAndAddGoesLast) {
    const struct {
        int count, at, position, currentId;
    } cases[] = {
        {3, 1, 1, 20},  // the first: the new first row
        {3, 2, 1, 10},  // a middle one: the previous row
        {3, 3, 2, 20},  // the last: the previous row
        {1, 1, 0, 0},   // the only one: none left
    };
    for (const auto& c : cases) {
        StudentSet set = setOf(c.count);
        set.moveTo(c.at);
        set.removeCurrent();
        EXPECT_EQ(set.count(), c.count - 1);
        EXPECT_EQ(set.position(), c.position) << c.count << " " << c.at;
        EXPECT_EQ(set.currentId(), c.currentId);
    }
    // add appends at the end and makes the new entry current, so two entries plus one give
    // position 3 and id 99.
    StudentSet set = setOf(2);
    set.add({99, QStringLiteral("New"), QStringLiteral("x")});
    EXPECT_EQ(set.position(), 3);
    EXPECT_EQ(set.currentId(), 99);
}

// Groups the tests that need the fixture's database and its register opener.
class StudentSetDbTest : public AdmissionFixture {};

// Anu comes first although Bala was added first, so take follows the order of the opener's rows.
// An entry whose row has no third value gets a hesaru of nullopt.
TEST_F(StudentSetDbTest, TakesTheOpenersRowsAndReadsWritesDeletesTheCurrentOne) {
    const qint32 bala = addNamed(QStringLiteral("Bala"), QString(), QStringLiteral("ba"));
    const qint32 anu = addNamed(QStringLiteral("Anu"));
    openRegister();
    // Moving the recordset to its last row first shows that take starts the set at position 1
    // whatever the recordset's own position.
    app_.gRsStudent.moveLast();  // the recordset's own position does not matter
    StudentSet set;
    set.take(app_.gRsStudent);
    ASSERT_EQ(set.count(), 2);
    EXPECT_EQ(set.position(), 1);
    EXPECT_EQ(set.currentId(), anu);
    EXPECT_EQ(set.entries()[0].hesaru, std::nullopt);
    EXPECT_EQ(set.entries()[1].hesaru, QStringLiteral("ba"));

    set.moveNext();
    // writeCurrent stores field/value pairs on the current row, which is Bala after moveNext, and
    // readCurrent reads that row back.
    set.writeCurrent(db(), {{QStringLiteral("Town"), QStringLiteral("Hassan")}});
    EXPECT_EQ(db::FieldText(set.readCurrent(db()), QStringLiteral("Town"), QString()), QStringLiteral("Hassan"));
    // A field name that is not a plain column name is refused with db::Error rather than being
    // written.
    EXPECT_THROW(set.writeCurrent(db(), {{QStringLiteral("Town=1;--"), 1}}), db::Error);
    // deleteCurrent removes the row from Students and, like removeCurrent, moves the set back to
    // the previous entry, Anu.
    set.deleteCurrent(db());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Students WHERE ID=?"), {bala}).toInt(), 0);
    EXPECT_EQ(set.currentId(), anu);

    // Reopened on another query, the set starts again at its first row.
    addNamed(QStringLiteral("Chetan"));
    // Bala is gone and Chetan is new, so the reopened register holds two rows again. take replaces
    // the old entries and restarts at position 1.
    openRegister();
    set.take(app_.gRsStudent);
    EXPECT_EQ(set.count(), 2);
    EXPECT_EQ(set.position(), 1);
}

// Only ids with a row are loaded, so 12345 is dropped and two rows remain. The first row is Alpha:
// rows come ordered by Name, not in the order of the id list. gExt is not touched. An empty id
// list gives an empty recordset.
TEST_F(StudentSetDbTest, DetailsOpenTheChosenIdsByName) {
    const qint32 zeta = addNamed(QStringLiteral("Zeta"));
    addNamed(QStringLiteral("Beta"));
    const qint32 alpha = addNamed(QStringLiteral("Alpha"));
    app_.gExt = 1;
    admission::OpenStudentsById(app_, {zeta, alpha, 12345});
    ASSERT_EQ(app_.gRsStudent.recordCount(), 2);
    EXPECT_EQ(db::FieldText(app_.gRsStudent, QStringLiteral("Name"), QString()), QStringLiteral("Alpha"));
    EXPECT_EQ(app_.gExt, 1);  // left as it was
    admission::OpenStudentsById(app_, {});
    EXPECT_EQ(app_.gRsStudent.recordCount(), 0);
}

// IsMale is true only for "1". HandicapEntry turns empty or "0" into "No" and keeps other text.
// StoredDate reads ISO dates, with or without a time part, and dd-MMM-yyyy dates, and gives
// nullopt for empty or unreadable text. ListPosition subtracts its second argument from the stored
// number ("3", 1 gives 2; "0", 1 gives -1), and "1.6" with the default gives 2.
TEST(StudentCodesTest, CodingsOfTheFieldTable) {
    using namespace admission;
    EXPECT_TRUE(IsMale(QStringLiteral("1")));
    for (const char* t : {"", "0", "2", "x"}) EXPECT_FALSE(IsMale(QString::fromLatin1(t))) << t;
    EXPECT_EQ(HandicapEntry(QString()), QStringLiteral("No"));
    EXPECT_EQ(HandicapEntry(QStringLiteral("0")), QStringLiteral("No"));
    EXPECT_EQ(HandicapEntry(QStringLiteral("Blind")), QStringLiteral("Blind"));
    EXPECT_EQ(StoredDate(QStringLiteral("2012-06-01")), QDate(2012, 6, 1));
    EXPECT_EQ(StoredDate(QStringLiteral("2012-06-01 10:00:00")), QDate(2012, 6, 1));
    EXPECT_EQ(StoredDate(QStringLiteral("15-Aug-2012")), QDate(2012, 8, 15));
    EXPECT_EQ(StoredDate(QString()), std::nullopt);
    EXPECT_EQ(StoredDate(QStringLiteral("soon")), std::nullopt);
    EXPECT_EQ(ListPosition(QStringLiteral("3"), 1), 2);
    EXPECT_EQ(ListPosition(QStringLiteral("0"), 1), -1);
    EXPECT_EQ(ListPosition(QStringLiteral("1.6")), 2);
    EXPECT_EQ(ListPosition(QString()), std::nullopt);
    // ClassStudiedShown keeps the text before the comma only when a comma is present and that text
    // is not empty. IsManagementSeat is case-sensitive. TransferCaption offers External only for
    // "0". LanguageIds splits four digits into two-digit ids and reads "103" as "0103".
    // FeeCodeEntry maps "-1" to position 1 with the repair flag, and maps "2" to 2 without it.
    EXPECT_EQ(ClassStudiedShown(QStringLiteral("10,SSLC")), QStringLiteral("10"));
    EXPECT_EQ(ClassStudiedShown(QStringLiteral("10")), QString());
    EXPECT_EQ(ClassStudiedShown(QStringLiteral(",SSLC")), QString());
    EXPECT_TRUE(IsManagementSeat(QStringLiteral("M")));
    EXPECT_FALSE(IsManagementSeat(QStringLiteral("m")));
    EXPECT_EQ(TransferCaption(QStringLiteral("0")), QStringLiteral("Transfer to External Admission Register"));
    EXPECT_EQ(TransferCaption(QStringLiteral("1")), QStringLiteral("Transfer to Regular Admission Register"));
    EXPECT_EQ(TransferCaption(QString()), QStringLiteral("Transfer to Regular Admission Register"));
    EXPECT_EQ(LanguageIds(QStringLiteral("0103")), std::make_pair(1, 3));
    EXPECT_EQ(LanguageIds(QStringLiteral("103")), std::make_pair(1, 3));
    EXPECT_EQ(LanguageIds(QString()), std::nullopt);
    EXPECT_EQ(FeeCodeEntry(QStringLiteral("-1")).position, 1);
    EXPECT_TRUE(FeeCodeEntry(QStringLiteral("-1")).repair);
    EXPECT_FALSE(FeeCodeEntry(QStringLiteral("2")).repair);
    EXPECT_EQ(FeeCodeEntry(QStringLiteral("2")).position, 2);
    EXPECT_EQ(FeeCodeEntry(QString()).position, 0);
    EXPECT_EQ(FailureNumber(db::Error(QStringLiteral("busy"), 5)), 5);
}

// The results match a test that every bit of the second argument is set in the first: 6 holds 2
// and 4 but not 1, and 2 lacks the 4 of 6. AdmissionCaption adds ", External" for ext 1 and
// appends the year after " -", which is left bare when the year is empty.
TEST(StudentCodesTest, RightsAndCaption) {
    using admission::HasRight;
    EXPECT_TRUE(HasRight(6, 2));
    EXPECT_TRUE(HasRight(6, 4));
    EXPECT_FALSE(HasRight(6, 1));
    EXPECT_FALSE(HasRight(2, 6));
    EXPECT_EQ(admission::AdmissionCaption(1, QStringLiteral("2013")), QStringLiteral("Admission Register, External -2013"));
    EXPECT_EQ(admission::AdmissionCaption(0, QString()), QStringLiteral("Admission Register -"));
}

}  // namespace
