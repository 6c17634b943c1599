// The marks import without its window: the column maps of both sheet kinds with their maxima,
// the row checks and statuses, subject codes changing between rows, a re-import, and a row that
// cannot be stored.
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/MarksImport.h"

#include "SheetFixtures.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QVariant>

#include <gtest/gtest.h>

using namespace marks_import;
using sheet_fixtures::FixtureCell;
using sheet_fixtures::FixtureSheet;

namespace {

// Academic year given to every import and bound in marksOf and maximaOf, so the helpers read only
// rows written for this year.
const QString kYear = QStringLiteral("2016-17");

// A student row of a marks sheet: class, admission number, name, language and core codes, and
// the marks from column H on.
std::vector<FixtureCell> marksRow(int row, const QString& classCode, const QString& admitNo, const QString& name,
                                  const QString& lang, const QString& comb, const QVariantList& marks) {
    // Columns A, B, E, F and G carry the fields the import reads; C gets "R" plus the row number
    // and D the row minus two, so row 3 shows "R3" and 1. With six marks the values fill H to M.
    std::vector<FixtureCell> cells{{row, 1, classCode}, {row, 2, admitNo}, {row, 3, QStringLiteral("R%1").arg(row)},
                                   {row, 4, row - 2},   {row, 5, name},    {row, 6, lang},
                                   {row, 7, comb}};
    // A QVariant() mark becomes a null fixture cell, which WriteWorkbook leaves empty in the
    // workbook.
    for (int i = 0; i < marks.size(); ++i) cells.push_back({row, 8 + i, marks[i]});
    return cells;
}

// Each test opens its own copy of the template database in a fresh temporary folder and adds four
// students whose sid, admission number, language and combination codes the sheets below refer to.
class MarksImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        // Arguments are sid, admission number, language codes, combination codes and Core; the
        // first test expects the maxima of students 11 and 12 under courses 2 and 3, their Core
        // values here. Students 13 and 14 share every code, which the subject-code tests rely on.
        addStudent(11, QStringLiteral("0001/2016-17"), QStringLiteral("0102"), QStringLiteral("06212223"), 2);
        addStudent(12, QStringLiteral("0002/2016-17"), QStringLiteral("0102"), QStringLiteral("28293032"), 3);
        addStudent(13, QStringLiteral("0003/2016-17"), QStringLiteral("0201"), QStringLiteral("05061011"), 1);
        addStudent(14, QStringLiteral("0004/2016-17"), QStringLiteral("0201"), QStringLiteral("05061011"), 1);
    }

    void addStudent(int sid, const QString& admitNo, const QString& lang, const QString& comb, int core) {
        // ID and sid get the same number, and the marks queries match iao.StudentID against that
        // number.
        database_->exec(QStringLiteral("INSERT INTO Students (ID, sid, AdmitNo, Name, Lang, Comb, Core) VALUES (?,?,?,?,?,?,?)"),
                        {sid, sid, admitNo, QStringLiteral("Student %1").arg(sid), lang, comb, core});
    }

    // One sheet with the headings of the kind, the maxima in row 2 from H and the rows.
    workbook::Sheet sheetOf(SheetKind kind, const QVariantList& maxima, const std::vector<std::vector<FixtureCell>>& rows) {
        // Fourteen headings for a plain marks list and eighteen for one with practicals, the same
        // numbers StatusColumn returns for the two kinds, so the heading row reaches the status
        // column.
        FixtureSheet sheet{QStringLiteral("Marks"), sheet_fixtures::Headings(kind == SheetKind::MarksList ? 14 : 18)};
        sheet.cells.push_back({2, 1, 9});
        // Maxima go in row 2 from column H, lined up with the marks that marksRow puts from H on.
        for (int i = 0; i < maxima.size(); ++i) sheet.cells.push_back({2, 8 + i, maxima[i]});
        for (const auto& row : rows) sheet.cells.insert(sheet.cells.end(), row.begin(), row.end());
        // Every call writes a new numbered file, so a second sheet in the same test never rewrites
        // a workbook that an earlier Sheet was read from.
        const QString path = folders_.root() + QStringLiteral("/marks%1.xlsx").arg(++books_);
        sheet_fixtures::WriteWorkbook(path, {sheet});
        return workbook::Workbook(path).sheet(0);
    }

    Outcome import(const workbook::Sheet& sheet, SheetKind kind, int item) {
        // Records are taken from row 3 on, below the headings in row 1 and the maxima in row 2;
        // the import also gets the year and the examination item.
        return ImportMarks(*database_, sheet, kind, admission_import::RecordRows(sheet, 3), kYear, item);
    }

    // The marks columns of a student's row of the item, "NULL" for nothing.
    QStringList marksOf(int sid, int item, const QStringList& fields) {
        // Only marks rows (ma = 1) of the year and item are read, so an attendance row of the same
        // item is never returned; only the first matching row is read, and with none the result is
        // an empty list.
        auto st = database_->prepare(QStringLiteral("SELECT %1 FROM iao WHERE StudentID = ? AND Item = ? AND ma = 1 "
                                                    "AND AccYear = ?").arg(fields.join(u',')));
        st.bindAll({sid, item, kYear});
        QStringList values;
        if (st.step())
            for (int i = 0; i < fields.size(); ++i) values << (st.isNull(i) ? QStringLiteral("NULL") : st.text(i));
        return values;
    }
    // "code:MX/MXL" of the iam rows of a class, course and item, in code order.
    QStringList maximaOf(const QString& classCode, int course, int item) {
        // One entry per subject code with MX, plus "/MXL" only when MXL is set: "28:73/27" for a
        // core subject with a practical part, "01:101" for one without.
        auto st = database_->prepare(QStringLiteral(
            "SELECT SubCode, MX, MXL FROM iam WHERE AccYear = ? AND cClass = ? AND Course = ? AND Item = ? AND ma = 1 "
            "ORDER BY SubCode"));
        st.bindAll({kYear, classCode, course, item});
        QStringList rows;
        while (st.step())
            rows << st.text(0) + u':' + st.text(1) + (st.isNull(2) ? QString() : u'/' + st.text(2));
        return rows;
    }
    // Counts every row of the table, whatever its year, item or kind.
    int count(const QString& table) { return database_->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // Declared before database_, so by the language's reverse order of destruction the connection
    // is destroyed before the folders object.
    testing_support::TempFolders folders_;
    std::unique_ptr<db::Database> database_;
    int books_ = 0;
};

// Each case writes one student's row under one sheet kind, imports it as item 2 and checks the
// stored marks field by field and the maxima of class 2-A under the student's course.
TEST_F(MarksImportTest, ColumnMapsOfBothKindsWithTheirMaxima) {
    // In the first case language 0102 and combination 06212223 give the subject codes 01, 02, 06,
    // 21, 22 and 23; their maxima 25.5 and 24.5 round to 26 and 24, "30 marks" gives 30, "abc" 0
    // and 49.99 50, and the seventh value, "status", lies in column N, the status column, and is
    // stored nowhere.
    struct Case {
        SheetKind kind;
        QVariantList maxima;
        int sid;
        QString admitNo, lang, comb;
        QVariantList marks;
        QStringList fields;
        QStringList storedMarks;
        int course;
        QStringList storedMaxima;
    } cases[] = {
        // Maxima rounded half to even; a text's leading number; a text without one is 0. A number
        // is stored in its shortest form, a text as it stands, an empty cell as nothing.
        {SheetKind::MarksList,
         {25.5, 24.5, QStringLiteral("30 marks"), QStringLiteral("abc"), 50, 49.99, QStringLiteral("status")},
         11, QStringLiteral("0001/2016-17"), QStringLiteral("0102"), QStringLiteral("06212223"),
         {20, 17.5, QStringLiteral("Ab"), QVariant(), 0, 45},
         MarksFields(SheetKind::MarksList),
         {QStringLiteral("20"), QStringLiteral("17.5"), QStringLiteral("Ab"), QStringLiteral("NULL"), QStringLiteral("0"),
          QStringLiteral("45")},
         2,
         {QStringLiteral("01:26"), QStringLiteral("02:24"), QStringLiteral("06:30"), QStringLiteral("21:0"),
          QStringLiteral("22:50"), QStringLiteral("23:50")}},
        // Practical parts: K, M, O and Q hold the practical marks and maxima of the core subjects.
        {SheetKind::MarksListWithPracticals,
         {101, 102, 73, 27, 74, 26, 75, 25, 76, 24, 99},
         12, QStringLiteral("0002/2016-17"), QStringLiteral("0102"), QStringLiteral("28293032"),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
         {QStringLiteral("s1"), QStringLiteral("s2"), QStringLiteral("s3"), QStringLiteral("s4"), QStringLiteral("s5"),
          QStringLiteral("s6"), QStringLiteral("s13"), QStringLiteral("s14"), QStringLiteral("s15"), QStringLiteral("s16")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"),
          QStringLiteral("9"), QStringLiteral("4"), QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10")},
         3,
         {QStringLiteral("01:101"), QStringLiteral("02:102"), QStringLiteral("28:73/27"), QStringLiteral("29:74/26"),
          QStringLiteral("30:75/25"), QStringLiteral("32:76/24")}},
    };
    // In the second case the marks 1 to 10 in H to Q land as H, I, J in s1 to s3, K in s13, L in
    // s4, M in s14, N in s5, O in s15, P in s6 and Q in s16; the maxima pairs J/K, L/M, N/O and
    // P/Q become MX/MXL of codes 28, 29, 30 and 32, and 99 in R, the status column, is ignored.
    for (const Case& c : cases) {
        // Tags any failure with the kind's number, since both cases run in one test.
        SCOPED_TRACE(int(c.kind));
        const auto sheet = sheetOf(c.kind, c.maxima,
                                   {marksRow(3, QStringLiteral("2-A"), c.admitNo, QStringLiteral("asha K"), c.lang, c.comb,
                                             c.marks)});
        const Outcome outcome = import(sheet, c.kind, 2);
        ASSERT_EQ(outcome.rows.size(), 1u);
        EXPECT_FALSE(outcome.anyFailed);
        EXPECT_EQ(outcome.rows[0].status, QStringLiteral("Import Successful"));
        EXPECT_EQ(marksOf(c.sid, 2, c.fields), c.storedMarks);
        EXPECT_EQ(maximaOf(QStringLiteral("2-A"), c.course, 2), c.storedMaxima);
        // The class code from column A is what the marks row keeps in cClass; each case has its
        // own student, so the query needs no item or year filter.
        EXPECT_EQ(database_->scalar(QStringLiteral("SELECT cClass FROM iao WHERE StudentID = ?"), {c.sid}).toString(),
                  QStringLiteral("2-A"));
    }
    // Status columns N and R sit just right of the last marks column of each kind, M and Q.
    EXPECT_EQ(StatusColumn(SheetKind::MarksList), 14);
    EXPECT_EQ(StatusColumn(SheetKind::MarksListWithPracticals), 18);
}

// Six rows checked one by one: two admission numbers that fail the check, a right one under the
// wrong combination, two stored rows whose subject codes differ, and a last row whose codes, once
// trimmed, repeat those of the row before. Row 8 has no cells, and the outcome has no entry for
// it.
TEST_F(MarksImportTest, RowChecksStatusesLogAndSubjectCodeChanges) {
    const QVariantList marks{10, 11, 12, 13, 14, 15};
    const auto sheet = sheetOf(
        SheetKind::MarksList, {20, 20, 20, 20, 20, 20},
        {marksRow(3, QStringLiteral("2-A"), QStringLiteral("abc"), QStringLiteral("nobody"), QStringLiteral("0102"),
                  QStringLiteral("06212223"), marks),
         marksRow(4, QStringLiteral("2-A"), QStringLiteral("0/2016-17"), QStringLiteral("nobody"), QStringLiteral("0102"),
                  QStringLiteral("06212223"), marks),
         // The right admission number with another combination finds nobody.
         marksRow(5, QStringLiteral("2-A"), QStringLiteral(" 0001/2016-17 "), QStringLiteral("asha"), QStringLiteral("0102"),
                  QStringLiteral("99999999"), marks),
         marksRow(6, QStringLiteral("2-A"), QStringLiteral("0001/2016-17"), QStringLiteral("ASHA k"), QStringLiteral("0102"),
                  QStringLiteral("06212223"), marks),
         // Other subject codes: their maxima are written for this row's course.
         marksRow(7, QStringLiteral("1-A"), QStringLiteral("0003/2016-17"), QStringLiteral("meena"), QStringLiteral("0201"),
                  QStringLiteral("05061011"), marks),
         // The same codes again: no maxima are written, not even for another class.
         marksRow(9, QStringLiteral("1-B"), QStringLiteral("0004/2016-17"), QStringLiteral("kiran"), QStringLiteral(" 0201"),
                  QStringLiteral("05061011 "), marks)});
    // Imported as item 1; student 11 has course 2, students 13 and 14 course 1.
    const Outcome outcome = import(sheet, SheetKind::MarksList, 1);
    QStringList statuses, log;
    // logLine numbers a line with the index plus one, so the third entry, sheet row 5, logs as
    // "3".
    for (size_t k = 0; k < outcome.rows.size(); ++k) {
        statuses << QString::number(outcome.rows[k].row) + u' ' + outcome.rows[k].status;
        log << outcome.rows[k].logLine(int(k));
    }
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("3 Admission Number Incorrect"),
                                     QStringLiteral("4 Admission Number Incorrect"),
                                     QStringLiteral("5 Student not found"), QStringLiteral("6 Import Successful"),
                                     QStringLiteral("7 Import Successful"), QStringLiteral("9 Import Successful")}));
    // A row that stored nothing logs "=" with the trimmed admission number and the name with each
    // word capitalised, "asha" giving "Asha".
    EXPECT_EQ(log[2], QStringLiteral("3\t= 0001/2016-17\tAsha\r\n"));
    // A row that added a marks row logs "+"; "ASHA k" comes out as "Asha K".
    EXPECT_EQ(log[3], QStringLiteral("4\t+ 0001/2016-17\tAsha K\r\n"));
    EXPECT_FALSE(outcome.anyFailed);
    // Only sheet rows 6, 7 and 9 store marks.
    EXPECT_EQ(count(QStringLiteral("iao")), 3);
    EXPECT_EQ(maximaOf(QStringLiteral("2-A"), 2, 1).size(), 6);
    EXPECT_EQ(maximaOf(QStringLiteral("1-A"), 1, 1).size(), 6);
    EXPECT_TRUE(maximaOf(QStringLiteral("1-B"), 1, 1).isEmpty());
    // Twelve maxima rows: six for 2-A under course 2 and six for 1-A under course 1, none for 1-B.
    EXPECT_EQ(count(QStringLiteral("iam")), 12);

    // The same sheet again, for the same examination: rows updated, none added.
    database_->exec(QStringLiteral("UPDATE iao SET s1 = 'old', s13 = 'kept' WHERE StudentID = 11"));
    // Every maximum gets the text '20L', so a rewrite of the maxima by the re-import shows in the
    // last check.
    database_->exec(QStringLiteral("UPDATE iam SET MX = '20L'"));
    const Outcome again = import(sheet, SheetKind::MarksList, 1);
    EXPECT_EQ(count(QStringLiteral("iao")), 3);
    EXPECT_EQ(count(QStringLiteral("iam")), 12);
    // Sheet row 6 now updates the marks row it added before, so its line shows "=" instead of "+".
    EXPECT_EQ(again.rows[3].logLine(3), QStringLiteral("4\t= 0001/2016-17\tAsha K\r\n"));
    EXPECT_EQ(marksOf(11, 1, {QStringLiteral("s1"), QStringLiteral("s13")}),
              (QStringList{QStringLiteral("10"), QStringLiteral("kept")}));
    // All twelve rows that were set to '20L' hold '20' again, with their number unchanged.
    EXPECT_EQ(database_->scalar(QStringLiteral("SELECT COUNT(*) FROM iam WHERE MX = '20'")).toInt(), 12)
        << "a locked maximum is replaced";
}

// The student's attendance row with the same item number is no marks row: the import adds the
// marks row and leaves the attendance values as they were.
TEST_F(MarksImportTest, AnAttendanceRowOfTheSameItemIsLeftAlone) {
    // An attendance row (ma = 0) for student 11 in the same year, class and item 1, with s1 =
    // '22'.
    database_->exec(QStringLiteral("INSERT INTO iao (AccYear, cClass, StudentID, ma, Item, s1) VALUES (?, '2-A', 11, 0, 1, '22')"),
                    {kYear});
    const auto sheet = sheetOf(SheetKind::MarksList, {20, 20, 20, 20, 20, 20},
                               {marksRow(3, QStringLiteral("2-A"), QStringLiteral("0001/2016-17"), QStringLiteral("asha"),
                                         QStringLiteral("0102"), QStringLiteral("06212223"), {10, 11, 12, 13, 14, 15})});
    const Outcome outcome = import(sheet, SheetKind::MarksList, 1);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].status, QStringLiteral("Import Successful"));
    // newRow is set although an iao row with the same student and item exists, because that row is
    // not a marks row.
    EXPECT_TRUE(outcome.rows[0].newRow);
    EXPECT_EQ(marksOf(11, 1, {QStringLiteral("s1")}), QStringList{QStringLiteral("10")});
    EXPECT_EQ(database_->scalar(QStringLiteral("SELECT s1 FROM iao WHERE ma = 0")).toString(), QStringLiteral("22"));
    // The attendance row plus the new marks row.
    EXPECT_EQ(count(QStringLiteral("iao")), 2);
}

// The trigger aborts any iao insert for student 13, so the first row fails inside the import while
// the second, in the same class with the same codes, goes through.
TEST_F(MarksImportTest, ARowThatCannotBeStoredLeavesNothingAndTheNextRowWritesTheMaxima) {
    database_->execScript(QStringLiteral(
        "CREATE TRIGGER refuse_meena BEFORE INSERT ON iao WHEN NEW.StudentID = 13 "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    const QVariantList marks{10, 11, 12, 13, 14, 15};
    const auto sheet = sheetOf(
        SheetKind::MarksList, {20, 20, 20, 20, 20, 20},
        {marksRow(3, QStringLiteral("1-A"), QStringLiteral("0003/2016-17"), QStringLiteral("meena"), QStringLiteral("0201"),
                  QStringLiteral("05061011"), marks),
         marksRow(4, QStringLiteral("1-A"), QStringLiteral("0004/2016-17"), QStringLiteral("kiran"), QStringLiteral("0201"),
                  QStringLiteral("05061011"), marks)});
    const Outcome outcome = import(sheet, SheetKind::MarksList, 3);
    // One failed row sets anyFailed for the whole outcome while the rows after it still run.
    EXPECT_TRUE(outcome.anyFailed);
    EXPECT_TRUE(outcome.rows[0].failed);
    EXPECT_TRUE(outcome.rows[0].status.startsWith(QStringLiteral("Not imported: ")));
    // The status carries the database's error text after the "Not imported: " prefix.
    EXPECT_TRUE(outcome.rows[0].status.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(outcome.rows[1].status, QStringLiteral("Import Successful"));
    // No marks row for student 13 exists after its failed insert.
    EXPECT_TRUE(marksOf(13, 3, {QStringLiteral("s1")}).isEmpty());
    EXPECT_EQ(marksOf(14, 3, {QStringLiteral("s1")}), QStringList{QStringLiteral("10")});
    EXPECT_EQ(maximaOf(QStringLiteral("1-A"), 1, 3).size(), 6) << "the failed row's maxima went with it; the next wrote them";
}

}  // namespace
