// Loading the class grid (its students, values and maximum, and the rows a load adds), the count
// of a month from the daily attendance and its storing, and the copy of the annual marks into the
// supplementary examination.
#include "AttendanceFixture.h"
#include "QtPrinters.h"

#include "attendance/MonthlyGrid.h"
#include "attendance/MonthlyImport.h"
#include "attendance/MonthlyItems.h"
#include "platform/db/Database.h"

namespace {

using attendance_test::AttendanceTest;
using attendance_test::FixtureStudent;

// The codes of the subject list of science 1-A in the fixture.
const QStringList kClassSubjects = {"01", "02", "03", "28", "29", "30", "32", "33"};

// Fixture for the monthly grid. It builds choices for science 1-A and reads the iao value rows
// back.
class MonthlyGridTest : public AttendanceTest {
protected:
    // ma 0 is attendance, where the item is a month code in the form yymm (1606 is June 2016); ma
    // 1 is marks. The eight class subject codes decide how many iam rows a first load creates.
    attendance::GridChoice choice(const char* code, bool language, int ma = 0, int item = 1606, bool practical = false) {
        attendance::GridChoice c;
        c.year = QStringLiteral("2016-17");
        c.course = 3;
        c.cls = QStringLiteral("1-A");
        c.subjectCode = QString::fromLatin1(code);
        c.language = language;
        c.practical = practical;
        c.ma = ma;
        c.item = item;
        c.classSubjectCodes = kClassSubjects;
        return c;
    }
    // "roll:name:subNo=value" per row.
    static QStringList rowsOf(const attendance::LoadedGrid& grid) {
        // Each row comes out as "roll:name:column-combination=value".
        QStringList rows;
        for (const attendance::GridRow& r : grid.rows)
            rows << QStringLiteral("%1:%2:%3=%4").arg(r.rollNo.toString(), r.name, r.subNo, r.value);
        return rows;
    }
    // Looks up the iao row id for one student, ma and item; a missing row gives 0.
    qint64 valueRow(qint64 sid, int ma, int item) {
        return db().scalar(QStringLiteral("SELECT id FROM iao WHERE StudentID=? AND ma=? AND Item=?"), {sid, ma, item}).toLongLong();
    }
};

// Kannada (02) is Anand's second language and Bhavya's first, so her value is read from s1 and
// gives "9". With no iam maximum, the grid shows "100" unlocked.
TEST_F(MonthlyGridTest, LanguageStudentsWithTheirColumnsAndRowsMadeOnce) {
    // Bhavya's own Kannada mark of June, in her second language column.
    const qint64 bhavya = db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s2) "
                                                   "VALUES ('2016-17', '1-A', 12, 0, 1606, '9', '21')"));
    ASSERT_EQ(bhavya, 1);
    const attendance::LoadedGrid grid = attendance::LoadGrid(db(), choice("02", true));
    EXPECT_EQ(rowsOf(grid), (QStringList{"1:ANAND:2-0102=", "2:BHAVYA:1-0201=9"}));
    EXPECT_EQ(grid.rows[0].column, 2);
    EXPECT_EQ(grid.rows[1].column, 1);
    EXPECT_EQ(grid.rows[1].iaoId, valueRow(12, 0, 1606));
    EXPECT_EQ(grid.max.shown, QStringLiteral("100"));
    EXPECT_FALSE(grid.max.locked);

    // One iao row per listed student, one iam row per subject of the list, added once.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao WHERE ma=0 AND Item=1606")), 2);
    EXPECT_EQ(grid.rows[0].iaoId, valueRow(11, 0, 1606));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iam WHERE ma=0 AND Item=1606 AND cClass='1-A' AND Course=3 "
                                   "AND MX IS NULL AND MXL IS NULL")),
              8);
    // Loading English adds only Chandan's row. iam stays at eight, because those rows were made
    // per item and ma and are not made again.
    attendance::LoadGrid(db(), choice("01", true));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iam")), 8);
    // Marks are rows of their own.
    attendance::LoadGrid(db(), choice("01", true, 1, 2));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao WHERE ma=1 AND Item=2")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iam WHERE ma=1 AND Item=2")), 8);
}

// The core column is 2 plus the pair's position: 32 is fourth in 28293032, giving column 6, and
// third in 29303228, giving column 5. The practical column is ten higher (16 and 15).
TEST_F(MonthlyGridTest, CoreSubjectTheoryAndPracticalColumns) {
    // Biology (32) is the fourth code of PCMB: column 6, practical 16.
    addStudent({16, "FARHAN", 3, "0102", "29303228", "1-A", 5, ""});
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s5, s6, s16) "
                             "VALUES ('2016-17', '1-A', 11, 1, 3, '40', '55', '28')"));
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s5, s15) "
                             "VALUES ('2016-17', '1-A', 16, 1, 3, '61', '29')"));
    EXPECT_EQ(rowsOf(attendance::LoadGrid(db(), choice("32", false, 1, 3))),
              (QStringList{"1:ANAND:6-28293032=55", "3:CHANDAN:6-28293032=", "5:FARHAN:5-29303228=61"}));
    const attendance::LoadedGrid practical = attendance::LoadGrid(db(), choice("32", false, 1, 3, true));
    EXPECT_EQ(rowsOf(practical), (QStringList{"1:ANAND:6-28293032=28", "3:CHANDAN:6-28293032=", "5:FARHAN:5-29303228=29"}));
    EXPECT_EQ(practical.rows[2].column, 15);
}

// For item 6, the student who left is still listed. Item 7 lists only students whose Status is
// 'S2016-17'. Roll 0 sorts before 1.
TEST_F(MonthlyGridTest, WhoIsListed) {
    // A student who left is listed; the supplementary examination lists its candidates only.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='Left on 12-Jan-17' WHERE StudentID=11"));
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID IN (12, 13)"));
    db().exec(QStringLiteral("UPDATE KeyList SET RollNo=0 WHERE StudentID=13"));
    EXPECT_EQ(rowsOf(attendance::LoadGrid(db(), choice("01", true, 1, 6))),
              (QStringList{"0:CHANDAN:1-0103=", "1:ANAND:1-0102=", "2:BHAVYA:2-0201="}));
    EXPECT_EQ(rowsOf(attendance::LoadGrid(db(), choice("01", true, 1, 7))),
              (QStringList{"0:CHANDAN:1-0103=", "2:BHAVYA:2-0201="}));
    // Attendance has no supplementary filter, whatever the item.
    EXPECT_EQ(attendance::LoadGrid(db(), choice("01", true, 0, 7)).rows.size(), 3u);

    // Nobody takes the subject: no rows, nothing added.
    const int rows = count(QStringLiteral("SELECT COUNT(*) FROM iao")) + count(QStringLiteral("SELECT COUNT(*) FROM iam"));
    EXPECT_TRUE(attendance::LoadGrid(db(), choice("05", false)).rows.empty());
    EXPECT_TRUE(attendance::LoadGrid(db(), choice("07", true)).rows.empty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao")) + count(QStringLiteral("SELECT COUNT(*) FROM iam")), rows);
}

// Girish is listed for "53" although no two-character code of his is 53. His row has no column, so
// the s2 text is not shown as its value.
TEST_F(MonthlyGridTest, AStudentWhoseCodesGiveNoColumnShowsAndHoldsNothing) {
    // "53" lies across the codes 95 and 33 of a seven-character combination.
    addStudent({16, "GIRISH", 3, "0102", "1295333", "1-A", 4, ""});
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s2) "
                             "VALUES ('2016-17', '1-A', 16, 1, 1, 'second language')"));
    const attendance::LoadedGrid grid = attendance::LoadGrid(db(), choice("53", false, 1, 1));
    ASSERT_EQ(grid.rows.size(), 1u);
    EXPECT_EQ(grid.rows[0].subNo, QStringLiteral("2-1295333"));
    EXPECT_FALSE(grid.rows[0].column.has_value());
    EXPECT_EQ(grid.rows[0].value, QString());
}

// A trailing "L" on the stored maximum marks it locked, and the number before it is shown.
// Practical loads read MXL and theory loads read MX. Item 3 has no iam row, so it falls back to
// "100", unlocked. Repeating the first case shows that loading leaves the stored maxima unchanged.
TEST_F(MonthlyGridTest, MaximumAndLockOfTheLoadedItem) {
    db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) "
                             "VALUES ('2016-17', '1-A', 3, '29', 2, 1, '45L', '25')"));
    db().exec(QStringLiteral("INSERT INTO iam (AccYear, cClass, Course, SubCode, Item, ma, MX, MXL) "
                             "VALUES ('2016-17', '1-A', 3, '30', 2, 1, '60', '30L')"));
    struct Case {
        const char* code;
        int item;
        bool practical;
        bool locked;
        const char* shown;
    } cases[] = {
        {"29", 2, false, true, "45"}, {"29", 2, true, true, "25"},   {"30", 2, false, false, "60"},
        {"30", 2, true, true, "30"},  {"29", 3, false, false, "100"}, {"29", 2, false, true, "45"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " item " + std::to_string(c.item) + (c.practical ? " practical" : ""));
        const attendance::LoadedGrid grid = attendance::LoadGrid(db(), choice(c.code, false, 1, c.item, c.practical));
        EXPECT_EQ(grid.max.locked, c.locked);
        EXPECT_EQ(grid.max.shown, QString::fromLatin1(c.shown));
    }
}

// ---- the count of a month from the daily attendance -------------------------------------------

class MonthImportTest : public MonthlyGridTest {
protected:
    // A lesson of 1-A science with the students present (1) or absent (0) as listed.
    qint64 lesson(const char* day, int period, const char* subject, std::initializer_list<std::pair<int, int>> marks,
                  const char* cls = "1-A", int course = 3, const char* year = "2016-17") {
        // The lesson row's id links its attdet marks, where 1 is present and 0 is absent.
        db().exec(QStringLiteral("INSERT INTO attreg (accyear, core, cclass, cdate, cperiod, subcode) VALUES (?, ?, ?, ?, ?, ?)"),
                  {QString::fromLatin1(year), course, QString::fromLatin1(cls), QString::fromLatin1(day), period,
                   QString::fromLatin1(subject)});
        const qint64 id = db().lastInsertId();
        for (const auto& [sid, att] : marks)
            db().exec(QStringLiteral("INSERT INTO attdet (daid, studentid, att) VALUES (?, ?, ?)"), {id, sid, att});
        return id;
    }
    // "held|sid=value,..." of the month for the students 11, 12 and 13.
    QString counted(int month, const char* subject = "28") {
        // LastDate turns the yymm month into its last day. Lessons of the class, course, subject
        // and year up to that date are counted, and each student's total is shown through
        // AttendedText.
        const attendance::MonthAttendance m =
            attendance::CountMonthAttendance(db(), QStringLiteral("2016-17"), 3, QStringLiteral("1-A"),
                                             QString::fromLatin1(subject), attendance::LastDate(month));
        QStringList values;
        for (int sid : {11, 12, 13}) values << QStringLiteral("%1=%2").arg(sid).arg(attendance::AttendedText(m.attended.value(sid, 0)));
        return QString::number(m.held) + QStringLiteral("|") + values.join(u',');
    }
};

// Counting is cumulative up to the month's end. 1606 sees the two 30 June lessons (held 2; Anand
// 2, Bhavya 1), 1607 adds 1 July (held 3), and 1605 sees none. Later months up to 1703 stay at 3.
TEST_F(MonthImportTest, CountsUpToTheMonthsLastDay) {
    // Mathematics: two periods on 30 June, one in July; Chandan absent every time.
    lesson("2016-06-30", 1, "28", {{11, 1}, {12, 1}, {13, 0}});
    lesson("2016-06-30", 2, "28", {{11, 1}, {12, 0}, {13, 0}});
    lesson("2016-07-01", 1, "28", {{11, 1}, {12, 1}, {13, 0}});
    // Not counted: other class, course, subject or year.
    lesson("2016-06-10", 3, "28", {{11, 1}}, "1-B");
    lesson("2016-06-10", 3, "28", {{11, 1}}, "1-A", 2);
    lesson("2016-06-10", 3, "29", {{11, 1}});
    lesson("2016-06-10", 3, "28", {{11, 1}}, "1-A", 3, "2015-16");
    struct Case {
        int month;
        const char* subject;
        const char* result;
    } cases[] = {
        {1605, "28", "0|11=00,12=00,13=00"},
        {1606, "28", "2|11=02,12=01,13=00"},
        {1607, "28", "3|11=03,12=02,13=00"},  // July includes June's lessons
        {1703, "28", "3|11=03,12=02,13=00"},
        {1606, "30", "0|11=00,12=00,13=00"},  // no daily rows
    };
    for (const Case& c : cases) EXPECT_EQ(counted(c.month, c.subject), QString::fromLatin1(c.result)) << c.month;
}

// Counts are zero-padded to two digits; 123 keeps all three of its digits.
TEST_F(MonthImportTest, CountsWrittenAtLeastTwoDigits) {
    for (const auto& [n, text] : std::vector<std::pair<int, const char*>>{{0, "00"}, {7, "07"}, {23, "23"}, {123, "123"}})
        EXPECT_EQ(attendance::AttendedText(n), QString::fromLatin1(text));
}

// The practical Biology grid lists Anand and Chandan. Storing with the practical flag writes s16
// and leaves s6 NULL, and puts the maximum 9 into MXL while MX stays NULL.
TEST_F(MonthImportTest, StoresTheMaximumAndEveryValueTogether) {
    const attendance::LoadedGrid grid = attendance::LoadGrid(db(), choice("32", false, 0, 1606, true));
    ASSERT_EQ(grid.rows.size(), 2u);
    std::vector<attendance::ImportedValue> values;
    for (const attendance::GridRow& r : grid.rows) values.push_back({r.iaoId, r.column, QStringLiteral("07")});
    const marks::MaxKey key = choice("32", false, 0, 1606, true).maxKey();
    attendance::StoreMonthAttendance(db(), key, true, 9, values);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao WHERE s16='07' AND s6 IS NULL")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MXL || '/' || IFNULL(MX, 'null') FROM iam WHERE SubCode='32' AND Item=1606")).toString(),
              QStringLiteral("9/null"));

    // A failure half way leaves the previous figures.
    values.push_back({grid.rows[0].iaoId, 16, QStringLiteral("08")});
    db().exec(QStringLiteral("CREATE TEMP TRIGGER refuse_eight BEFORE UPDATE OF s16 ON iao WHEN NEW.s16='08' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Every value becomes '05' except the appended '08'.
    for (auto& v : values) v.value = v.value == u"08" ? v.value : QStringLiteral("05");
    EXPECT_THROW(attendance::StoreMonthAttendance(db(), key, true, 11, values), db::Error);
    // Both rows still read '07' and MXL is still 9, so the values and the maximum are stored in
    // one transaction.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM iao WHERE s16='07'")), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MXL FROM iam WHERE SubCode='32' AND Item=1606")).toString(), QStringLiteral("9"));
}

// ---- the supplementary copy --------------------------------------------------------------------

TEST_F(MonthlyGridTest, AnnualMarksCopiedToTheSupplementaryRowsOfTheCandidates) {
    // Anand and Bhavya are 2016-17 candidates. Chandan's status belongs to 2015-16, so he is left
    // out.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID IN (11, 12)"));
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2015-16' WHERE StudentID=13"));
    // Writes an annual row (ma 1, item 6). A null s16 pointer stores NULL.
    auto annual = [this](int sid, const char* cls, const char* s1, const char* s6, const char* s16) {
        db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s6, s16) "
                                 "VALUES ('2016-17', ?, ?, 1, 6, ?, ?, ?)"),
                  {QString::fromLatin1(cls), sid, QString::fromLatin1(s1), QString::fromLatin1(s6),
                   s16 ? QVariant(QString::fromLatin1(s16)) : QVariant()});
    };
    annual(11, "1-A", "30", "Ab", "25");
    annual(12, "1-A", "41", "33", nullptr);
    annual(13, "1-A", "12", "10", "5");
    // Bhavya has a supplementary row already, with a practical mark the annual row lacks.
    db().exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1, s16) "
                             "VALUES ('2016-17', 'old', 12, 1, 7, '99', '19')"));
    // Another course's candidate is not copied.
    db().exec(QStringLiteral("UPDATE KeyList SET Status='S2016-17' WHERE StudentID=15"));
    annual(15, "1-C", "50", "50", nullptr);

    // The return value counts the copied candidates: Anand and Bhavya. The 1-C candidate belongs
    // to another course and is not copied.
    EXPECT_EQ(attendance::CopyAnnualToSupplementary(db(), QStringLiteral("2016-17"), 3), 2);
    QStringList rows;
    db::Statement st = db().prepare(QStringLiteral("SELECT StudentID, cClass, s1, s6, IFNULL(s16, 'null') FROM iao "
                                                   "WHERE ma=1 AND Item=7 ORDER BY StudentID"));
    while (st.step())
        rows << QStringLiteral("%1 %2 %3 %4 %5").arg(st.text(0), st.text(1), st.text(2), st.text(3), st.text(4));
    EXPECT_EQ(rows, (QStringList{"11 1-A 30 Ab 25", "12 1-A 41 33 null"}));
}

}  // namespace
