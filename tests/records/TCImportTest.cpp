// The transfer-certificate import without its window: the serial walk, the checks in their
// order with their results and fonts, the values of a new register row with the cuts of the
// long fields and the issue-date rule, a re-run, and a row that cannot be saved.
#include "RecordsFixture.h"

#include "common/NumberWords.h"
#include "records/TCImport.h"

#include "../platform/workbook/OpenPyxl.h"
#include "../spreadsheets/SheetFixtures.h"
#include "platform/workbook/WorkbookReader.h"

namespace tc_import_test {

using sheet_fixtures::FixtureCell;
using sheet_fixtures::FixtureSheet;

// Serials in column A: row -> value.
FixtureSheet serialSheet(const QString& name, const std::vector<std::pair<int, QVariant>>& serials) {
    // The sheet gets 19 headings, so that serials start in row 3.
    FixtureSheet sheet{name, sheet_fixtures::Headings(19)};
    // Column 1 is column A, where the walk reads its serials.
    for (const auto& [row, value] : serials) sheet.cells.push_back({row, 1, value});
    return sheet;
}

// Student 4 has no date of birth and no certificate. Student 5 already holds certificate
// 005/2016-17, which makes that number a duplicate and that student a second issue.
class TCImportTest : public records_test::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        addStudent(4, "MEENA", "0199", "05069999", QVariant(), QVariant(), 0);
        addStudent(5, "KIRAN", "0102", "28293032", "2001-01-01", QVariant(), 0);
        addCertificate(5, "005/2016-17", "2017-01-01");
    }
    // Each call writes its own numbered file, so a sheet read earlier in the same test keeps its
    // workbook.
    workbook::Sheet sheetOf(const FixtureSheet& sheet) {
        const QString path = folders_.root() + QStringLiteral("/tc%1.xlsx").arg(++books_);
        sheet_fixtures::WriteWorkbook(path, {sheet});
        return workbook::Workbook(path).sheet(0);
    }
    // One certificate row: serial, admission number and TC number, and more cells by column.
    static std::vector<FixtureCell> certificateRow(int row, const QVariant& serial, const QString& admitNo,
                                                   const QString& tcNo, const std::vector<std::pair<int, QVariant>>& more = {}) {
        // Columns 1, 2 and 10 are A, B and J: the serial, the admission number and the TC number.
        std::vector<FixtureCell> cells{{row, 1, serial}, {row, 2, admitNo}, {row, 10, tcNo}};
        for (const auto& [column, value] : more) cells.push_back({row, column, value});
        return cells;
    }
    // Each result becomes "row result", with " (Arial)" appended when the row's result is marked
    // for the Arial font.
    static QStringList results(const records::TCImportOutcome& outcome) {
        QStringList texts;
        for (const auto& r : outcome.rows)
            texts << QStringLiteral("%1 %2%3").arg(r.row).arg(r.result, r.arialFont ? QStringLiteral(" (Arial)") : QString());
        return texts;
    }
    // Counts the workbooks written by sheetOf, so that each one gets a new file name.
    int books_ = 0;
};

TEST_F(TCImportTest, TheSerialWalk) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, QVariant>> serials;
        std::vector<int> rows;
    } cases[] = {
        {"rows 3 to 17 empty", {{18, 1}}, {}},
        {"gaps of up to 14 empty rows are crossed", {{3, 1}, {5, 2}, {20, 3}}, {3, 5, 20}},
        {"the 15th empty row in a row ends the walk", {{3, 1}, {19, 2}}, {3}},
        {"serials out of sequence are passed over until the expected one", {{3, 1}, {4, 2}, {5, 4}, {6, 5}, {7, 3}},
         {3, 4, 7}},
        {"a serial out of sequence starts the run again at 1", {{3, 1}, {17, 9}, {31, 2}}, {3, 31}},
        {"serials as texts, read by their leading number", {{3, QStringLiteral(" 1.")}, {4, QStringLiteral("2 b")}},
         {3, 4}},
    };
    std::vector<FixtureSheet> sheets;
    // Each case gets its own sheet, named by its description cut to 31 characters, the longest
    // sheet name a workbook allows.
    for (const Case& c : cases) sheets.push_back(serialSheet(QString::fromLatin1(c.what).left(31), c.serials));
    const QString path = folders_.root() + QStringLiteral("/serials.xlsx");
    sheet_fixtures::WriteWorkbook(path, sheets);
    const workbook::Workbook book(path);
    // Sheet i of the book belongs to case i, because the sheets were written in the order of the
    // cases.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].what);
        // A worked trace for "a serial out of sequence": row 17 is not empty, so the count of
        // empty rows starts again. Rows 4 to 16 and rows 18 to 30 are 13 empty rows each, so
        // serial 2 at row 31 is still reached. It is the expected next serial, so it is taken.
        EXPECT_EQ(records::TCSerialRows(book.sheet(i)), cases[i].rows);
    }
}

TEST_F(TCImportTest, ChecksInTheirOrderTheNewRowsAndTheCount) {
    FixtureSheet sheet{QStringLiteral("Sheet1"), sheet_fixtures::Headings(19)};
    const std::vector<std::vector<FixtureCell>> rows{
        certificateRow(3, 1, QStringLiteral("A1"), QStringLiteral("010/2016-17"),
                       {{4, QStringLiteral("CR-123456789012345678901")}, {5, QStringLiteral("Second PUC")},
                        {6, QDate(2015, 6, 1)}, {7, QStringLiteral("Yes")}, {8, QStringLiteral("3/31/2017")},
                        {9, QDate(2017, 4, 2)}, {11, 230}, {12, QStringLiteral("228")},
                        {13, QStringLiteral("  Very good, obedient and helpful  ")}, {14, QStringLiteral("Paid")},
                        {15, QStringLiteral("Half fee for two years of study")}, {16, QStringLiteral("Nil")},
                        {17, QStringLiteral("Not examined")}, {19, QDate(2017, 4, 5)}}),
        // The TC number is looked up first: a duplicate even for an unknown admission number.
        certificateRow(4, 2, QStringLiteral("A99"), QStringLiteral("005/2016-17")),
        certificateRow(5, 3, QStringLiteral("A98"), QStringLiteral("011/2016-17")),
        certificateRow(6, 4, QStringLiteral("A5"), QStringLiteral("012/2016-17")),
        certificateRow(7, 5, QStringLiteral(" A1 "), QStringLiteral("013/2016-17")),
        certificateRow(8, 6, QStringLiteral("A2"), QStringLiteral("010/2016-17")),
        // No date of birth, a language code the catalogue lacks, no dates.
        certificateRow(10, 7, QStringLiteral("A4"), QStringLiteral(" 014/2016-17 "), {{9, QStringLiteral("not a date")}}),
        // No TC number: the serial is used up, nothing else happens.
        certificateRow(11, 8, QStringLiteral("A2"), QString()),
        // No date of issue: the date of application is taken.
        certificateRow(12, 9, QStringLiteral("A2"), QStringLiteral("015/2016-17"),
                       {{9, QDate(2017, 5, 6)}, {19, QStringLiteral("soon")}}),
    };
    // All rows go onto one sheet. Serial 7 sits in row 10, so the empty row 9 is crossed.
    for (const auto& r : rows) sheet.cells.insert(sheet.cells.end(), r.begin(), r.end());
    const workbook::Sheet read = sheetOf(sheet);

    const records::TCImportOutcome outcome = records::ImportTCSheet(db(), read);
    // Row 6 names student 5, who already holds a certificate. Row 7's " A1 " matches the student
    // added from row 3. Row 8 reuses the TC number row 3 just added. Row 11 has no TC number and
    // so gets no result at all. Only the "Multiple TC" results are not marked Arial.
    EXPECT_EQ(results(outcome), (QStringList{QStringLiteral("3 Copied Successfully (Arial)"),
                                             QStringLiteral("4 Not Copied: Duplicate TC No (Arial)"),
                                             QStringLiteral("5 Not Copied: AdmitNo Not found (Arial)"),
                                             QStringLiteral("6 Not Copied: Multiple TC Being Issued"),
                                             QStringLiteral("7 Not Copied: Multiple TC Being Issued"),
                                             QStringLiteral("8 Not Copied: Duplicate TC No (Arial)"),
                                             QStringLiteral("10 Copied Successfully (Arial)"),
                                             QStringLiteral("12 Copied Successfully (Arial)")}));
    // Rows 3, 10 and 12 were added.
    EXPECT_EQ(outcome.added, 3);

    // For each added row, these are the stored columns and their expected values. A null
    // expectation means the column stays null, not an empty text.
    struct Expected {
        qint32 sid;
        QStringList columns;
        QVariantList values;
    } expected[] = {
        {records_test::kRavi,
         {QStringLiteral("TCNo"), QStringLiteral("fld1"), QStringLiteral("fld2"), QStringLiteral("fld3"), QStringLiteral("fld4"),
          QStringLiteral("fld5"), QStringLiteral("fld6"), QStringLiteral("fld7"), QStringLiteral("fld8"), QStringLiteral("fld9"),
          QStringLiteral("fld10"), QStringLiteral("fld11"), QStringLiteral("fld12"), QStringLiteral("fld13"),
          QStringLiteral("fld14"), QStringLiteral("fld15"), QStringLiteral("fld16"), QStringLiteral("fld17"), QStringLiteral("ext")},
         {QStringLiteral("010/2016-17"), QStringLiteral("CR-12345678901234567"), QStringLiteral("Yes"),
          DateInWords(QDate(2000, 8, 7)), QStringLiteral("Second PUC"), QStringLiteral("English, Kannada"),
          QStringLiteral("History, Economics, Political Science, Sociology"), QStringLiteral("2015-06-01"),
          QStringLiteral("Paid"), QStringLiteral("Half fee for two years of"), QStringLiteral("Nil"),
          QStringLiteral("Not examin"), QStringLiteral("2017-03-31"), QStringLiteral("2017-04-02"),
          QStringLiteral("2017-04-05"), QStringLiteral("230"), QStringLiteral("228"),
          QStringLiteral("Very good, obedient and h"), 0}},
        {4,
         {QStringLiteral("TCNo"), QStringLiteral("fld3"), QStringLiteral("fld5"), QStringLiteral("fld6"),
          QStringLiteral("fld13"), QStringLiteral("fld14"), QStringLiteral("fld17")},
         {QStringLiteral("014/2016-17"), QString(), QStringLiteral("English"), QStringLiteral("History, Economics"),
          QVariant(), QVariant(), QString()}},
        {records_test::kSeema,
         {QStringLiteral("TCNo"), QStringLiteral("fld3"), QStringLiteral("fld13"), QStringLiteral("fld14"), QStringLiteral("ext")},
         {QStringLiteral("015/2016-17"), QString(), QStringLiteral("2017-05-06"), QStringLiteral("2017-05-06"), 1}},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.sid);
        for (int i = 0; i < e.columns.size(); ++i) {
            // The column name is passed to the lookup as Latin-1 bytes.
            const QVariant value = certificate(e.columns[i].toLatin1().constData(), e.sid);
            // Null-ness is compared on its own first, so a null column and an empty text are told
            // apart. Only the non-null values are then compared as text.
            EXPECT_EQ(value.isNull(), e.values[i].isNull()) << e.columns[i].toStdString();
            if (!e.values[i].isNull()) {
                EXPECT_EQ(value.toString(), e.values[i].toString()) << e.columns[i].toStdString();
            }
        }
    }
    // Four rows in all: student 5's certificate from SetUp plus the three added.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 4);
    EXPECT_TRUE(scalar("SELECT F3 FROM Info WHERE AC = '2016-17'").isNull()) << "the year's serial is not advanced";
    // No imported row gets orgissued or fld29 set.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC WHERE orgissued > 0 OR fld29 > 0").toInt(), 0);

    // A re-run examines every row again: what was added is now a duplicate.
    const records::TCImportOutcome again = records::ImportTCSheet(db(), read);
    EXPECT_EQ(again.added, 0);
    // The first row examined again, row 3, now finds its own TC number and is reported as a
    // duplicate.
    EXPECT_EQ(again.rows.front().result, QStringLiteral("Not Copied: Duplicate TC No"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM regTC").toInt(), 4);
}

TEST_F(TCImportTest, ARowThatCannotBeSavedIsToldAndNotCounted) {
    // The trigger aborts any insert for student 4 with the message "register full", so only that
    // row's save fails.
    db().execScript(QStringLiteral("CREATE TRIGGER refuse_meena BEFORE INSERT ON regTC WHEN NEW.StudentID = 4 "
                                   "BEGIN SELECT RAISE(ABORT, 'register full'); END;"));
    FixtureSheet sheet{QStringLiteral("Sheet1"), sheet_fixtures::Headings(19)};
    // Row 3 is student 4, whose insert fails. Row 4 is a new number for student A1.
    for (const auto& r : {certificateRow(3, 1, QStringLiteral("A4"), QStringLiteral("020/2016-17")),
                          certificateRow(4, 2, QStringLiteral("A1"), QStringLiteral("021/2016-17"))})
        sheet.cells.insert(sheet.cells.end(), r.begin(), r.end());
    const records::TCImportOutcome outcome = records::ImportTCSheet(db(), sheetOf(sheet));
    ASSERT_EQ(outcome.rows.size(), 2u);
    // The failed row's result carries the database's message after the "Not Copied: " prefix.
    EXPECT_TRUE(outcome.rows[0].result.startsWith(QStringLiteral("Not Copied: ")));
    EXPECT_TRUE(outcome.rows[0].result.contains(QStringLiteral("register full")));
    EXPECT_TRUE(outcome.rows[0].arialFont);
    // The failure does not stop the walk: the next row is still saved.
    EXPECT_EQ(outcome.rows[1].result, QStringLiteral("Copied Successfully"));
    EXPECT_EQ(outcome.added, 1);
    // No certificate row exists for student 4 after the failed insert.
    EXPECT_TRUE(certificate("TCNo", 4).isNull());
}

TEST_F(TCImportTest, ControlCharactersOfCellsStayOutOfTheRegister) {
    // NUL and another C0 code, as a workbook carries them (_x0000_, _x0001_), in the looked-up
    // numbers and in the texts stored.
    FixtureSheet sheet{QStringLiteral("Sheet1"), sheet_fixtures::Headings(19)};
    // The placeholders "~" and "^" mark where the control codes go once the sheet XML is
    // rewritten.
    const auto row = certificateRow(3, 1, QStringLiteral("A~4"), QStringLiteral("020/2016^-17"),
                                    {{4, QStringLiteral("Second~ PUC^")}, {13, QStringLiteral("Good^ conduct")}});
    sheet.cells.insert(sheet.cells.end(), row.begin(), row.end());
    const QString plain = folders_.root() + QStringLiteral("/plain.xlsx");
    const QString escaped = folders_.root() + QStringLiteral("/escaped.xlsx");
    sheet_fixtures::WriteWorkbook(plain, {sheet});
    // Only the worksheet part is edited. "~" becomes the workbook escape for NUL and "^" the
    // escape for code 1.
    workbook_testing::RepackWorkbook(plain, escaped,
                                     {.part = QStringLiteral("xl/worksheets/sheet1.xml"), .edits = {{"~", "_x0000_"}, {"^", "_x0001_"}}});
    const workbook::Sheet read = workbook::Workbook(escaped).sheet(0);
    // The reader decodes the escape into a real NUL character, so the import really sees one.
    ASSERT_EQ(read.text(3, 2), QStringLiteral("A") + QChar(0) + QStringLiteral("4"));
    const records::TCImportOutcome outcome = records::ImportTCSheet(db(), read);
    EXPECT_EQ(results(outcome), QStringList{QStringLiteral("3 Copied Successfully (Arial)")});
    // The control code is dropped, not replaced, in the TC number. The same happens to "A" NUL
    // "4", which still finds student 4.
    EXPECT_EQ(certificate("TCNo", 4).toString(), QStringLiteral("020/2016-17"));
    // Column D's "Second PUC" keeps its own space once both codes are removed.
    EXPECT_EQ(certificate("fld1", 4).toString(), QStringLiteral("Second PUC"));
    EXPECT_EQ(certificate("fld17", 4).toString(), QStringLiteral("Good conduct"));
}

}  // namespace tc_import_test
