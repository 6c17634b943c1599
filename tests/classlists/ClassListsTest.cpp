// The data work of the class-list window: choice lists, source and target, Add, Transfer,
// marking and Delete.
#include "ClassListFixture.h"

#include "classlists/ClassCodes.h"
#include "classlists/ClassLists.h"

#include <sqlite3.h>

#include <functional>

using namespace classlists;
using classlists_test::ClassListTest;
using classlists_test::kArts;
using classlists_test::kScience;
using classlists_test::NewStudent;

namespace classlists_data_test {

// Keeps the list's order, so comparing against an expected list also checks the sort.
QStringList names(const QVector<SourceRow>& rows) {
    QStringList list;
    for (const SourceRow& r : rows) list << r.name;
    return list;
}

// Lines come out as the roll number padded to three digits, a comma, two blanks and the name, as
// in "007,  Zara".
QStringList texts(const QVector<TargetLine>& lines) {
    QStringList list;
    for (const TargetLine& l : lines) list << l.text();
    return list;
}

// Fixes the course to Science and the current year to 2016-17; an empty comb lets every
// combination through, and ext picks students by their ext value, 0 unless given.
SourceQuery registerQuery(int year, const QString& comb = QString(), bool girlsFirst = false, int ext = 0) {
    SourceQuery q;
    q.kind = SourceKind::AdmissionRegister;
    q.course = kScience;
    q.comb = comb;
    q.admissionYear = year;
    q.ext = ext;
    q.girlsFirst = girlsFirst;
    q.currentYear = QStringLiteral("2016-17");
    return q;
}

SourceQuery keyListQuery(const QString& year, const QString& cls, const QString& comb = QString(),
                         bool girlsFirst = false, bool supplementary = false) {
    // Built from registerQuery with admission year 0 so course, combination and the girls-first
    // order are set the same way for both kinds of source.
    SourceQuery q = registerQuery(0, comb, girlsFirst);
    q.kind = SourceKind::KeyList;
    q.keyListYear = year;
    q.keyListClass = cls;
    q.supplementary = supplementary;
    return q;
}

TargetQuery targetQuery(const QString& cls, const QString& comb = QString(), bool supplementary = false) {
    // Braced in the order year, class, course, combination and supplementary flag, with the course
    // fixed to Science.
    return {QStringLiteral("2016-17"), cls, kScience, comb, supplementary};
}

}  // namespace classlists_data_test

using namespace classlists_data_test;

TEST_F(ClassListTest, ChoiceLists) {
    place(admit(QStringLiteral("A")), QStringLiteral("2-B"), 1, QStringLiteral("2015-16"));
    place(admit(QStringLiteral("B")), QStringLiteral("1"), 1);
    place(admit(QStringLiteral("C")), QStringLiteral("1-A"), 1);
    place(admit(QStringLiteral("D")), QStringLiteral(""), 1, QString());  // no year: not listed
    const QVector<Course> courses = Courses(db());
    ASSERT_EQ(courses.size(), 3);  // one item per course, by number
    EXPECT_EQ(courses[0].title, QStringLiteral("Arts"));
    EXPECT_EQ(courses[2].title, QStringLiteral("Science"));
    EXPECT_EQ(courses[2].number, kScience);
    // "-" comes first for any combination, then one "code, name" item per scheme of the course;
    // course 9 has no schemes and gets "-" alone.
    EXPECT_EQ(CombinationItems(db(), kScience),
              QStringList({"-", "21222324, PCMB", "21222325, PCMC"}));
    EXPECT_EQ(CombinationItems(db(), 9), QStringList({"-"}));
    EXPECT_EQ(CombinationCode(QStringLiteral("21222325, PCMC")), QStringLiteral("21222325"));
    // The text before the comma is the code; "-" gives an empty code, which the source queries
    // treat as no filter.
    EXPECT_EQ(CombinationCode(QStringLiteral("-")), QString());
    // Newest year first.
    EXPECT_EQ(KeyListYears(db()), QStringList({"2016-17", "2015-16"}));
    // Only the classes of the year asked for: 2015-16's "2-B" is absent.
    EXPECT_EQ(KeyListClasses(db(), QStringLiteral("2016-17")), QStringList({"1", "1-A"}));
}

TEST_F(ClassListTest, AdmissionRegisterSourceByCourseCombinationRegisterAndOrder) {
    NewStudent s;
    s.name = QStringLiteral("ravi kumar");
    s.father = QStringLiteral("SURESH");
    const qint32 ravi = admit(s);
    s.name = QStringLiteral("ASHA");
    s.sex = 0;
    s.father = QString();
    admit(s);
    s.name = QStringLiteral("Bharath");
    s.sex = 1;
    s.comb = QStringLiteral("21222325");
    admit(s);
    s.name = QStringLiteral("Chaitra");
    s.sex = 0;
    admit(s);
    s.name = QStringLiteral("Ravi kumar");  // the same name: the father's name decides
    s.father = QStringLiteral("Anand");
    s.sex = 1;
    admit(s);
    s.name = QStringLiteral("Old");
    s.admitYear = 2015;
    admit(s);
    s.name = QStringLiteral("Outside");
    s.admitYear = 2016;
    s.ext = 1;
    admit(s);
    admit(QStringLiteral("Artist"), 1, kArts);

    struct Case {
        SourceQuery query;
        QStringList names;
    } cases[] = {
        {registerQuery(2016), {"Asha", "Bharath", "Chaitra", "Ravi Kumar", "Ravi Kumar"}},
        {registerQuery(2016, QString(), true), {"Asha", "Chaitra", "Bharath", "Ravi Kumar", "Ravi Kumar"}},
        {registerQuery(2016, QStringLiteral("21222325")), {"Bharath", "Chaitra", "Ravi Kumar"}},
        {registerQuery(2016, QStringLiteral("21222325"), true), {"Chaitra", "Bharath", "Ravi Kumar"}},
        {registerQuery(2015), {"Old"}},
        {registerQuery(2016, QString(), false, 1), {"Outside"}},
        {registerQuery(2014), {}},
    };
    // Register rows of Science for the year and ext asked for, sorted by name then father; names
    // come back title-cased. Old is left out by its 2015 admission, Outside by ext 1 and Artist by
    // course; girls first puts Asha and Chaitra ahead of the boys.
    for (const Case& c : cases) EXPECT_EQ(names(SourceRows(db(), c.query)), c.names);

    const QVector<SourceRow> rows = SourceRows(db(), registerQuery(2016));
    EXPECT_EQ(rows[3].father, QStringLiteral("Anand"));  // same name, by father's name
    // Anand sorts before Suresh, so the first-admitted Ravi comes last, and his slNo "005" follows
    // his fifth place in the list.
    const SourceRow& last = rows[4];
    EXPECT_EQ(last.sid, ravi);
    EXPECT_EQ(last.slNo, QStringLiteral("005"));
    EXPECT_EQ(last.admitNo, QStringLiteral("1/2016"));
    // The father's name is title-cased like the student's, "SURESH" becoming "Suresh".
    EXPECT_EQ(last.father, QStringLiteral("Suresh"));
    EXPECT_EQ(last.comb, QStringLiteral("21222324"));
    EXPECT_EQ(last.language, QStringLiteral("0102"));
    // Asha was admitted with a null father's name, which comes back empty.
    EXPECT_EQ(rows[0].father, QString());
}

TEST_F(ClassListTest, KeyListSourceByRollNumberWithSlNoAndSupplementaryFilter) {
    const qint32 a = admit(QStringLiteral("Anil"));
    const qint32 b = admit(QStringLiteral("Bina"), 0);
    const qint32 c = admit(QStringLiteral("Chetan"));
    const qint32 d = admit(QStringLiteral("Divya"), 0);
    place(a, QStringLiteral("1-A"), 12, QStringLiteral("2015-16"));
    place(b, QStringLiteral("1-A"), 3, QStringLiteral("2015-16"));
    place(c, QStringLiteral("1-A"), 0, QStringLiteral("2015-16"));
    place(d, QStringLiteral("1-B"), 1, QStringLiteral("2015-16"));
    place(a, QStringLiteral("2-A"), 1);
    place(b, QStringLiteral("2-A"), 2, QStringLiteral("2016-17"), QStringLiteral("S2016-17"));
    place(c, QStringLiteral("2-A"), 3, QStringLiteral("2016-17"), QStringLiteral("S2015-16"));  // last year's mark

    // Sorted by roll number: Chetan's 0 comes before Bina's 3 and Anil's 12; Divya, in 1-B, is not
    // read.
    const QVector<SourceRow> rows = SourceRows(db(), keyListQuery(QStringLiteral("2015-16"), QStringLiteral("1-A")));
    // Chetan's roll 0 counts as no roll, so his slNo below is his position, 001.
    EXPECT_EQ(names(rows), QStringList({"Chetan", "Bina", "Anil"}));
    // The roll number when there is one, else the row's position.
    EXPECT_EQ(rows[0].slNo, QStringLiteral("001"));
    EXPECT_EQ(rows[1].slNo, QStringLiteral("003"));
    EXPECT_EQ(rows[2].slNo, QStringLiteral("012"));
    // Girls first, then by roll within each group: Bina, then Chetan before Anil.
    EXPECT_EQ(names(SourceRows(db(), keyListQuery(QStringLiteral("2015-16"), QStringLiteral("1-A"), QString(), true))),
              QStringList({"Bina", "Chetan", "Anil"}));
    // Everyone here has the default 21222324, so this combination matches no one.
    EXPECT_EQ(names(SourceRows(db(), keyListQuery(QStringLiteral("2015-16"), QStringLiteral("1-A"),
                                                  QStringLiteral("21222325")))),
              QStringList());
    // The supplementary mode leaves out this year's candidates only.
    EXPECT_EQ(names(SourceRows(db(), keyListQuery(QStringLiteral("2016-17"), QStringLiteral("2-A"), QString(), false,
                                                  true))),
              QStringList({"Anil", "Chetan"}));
    // Outside the supplementary mode the status filters nothing; all three come back by roll.
    EXPECT_EQ(names(SourceRows(db(), keyListQuery(QStringLiteral("2016-17"), QStringLiteral("2-A")))),
              QStringList({"Anil", "Bina", "Chetan"}));
}

TEST_F(ClassListTest, TargetByClassCourseOrCombinationAndMode) {
    NewStudent s;
    s.name = QStringLiteral("zara");
    const qint32 zara = admit(s);
    s.name = QStringLiteral("Mohan");
    s.comb = QStringLiteral("21222325");
    const qint32 mohan = admit(s);
    const qint32 artist = admit(QStringLiteral("Artist"), 1, kArts);
    const qint32 other = admit(QStringLiteral("Other"));
    place(zara, QStringLiteral("1-A"), 7);
    place(mohan, QStringLiteral("1-A"), 7, QStringLiteral("2016-17"), QStringLiteral("S2016-17"));
    place(artist, QStringLiteral("1-A"), 1, QStringLiteral("2016-17"), QStringLiteral("Left on01-Dec-16"));
    place(other, QStringLiteral("1-A"), 2, QStringLiteral("2015-16"));

    // Artist is of the Arts course and Other's row is of 2015-16, so neither is listed; the tied
    // roll 7 is broken by name, and "zara" is title-cased.
    EXPECT_EQ(texts(TargetLines(db(), targetQuery(QStringLiteral("1-A")))),
              QStringList({"007,  Mohan", "007,  Zara"}));  // roll, then name; any status
    // The combination filter keeps Zara's 21222324 and drops Mohan's 21222325.
    EXPECT_EQ(texts(TargetLines(db(), targetQuery(QStringLiteral("1-A"), QStringLiteral("21222324")))),
              QStringList({"007,  Zara"}));
    // The supplementary mode lists only rows marked S2016-17.
    EXPECT_EQ(texts(TargetLines(db(), targetQuery(QStringLiteral("1-A"), QString(), true))),
              QStringList({"007,  Mohan"}));
    // The class must match exactly; "1" does not take in "1-A".
    EXPECT_TRUE(TargetLines(db(), targetQuery(QStringLiteral("1"))).isEmpty());
    // Each line carries its student id; index 1 is Zara after the sort by name.
    EXPECT_EQ(TargetLines(db(), targetQuery(QStringLiteral("1-A")))[1].sid, zara);
}

TEST_F(ClassListTest, AddGivesRunningRollNumbersAndSkipsStudentsOfTheYear) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    const qint32 c = admit(QStringLiteral("C"));
    const qint32 d = admit(QStringLiteral("D"));
    place(c, QStringLiteral("2-D"), 44);  // already in a class this year
    place(d, QStringLiteral("1-A"), 9, QStringLiteral("2015-16"));

    // Numbers follow the order of selection from 13, and a skipped student uses none: b 13, c
    // skipped for its 2016-17 row in 2-D, a 14, d 15, since d's only row is of 2015-16.
    const AddResult r = AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("2-B"), {b, c, a, d}, 13, false, false});
    EXPECT_EQ(r.added, 3);
    EXPECT_EQ(r.skipped, 1);
    EXPECT_FALSE(r.transferred.has_value());
    EXPECT_EQ(rollOf(b).toInt(), 13);
    EXPECT_EQ(rollOf(a).toInt(), 14);
    EXPECT_EQ(rollOf(d).toInt(), 15);
    EXPECT_EQ(classOf(c), QStringLiteral("2-D"));  // the skipped row stays
    EXPECT_EQ(rollOf(c).toInt(), 44);
    EXPECT_EQ(statusOf(a), QStringLiteral("Admitted"));
    EXPECT_EQ(classOf(d, QStringLiteral("2015-16")), QStringLiteral("1-A"));  // the earlier year unchanged
    // Two lines joined by CR LF: the added count, then the skipped count.
    EXPECT_EQ(AddMessage(r), QStringLiteral("Total 3 students are added to keylist\r\nTotal 1 students are skipped"));

    // Again: everybody skipped; numbers from 0 stay 0, 1, 2.
    EXPECT_EQ(AddMessage(AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("1"), {a}, 1, false, false})),
              QStringLiteral("Total 0 students are added to keylist\r\nTotal 1 students are skipped"));
    const qint32 e = admit(QStringLiteral("E"));
    const qint32 f = admit(QStringLiteral("F"));
    // Starting from 0, e gets 0 and f 1; with nothing skipped the message has no second line.
    const AddResult zero = AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("1"), {e, f}, 0, false, false});
    EXPECT_EQ(AddMessage(zero), QStringLiteral("Total 2 students are added to keylist"));
    EXPECT_EQ(rollOf(e).toInt(), 0);
    EXPECT_EQ(rollOf(f).toInt(), 1);
    // An empty selection adds and skips nothing and gives an empty message.
    EXPECT_EQ(AddMessage(AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("1"), {}, 5, false, false})),
              QString());
}

// The statements that read KeyList while f runs.
int keyListReads(db::Database& cn, const std::function<void()>& f) {
    // Counted through the context pointer handed to sqlite3_trace_v2; the lambda captures nothing
    // so it converts to the plain function pointer the C API takes.
    int reads = 0;
    sqlite3_trace_v2(
        cn.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* counter, void* stmt, void*) {
            // With SQLITE_TRACE_STMT the third argument is the statement and sqlite3_sql gives its
            // prepared text, so a reading statement on KeyList counts when it starts running,
            // however many rows it returns.
            const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
            if (sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) && sql.contains(QLatin1String("KeyList")))
                ++*static_cast<int*>(counter);
            return 0;
        },
        &reads);
    f();
    // Tracing is switched off before returning, since the callback writes to reads, a local that
    // ends with this call.
    sqlite3_trace_v2(cn.handle(), 0, nullptr, nullptr);
    return reads;
}

TEST_F(ClassListTest, AddReadsTheYearOnceAndSkipsAStudentListedTwice) {
    QVector<qint32> sids;
    for (int i = 0; i < 20; ++i) sids << admit(QStringLiteral("S%1").arg(i));
    place(sids[3], QStringLiteral("2-D"), 44);
    place(sids[3], QStringLiteral("2-A"), 45);  // a second row of the year: the first one counts
    place(sids[4], QStringLiteral("1-A"), 9, QStringLiteral("2015-16"));
    // Without the index of the students, a look-up per student would read the whole key list each time.
    db().exec(QStringLiteral("DROP INDEX IF EXISTS keylist_student"));
    // sids[0] is listed a second time at the end, 21 entries in all.
    sids << sids[0];

    AddResult r;
    // One read of KeyList in all means the year's rows are fetched once, not looked up per
    // student.
    EXPECT_EQ(keyListReads(db(), [&] {
                  r = AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("2-B"), sids, 1, false, false});
              }),
              1);
    // Of 21 entries, 2 are skipped and 19 added.
    EXPECT_EQ(r.added, 19);
    EXPECT_EQ(r.skipped, 2);  // the student of 2-D, and the first student listed again
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=? AND AcYear='2016-17'"), {sids[0]}), 1);
    // Rolls run 1, 2, 3 for sids 0 to 2, skip sids[3], and go on from 4 with sids[4], so sids[19]
    // gets 19.
    EXPECT_EQ(rollOf(sids[19]).toInt(), 19);
    // sids[4]'s only row is of 2015-16, so it was added.
    EXPECT_EQ(classOf(sids[4]), QStringLiteral("2-B"));

    // Marking in the supplementary mode changes the student's first row of the year.
    AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("2-D"), {sids[3]}, 1, true, true});
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=? AND cClass='2-D' AND Status='S2016-17'"),
                    {sids[3]}),
              1);
    // The 2-A row keeps its status, so the student has just one marked row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=? AND Status='S2016-17'"), {sids[3]}), 1);
}

TEST_F(ClassListTest, SupplementaryAddAndMarkingAndDelete) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    place(a, QStringLiteral("2-C"), 4);
    // Adding in the supplementary mode makes a candidate row.
    AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("2-C"), {b}, 5, true, false});
    EXPECT_EQ(statusOf(b), QStringLiteral("S2016-17"));
    // Marking: the row of the year gets the candidate status, class and roll number kept.
    const AddResult marked = AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("2-C"), {a}, 1, true, true});
    // Marking adds no row, so a counts as skipped, and the last flag, which transfers outside this
    // mode, moves no one here.
    EXPECT_EQ(marked.skipped, 1);
    EXPECT_FALSE(marked.transferred.has_value());
    EXPECT_EQ(statusOf(a), QStringLiteral("S2016-17"));
    EXPECT_EQ(rollOf(a).toInt(), 4);
    // Delete in this mode unmarks and keeps the row; elsewhere it removes the row of the class only.
    RemoveFromClass(db(), QStringLiteral("2016-17"), QStringLiteral("2-C"), a, true);
    EXPECT_EQ(statusOf(a), QStringLiteral("Admitted"));
    // A 2015-16 row in the same class tests that Delete keeps to the year asked for.
    place(a, QStringLiteral("2-C"), 4, QStringLiteral("2015-16"));
    RemoveFromClass(db(), QStringLiteral("2016-17"), QStringLiteral("2-D"), a, false);  // not in 2-D
    // Removing from a class the student is not in changes nothing: both rows stay.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=?"), {a}), 2);
    RemoveFromClass(db(), QStringLiteral("2016-17"), QStringLiteral("2-C"), a, false);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList WHERE StudentID=?"), {a}), 1);
    // Only the 2016-17 row went; the 2015-16 row in 2-C stays.
    EXPECT_EQ(classOf(a, QStringLiteral("2015-16")), QStringLiteral("2-C"));
}

TEST_F(ClassListTest, TransferMovesTheRowAndItsMarksOfTheYear) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    place(a, QStringLiteral("1-A"), 8, QStringLiteral("2016-17"), QStringLiteral("S2016-17"));
    // StudentID 1 is a and 2 is b, because ids start at 1 after SetUp empties Students, as
    // AFailedAddLeavesNoRow asserts.
    db().execScript(QStringLiteral(
        "INSERT INTO ML (StudentID, AccYear, Class, Item) VALUES (1, '2016-17', '1-A', 1), (1, '2016-17', '1-A', 2),"
        " (1, '2015-16', '1', 1), (2, '2016-17', '1-A', 1);"));
    // Supplementary off and the last flag on make this a transfer, moving a's existing row; b gets
    // no row, and nothing counts as added.
    const AddResult r = AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("1-C"), {a, b}, 1, false, true});
    EXPECT_EQ(r.added, 0);
    EXPECT_EQ(r.skipped, 1);  // only the first selected student is handled
    EXPECT_EQ(r.transferred, a);
    EXPECT_EQ(classOf(a), QStringLiteral("1-C"));
    EXPECT_EQ(rollOf(a).toInt(), 8);
    // The move keeps roll 8 and the candidate status; only the class changes.
    EXPECT_EQ(statusOf(a), QStringLiteral("S2016-17"));
    EXPECT_FALSE(rollOf(b).isValid());
    // Both of a's 2016-17 ML rows move to 1-C; a's 2015-16 row and b's row stay in their classes.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE StudentID=1 AND Class='1-C'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE StudentID=1 AND AccYear='2015-16' AND Class='1'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ML WHERE StudentID=2 AND Class='1-A'")), 1);
}

TEST_F(ClassListTest, QuotedSectionsAreOrdinaryTexts) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    place(b, QStringLiteral("1-A"), 1);
    // The section holds quotes and an OR clause; the code keeps them as typed after "1-".
    const QString crafted = ClassCode(QStringLiteral("1st Year"), QStringLiteral("X' OR 'a'='a"));
    AddToClass(db(), {QStringLiteral("2016-17"), crafted, {a}, 1, false, false});
    EXPECT_EQ(classOf(a), crafted);
    // The class is matched as plain text: only a is listed, with roll 001.
    EXPECT_EQ(texts(TargetLines(db(), targetQuery(crafted))), QStringList({"001,  A"}));
    RemoveFromClass(db(), QStringLiteral("2016-17"), crafted, b, false);
    EXPECT_EQ(classOf(b), QStringLiteral("1-A"));  // another student's row untouched
    RemoveFromClass(db(), QStringLiteral("2016-17"), crafted, a, false);
    // Removing a under the same text deletes its row, so no roll is found.
    EXPECT_FALSE(rollOf(a).isValid());
}

TEST_F(ClassListTest, AFailedAddLeavesNoRow) {
    const qint32 a = admit(QStringLiteral("A"));
    const qint32 b = admit(QStringLiteral("B"));
    // The trigger aborts any KeyList insert for StudentID 2, which is b.
    db().execScript(QStringLiteral(
        "CREATE TRIGGER refuse_b BEFORE INSERT ON KeyList WHEN NEW.StudentID=2 BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_THROW(AddToClass(db(), {QStringLiteral("2016-17"), QStringLiteral("1"), {a, b}, 1, false, false}), db::Error);
    // AddToClass throws db::Error and KeyList is empty, so a's row, selected first, did not stay
    // either.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM KeyList")), 0);
    // Checked here so that the trigger's StudentID=2 is known to aim at b; ids restart at 1 after
    // SetUp's deletes.
    ASSERT_EQ(b, 2);
}
