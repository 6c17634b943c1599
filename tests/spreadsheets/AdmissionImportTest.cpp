/*
 * Tests the admission-register import, where each row of a register sheet becomes a Students
 * record or is refused with a status text. The fixture builds each workbook with WorkbookWriter
 * from a map of row numbers to cells. It opens a fresh template database and reads results back
 * through SQL on Students, keyed by admission number and ext. The tests cover field conversions
 * and refusals, the admission-number and date rules, how record rows and the sheet's course are
 * found, re-import and external registers, and control characters removed from cell texts.
 */
#include "spreadsheets/AdmissionImport.h"

#include "platform/workbook/WorkbookWriter.h"

#include "../platform/workbook/OpenPyxl.h"
#include "TempFolders.h"
#include "TemplateDatabase.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <map>

using namespace admission_import;
using workbook::Sheet;

namespace {

// One data row: column -> text; a column-26 or column-7 value written as a date cell when the
// test gives a QDate in dates.
struct SheetRow {
    // Maps a column number to cell text; each entry is written as a text cell.
    std::map<int, QString> cells;
    // Maps a column number to a date; these are written as real date cells, so the import sees a
    // date rather than a string.
    std::map<int, QDate> dates;
};

class AdmissionImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own copy of the template database under the temporary data folder.
        database_ = testing_support::OpenTemplateCopy(folders_.dataFolder() + QStringLiteral("/pua"));
        // Students.slno comes with the start-up's schema upgrade, not with the template.
        if (!database_->columnExists(QStringLiteral("Students"), QStringLiteral("slno")))
            database_->exec(QStringLiteral("ALTER TABLE Students ADD COLUMN slno INTEGER"));
    }

    // Builds the workbook and returns its first sheet, the one the import reads.
    Sheet sheetOf(const std::map<int, SheetRow>& rows) { return workbook::Workbook(bookOf(rows)).sheet(0); }
    QString bookOf(const std::map<int, SheetRow>& rows) {
        // The counter gives each workbook of a test its own file name: reg1.xlsx, reg2.xlsx and so
        // on.
        const QString path = folders_.root() + QStringLiteral("/reg%1.xlsx").arg(++sheets_);
        {
            // The inner scope ends the writer's lifetime before the path is returned and opened
            // for reading.
            workbook::WorkbookWriter writer(path);
            writer.addSheet(QStringLiteral("Register"));
            // Row 1 holds eleven header texts, the count that marks a sheet as an admission
            // register; records start at kFirstDataRow.
            for (int c = 1; c <= 11; ++c) writer.writeText(1, c, QStringLiteral("H%1").arg(c));
            for (const auto& [row, data] : rows) {
                for (const auto& [column, text] : data.cells) writer.writeText(row, column, text);
                for (const auto& [column, date] : data.dates) writer.writeDate(row, column, date);
            }
            writer.save();
        }
        return path;
    }

    // A complete valid row of serial n.
    static SheetRow validRow(int serial, const QString& name) {
        SheetRow r;
        // Only the mandatory fields are set: the serial, admission year 2013, the name, the course
        // in column 22 and the admission number in column 27, equal to the serial. For example,
        // serial 5 is stored as 0005/2013-14.
        r.cells = {{1, QString::number(serial)}, {2, QStringLiteral("2013")}, {3, name}, {22, QStringLiteral("S")},
                   {27, QString::number(serial)}};
        return r;
    }

    std::vector<RowResult> import(const Sheet& sheet, int ext = 0) {
        // Imports exactly the rows that RecordRows finds from the first data row; ext 0 is the
        // regular register and any other value an external one.
        return ImportRows(*database_, sheet, RecordRows(sheet, kFirstDataRow), ext);
    }

    QVariant field(const QString& admitNo, const QString& column, int ext = 0) {
        // The column name is pasted into the SQL while the admission number and ext are bound, so
        // a record is found by both.
        return database_->scalar(QStringLiteral("SELECT %1 FROM Students WHERE AdmitNo = ? AND ext = ?").arg(column),
                                 {admitNo, ext});
    }
    int students() { return database_->scalar(QStringLiteral("SELECT COUNT(*) FROM Students")).toInt(); }

    testing_support::TempFolders folders_;
    std::unique_ptr<db::Database> database_;
    int sheets_ = 0;
};

TEST_F(AdmissionImportTest, RowsThroughEveryConversionAndRefusal) {
    SheetRow full;
    // Every column from 1 to 28 except 26 holds text that needs converting; column 26, the
    // admission date, is a real date cell.
    full.cells = {{1, QStringLiteral("7")},           {2, QStringLiteral("2011")},
                  {3, QStringLiteral("k.s.RAMESH  kumar")},
                  {4, QString::fromUtf16(u"\u20AC\u00AB\u00E6")},  // Nudi bytes 0x80 0xAB 0xE6 as Excel keeps them
                  {5, QStringLiteral("  SAVITHA  ")},  {6, QStringLiteral("shankar rao")},
                  {7, QStringLiteral("6/1/1996")},    {8, QStringLiteral("b")},
                  {9, QStringLiteral("yes")},         {10, QStringLiteral(" 0123456789012345 ")},
                  {11, QStringLiteral("2011")},       {12, QStringLiteral("april")},
                  {13, QStringLiteral("kannada")},    {14, QStringLiteral("h")},
                  {15, QStringLiteral("Vokkaliga")},  {16, QStringLiteral("3a")},
                  {17, QStringLiteral("12 Main Road")}, {18, QStringLiteral("Hassan")},
                  {19, QStringLiteral("Arsikere")},   {20, QStringLiteral("Hassan")},
                  {21, QStringLiteral("9876543210")}, {22, QStringLiteral("Commerce")},
                  {23, QStringLiteral("01022122")},   {24, QStringLiteral("304")},
                  {25, QStringLiteral("english")},    {27, QStringLiteral("37/12-13")},
                  {28, QStringLiteral("Hassan")}};
    full.dates = {{26, QDate(2012, 7, 15)}};
    // An admission year of 1949 is refused.
    SheetRow noYear = validRow(2, QStringLiteral("A"));
    noYear.cells[2] = QStringLiteral("1949");
    // The serial is not a number; the rest of the row is valid.
    SheetRow badSerial = validRow(0, QStringLiteral("B"));
    badSerial.cells[1] = QStringLiteral("x");
    // A name made only of spaces counts as no name.
    SheetRow noName = validRow(4, QStringLiteral("  "));
    SheetRow noNumber = validRow(5, QStringLiteral("E"));
    // An admission number without digits counts as missing.
    noNumber.cells[27] = QStringLiteral("abc");
    SheetRow badDates = validRow(6, QStringLiteral("F"));
    // This row is stored despite its faults. The impossible birth date and the unreadable
    // admission date are only reported, and the short codes in columns 8, 9, 12, 14, 16, 22 and 25
    // test the digit and letter forms of those fields.
    badDates.cells[7] = QStringLiteral("31/31/1996");
    badDates.cells[26] = QStringLiteral("someday");
    badDates.cells[8] = QStringLiteral("0");
    badDates.cells[9] = QStringLiteral("N");
    badDates.cells[12] = QStringLiteral("2");
    badDates.cells[14] = QStringLiteral("X");  // no religion: left unwritten
    badDates.cells[16] = QStringLiteral("2");
    badDates.cells[25] = QStringLiteral("1");
    badDates.cells[22] = QStringLiteral("2");

    const Sheet sheet = sheetOf({{4, full}, {5, noYear}, {6, badSerial}, {7, noName}, {8, noNumber}, {9, badDates}});
    const auto results = import(sheet);
    ASSERT_EQ(results.size(), 6u);
    // The full row's admission number 37/12-13 comes out padded to four digits, with its two-digit
    // year range widened to 2012-13.
    EXPECT_EQ(results[0].status, QStringLiteral("0037/2012-13 - Imported Successfully"));
    EXPECT_EQ(results[1].status, QStringLiteral("Admition Year Not Correct"));
    EXPECT_EQ(results[2].status, QStringLiteral("Incorrect Serial Number"));
    EXPECT_EQ(results[3].status, QStringLiteral("Student Name is mandatory"));
    EXPECT_EQ(results[4].status, QStringLiteral("Admission Number is mandatory - Not  imported"));
    // A row with bad dates is still stored, and its status lists each date error; with no readable
    // admission date, the admission number takes its year range from column 2.
    EXPECT_EQ(results[5].status, QStringLiteral("0006/2013-14 - Imported Successfully; Error in Birth Date; "
                                                "0006/2013-14 - Error in Admition Date"));
    // Only the first and last rows are stored; the four refused rows add nothing.
    EXPECT_EQ(students(), 2);

    const QString a = QStringLiteral("0037/2012-13");
    // For the full row: names are trimmed, spaces collapsed and title-cased, with initials spaced.
    // Further, b gives Sex 1, yes gives PH Other, and the registration number is cut to its first
    // twelve characters after trimming. April gives Sess 1, h gives Hindu and 3a gives IIIA.
    // Columns 17 and 18 are joined with CRLF into pAdd, the code 304 is padded to 0304, and the
    // Nudi text is held as its single-byte values.
    const std::pair<const char*, QVariant> expected[] = {
        {"slno", 7},
        {"ext", 0},
        {"AdmitClass", QStringLiteral("1")},
        {"Name", QStringLiteral("K. S. Ramesh Kumar")},
        {"Hesaru", QString::fromLatin1("\x80\xAB\xE6")},
        {"mName", QStringLiteral("Savitha")},
        {"fName", QStringLiteral("Shankar Rao")},
        {"DOB", QStringLiteral("1996-06-01")},
        {"Sex", 1},
        {"PH", QStringLiteral("Other")},
        {"SSLCRg", QStringLiteral("012345678901")},
        {"SSLCYr", QStringLiteral("2011")},
        {"Sess", 1},
        {"sslcmn", QStringLiteral("april")},
        {"LMOI", QStringLiteral("Kannada")},
        {"Religion", QStringLiteral("Hindu")},
        {"Caste", QStringLiteral("Vokkaliga")},
        {"Category", QStringLiteral("IIIA")},
        {"pAdd", QStringLiteral("12 Main Road\r\nHassan")},
        {"pTaluk", QStringLiteral("Arsikere")},
        {"Core", 2},
        {"Comb", QStringLiteral("01022122")},
        {"Lang", QStringLiteral("0304")},
        {"CMOI", QStringLiteral("English")},
        {"AdmitDate", QStringLiteral("2012-07-15")},
        {"BirthPlace", QStringLiteral("Hassan")},
    };
    for (const auto& [column, value] : expected)
        EXPECT_EQ(field(a, QLatin1String(column)).toString(), value.toString()) << column;
    // For a new student, sid and ID hold the same value.
    EXPECT_EQ(field(a, QStringLiteral("sid")), field(a, QStringLiteral("ID")));

    const QString b = QStringLiteral("0006/2013-14");
    // In the faulty row, the impossible birth date and the religion letter X leave those fields
    // NULL. The unreadable admission date falls back to 1 June of the column-2 year. Also, 0 gives
    // Sex 0, N gives No, 2 gives session 2 with month June and category ST, and 1 gives Kannada
    // medium. A row without a language code gets 0102, and no address gives an empty pAdd.
    EXPECT_TRUE(field(b, QStringLiteral("DOB")).isNull());
    EXPECT_TRUE(field(b, QStringLiteral("Religion")).isNull());
    EXPECT_EQ(field(b, QStringLiteral("AdmitDate")).toString(), QStringLiteral("2013-06-01"));
    EXPECT_EQ(field(b, QStringLiteral("Sex")).toInt(), 0);
    EXPECT_EQ(field(b, QStringLiteral("PH")).toString(), QStringLiteral("No"));
    EXPECT_EQ(field(b, QStringLiteral("Sess")).toInt(), 2);
    EXPECT_EQ(field(b, QStringLiteral("sslcmn")).toString(), QStringLiteral("June"));
    EXPECT_EQ(field(b, QStringLiteral("Category")).toString(), QStringLiteral("ST"));
    EXPECT_EQ(field(b, QStringLiteral("CMOI")).toString(), QStringLiteral("Kannada"));
    EXPECT_EQ(field(b, QStringLiteral("Core")).toInt(), 2);
    EXPECT_EQ(field(b, QStringLiteral("Lang")).toString(), QStringLiteral("0102"));
    EXPECT_EQ(field(b, QStringLiteral("pAdd")).toString(), QString());

    // The log line holds the serial, a plus for a new student, the normalised admission number and
    // the name exactly as the sheet gave it, ended by CRLF.
    EXPECT_EQ(results[0].logLine(), QStringLiteral("7\t+ 0037/2012-13\tk.s.RAMESH  kumar\r\n"));
}

TEST_F(AdmissionImportTest, AdmissionNumbersYearsAndDates) {
    // Numbers are padded to four digits and given a year range from the year passed in, so 37 with
    // 2012 becomes 0037/2012-13. A number carrying its own range keeps it: 37/12-13 stays in
    // 2012-13 even with 2010 given. A four-digit range such as 2011-2012 is shortened to 2011-12,
    // and a five-digit number is not cut.
    const std::tuple<const char*, int, const char*> numbers[] = {
        {"37", 2012, "0037/2012-13"},          {"37/12-13", 2010, "0037/2012-13"},
        {"125/2011-2012", 2015, "0125/2011-12"}, {"5", 2013, "0005/2013-14"},
        {"12345/2001-02", 2001, "12345/2001-02"},
    };
    for (const auto& [text, year, normalised] : numbers)
        EXPECT_EQ(NormaliseAdmissionNumber(QLatin1String(text), year), QLatin1String(normalised)) << text;

    // For CourseOfCell, an empty cell and an unknown digit such as 7 give 1, while the letter b
    // gives 3. SheetCourse below treats these cells differently.
    const std::pair<const char*, int> courses[] = {{"", 1},  {"C", 2}, {"Commerce", 2}, {"Arts", 1},
                                                   {"Science", 3}, {"1", 1}, {"2", 2}, {"3", 3},
                                                   {"7", 1}, {"b", 3}};
    for (const auto& [text, course] : courses)
        EXPECT_EQ(CourseOfCell(workbook::Cell::fromText(QLatin1String(text))), course) << text;
    // A numeric cell is read by its value.
    EXPECT_EQ(CourseOfCell(workbook::Cell::fromNumber(2)), 2);

    // With no admission date, the date becomes 1 June of the column-2 year, 2013-06-01.
    SheetRow fallback = validRow(5, QStringLiteral("Year From Column Two"));  // column 26 empty
    SheetRow monthFirst = validRow(6, QStringLiteral("Month First"));
    // A text date whose first two parts can both be months is read month first, so 7/8/2014 is 8
    // July 2014. That year also moves the admission number's range to 2014-15.
    monthFirst.cells[26] = QStringLiteral("7/8/2014");
    monthFirst.cells[7] = QStringLiteral("13/01/1998");  // day first: 13 cannot be a month
    SheetRow earlyDate = validRow(7, QStringLiteral("Old Date"));
    earlyDate.dates[26] = QDate(1901, 3, 4);  // before 1950: the year comes from column 2
    import(sheetOf({{4, fallback}, {5, monthFirst}, {6, earlyDate}}));
    EXPECT_EQ(field(QStringLiteral("0005/2013-14"), QStringLiteral("AdmitDate")).toString(), QStringLiteral("2013-06-01"));
    EXPECT_EQ(field(QStringLiteral("0006/2014-15"), QStringLiteral("AdmitDate")).toString(), QStringLiteral("2014-07-08"));
    EXPECT_EQ(field(QStringLiteral("0006/2014-15"), QStringLiteral("DOB")).toString(), QStringLiteral("1998-01-13"));
    // The date before 1950 keeps its month and day but takes the year 2013 from column 2, giving
    // 2013-03-04.
    EXPECT_EQ(field(QStringLiteral("0007/2013-14"), QStringLiteral("AdmitDate")).toString(), QStringLiteral("2013-03-04"));
}

TEST_F(AdmissionImportTest, RecordRowsAndCourseCell) {
    // A single empty row between records does not end the list.
    std::map<int, SheetRow> gaps{{4, validRow(1, QStringLiteral("A"))}, {5, validRow(2, QStringLiteral("B"))},
                                 {7, validRow(3, QStringLiteral("C"))}};
    EXPECT_EQ(RecordRows(sheetOf(gaps), kFirstDataRow), (std::vector<int>{4, 5, 7}));
    // Rows 6 to 15 make ten rows without a record, since row 15's lone column-2 text does not
    // count as one, so the scan stops before row 16.
    std::map<int, SheetRow> late{{4, validRow(1, QStringLiteral("A"))}, {5, validRow(2, QStringLiteral("B"))},
                                 {16, validRow(3, QStringLiteral("C"))}, {15, SheetRow{{{2, QStringLiteral("x")}}, {}}}};
    EXPECT_EQ(RecordRows(sheetOf(late), kFirstDataRow), (std::vector<int>{4, 5})) << "row 16 is past the tenth empty row";

    // SheetCourse reads column 22 of the first data row. Unlike CourseOfCell, it gives 0 for an
    // empty cell or the letter B, and 3 for a single s.
    const std::pair<const char*, int> cells[] = {{"s", 3}, {"Science", 3}, {"2", 2}, {"B", 0}, {"", 0}, {"arts", 1}, {"C", 2}};
    for (const auto& [text, course] : cells) {
        SheetRow row = validRow(1, QStringLiteral("A"));
        row.cells[22] = QLatin1String(text);
        EXPECT_EQ(SheetCourse(sheetOf({{4, row}})), course) << text;
    }
}

TEST_F(AdmissionImportTest, ReimportExternalRegisterAndARowThatCannotBeStored) {
    // A trigger aborts the INSERT of the middle row, so the database's own error text reaches that
    // row's status.
    const Sheet sheet = sheetOf({{4, validRow(1, QStringLiteral("Asha"))}, {5, validRow(2, QStringLiteral("Fail Me"))},
                                 {6, validRow(3, QStringLiteral("Chandra"))}});
    database_->execScript(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON Students WHEN NEW.Name = 'Fail Me' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the database'); END;"));
    auto first = import(sheet);
    EXPECT_EQ(students(), 2);
    // The failure is reported for that row alone; the rows before and after it are stored.
    EXPECT_EQ(first[1].status, QStringLiteral("0002/2013-14 - Not imported: refused by the database"));
    EXPECT_FALSE(first[1].stored);
    EXPECT_TRUE(first[0].newStudent);

    // A second pass over the same sheet matches each admission number to its stored student,
    // marked by = rather than + in the log line.
    auto again = import(sheet);
    EXPECT_EQ(students(), 2) << "a second import adds nobody";
    EXPECT_FALSE(again[0].newStudent);
    EXPECT_TRUE(again[0].logLine().contains(QStringLiteral("\t= 0001/2013-14\t")));

    // The same serials as an external register: new external students, the regular ones untouched.
    SheetRow external = validRow(1, QStringLiteral("Other Person"));
    // ext 1 makes the same admission number a separate student, so regular and external records
    // live side by side under 0001/2013-14.
    const auto ext = import(sheetOf({{4, external}}), 1);
    EXPECT_TRUE(ext[0].newStudent);
    EXPECT_EQ(students(), 3);
    EXPECT_EQ(field(QStringLiteral("0001/2013-14"), QStringLiteral("Name"), 0).toString(), QStringLiteral("Asha"));
    EXPECT_EQ(field(QStringLiteral("0001/2013-14"), QStringLiteral("Name"), 1).toString(), QStringLiteral("Other Person"));
}

TEST_F(AdmissionImportTest, ControlCharactersOfCellsStayOutOfTheStoredTexts) {
    // NUL and another C0 code, as a workbook carries them (_x0000_, _x0001_); line breaks stay.
    SheetRow row = validRow(1, QStringLiteral("Ra~m^u"));
    row.cells[6] = QStringLiteral("Go^pal~");
    row.cells[17] = QStringLiteral("~Main Road");
    row.cells[18] = QStringLiteral("Near^ the\nTemple");
    const QString escaped = folders_.root() + QStringLiteral("/escaped.xlsx");
    // RepackWorkbook rewrites the shared strings so that each ~ becomes the escape for NUL and
    // each ^ the escape for U+0001. The assertion below confirms that the sheet reads those
    // characters back.
    workbook_testing::RepackWorkbook(bookOf({{4, row}}), escaped,
                                     {.part = QStringLiteral("xl/sharedStrings.xml"), .edits = {{"~", "_x0000_"}, {"^", "_x0001_"}}});
    const Sheet sheet = workbook::Workbook(escaped).sheet(0);
    ASSERT_EQ(sheet.text(4, 3), QStringLiteral("Ra") + QChar(0) + QStringLiteral("m") + QChar(1) + QStringLiteral("u"));
    const auto results = import(sheet);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].stored);
    // The import drops the control characters from every stored text. The newline inside column 18
    // survives, and columns 17 and 18 are still joined with CRLF.
    EXPECT_EQ(field(QStringLiteral("0001/2013-14"), QStringLiteral("Name")).toString(), QStringLiteral("Ramu"));
    EXPECT_EQ(field(QStringLiteral("0001/2013-14"), QStringLiteral("fName")).toString(), QStringLiteral("Gopal"));
    EXPECT_EQ(field(QStringLiteral("0001/2013-14"), QStringLiteral("pAdd")).toString(),
              QStringLiteral("Main Road\r\nNear the\nTemple"));
}

}  // namespace
