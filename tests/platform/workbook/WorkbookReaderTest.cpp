/*
 * Checks the workbook reader against workbooks built by openpyxl through RunPython, sample files
 * named by SampleWorkbook, and damaged copies written to a temporary folder. Each test opens a
 * Workbook, takes Sheets from it by index counted from 0, and reads cells by row and column
 * counted from 1, or by address, checking kind, text and date. A fixture turns what the reader
 * throws on bad files into a WorkbookError kind or message, and for truncated or flipped bytes it
 * only requires an error rather than a crash. The free helpers for addresses, column letters,
 * number texts and date serials are checked on their own.
 */
#include "platform/workbook/WorkbookReader.h"

#include "OpenPyxl.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace workbook;
using workbook_testing::LongSharedString;
using workbook_testing::RepackWorkbook;
using workbook_testing::SheetOfOnes;
using workbook_testing::SmallPartBounds;
using workbook_testing::RunPython;
using workbook_testing::SampleWorkbook;

namespace {

// Returns the first sheet by value; callers read that Sheet after the Workbook it came from has
// gone out of scope.
Sheet firstSheet(const QString& sample) {
    Workbook book(SampleWorkbook(sample));
    return book.sheet(0);
}

TEST(WorkbookReader, ValueKindsOfAnOpenpyxlWorkbook) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.xlsx"));
    // The Python child writes one cell of each kind into a sheet named Register, adds a second
    // sheet, makes it the active one and saves to the path given as its first argument. B7 and
    // AC4000 leave empty rows and columns around them, so the reader has to place cells by their
    // addresses.
    RunPython(QStringLiteral(R"(
import sys, datetime, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = 'Register'
ws['A1'] = 'text'; ws['B1'] = 12; ws['C1'] = 0.1; ws['D1'] = True
ws['E1'] = datetime.date(2013, 6, 1); ws['E1'].number_format = 'dd/mm/yyyy'
ws['F1'] = 41426; ws['F1'].number_format = 'yyyy"年"m"月"d"日"'
ws['G1'] = 0.5; ws['G1'].number_format = 'h:mm'
ws['H1'] = 1e20; ws['I1'] = -3.25
ws['B7'] = 'sparse'; ws['AC4000'] = 'far'
ws2 = wb.create_sheet('Second')
ws2['A1'] = 'two'
wb.active = 1
wb.save(sys.argv[1])
)"), {path});
    Workbook book(path);
    EXPECT_EQ(book.sheetNames(), (QStringList{QStringLiteral("Register"), QStringLiteral("Second")}));
    // openpyxl's wb.active = 1 made the second sheet active, and indexes count from 0; an unknown
    // sheet name gives -1.
    EXPECT_EQ(book.activeSheet(), 1);
    EXPECT_EQ(book.sheetIndex(QStringLiteral("Second")), 1);
    EXPECT_EQ(book.sheetIndex(QStringLiteral("Third")), -1);
    const Sheet s = book.sheet(0);
    EXPECT_EQ(s.cell(1, 1).kind, CellKind::Text);
    EXPECT_EQ(s.cell(1, 1).text, QStringLiteral("text"));
    EXPECT_EQ(s.cell(1, 2).kind, CellKind::Number);
    EXPECT_EQ(s.text(1, 2), QStringLiteral("12"));
    EXPECT_EQ(s.text(1, 3), QStringLiteral("0.1"));
    EXPECT_EQ(s.cell(1, 4).kind, CellKind::Boolean);
    EXPECT_EQ(s.text(1, 4), QStringLiteral("TRUE"));
    // E1 holds a date and F1 the bare serial 41426 with a custom format; both read as 2013-06-01,
    // the day SerialFromDate maps to 41426 further down.
    EXPECT_EQ(s.cell(1, 5).kind, CellKind::Date);
    EXPECT_EQ(s.cell(1, 5).dateTime.date(), QDate(2013, 6, 1));
    EXPECT_EQ(s.cell(1, 6).kind, CellKind::Date) << "custom format with year, month and day codes";
    EXPECT_EQ(s.cell(1, 6).dateTime.date(), QDate(2013, 6, 1));
    EXPECT_EQ(s.cell(1, 7).kind, CellKind::Number) << "a time format is no date";
    EXPECT_EQ(s.text(1, 8), QStringLiteral("1e+20"));
    EXPECT_EQ(s.text(1, 9), QStringLiteral("-3.25"));
    EXPECT_EQ(s.cell(QStringLiteral("B7")).text, QStringLiteral("sparse"));
    // B6 and A7 read empty although B7 holds a cell, so a filled neighbour fills nothing else.
    EXPECT_TRUE(s.cell(6, 2).isEmpty());
    EXPECT_TRUE(s.cell(7, 1).isEmpty());
    // AC is column 29 (1 × 26 + 3), and row 4000 is also the last row the sheet reports.
    EXPECT_EQ(s.cell(4000, 29).text, QStringLiteral("far"));
    EXPECT_EQ(s.lastRow(), 4000);
    EXPECT_EQ(book.sheet(1).text(1, 1), QStringLiteral("two"));
}

TEST(WorkbookReader, SamplesOfOtherWriters) {
    // Excel's cached error values of formulas, booleans and dates of both systems.
    const Sheet errors = firstSheet(QStringLiteral("calamine/errors.xlsx"));
    EXPECT_EQ(errors.cell(1, 1).kind, CellKind::Error);
    EXPECT_EQ(errors.text(1, 1), QStringLiteral("#DIV/0!"));
    EXPECT_EQ(errors.text(7, 1), QStringLiteral("#N/A"));
    EXPECT_TRUE(errors.cell(20, 1).isEmpty());

    const Sheet types = firstSheet(QStringLiteral("libxlsxwriter/types02.xlsx"));
    EXPECT_EQ(types.text(1, 1), QStringLiteral("TRUE"));
    EXPECT_EQ(types.text(2, 1), QStringLiteral("FALSE"));

    // Both samples hold the same dates, and only the one whose name contains 1904 should report
    // date1904(), so the reader has to take the epoch from the file to get 2021-01-01 out of
    // either.
    for (const QString& name : {QStringLiteral("calamine/date.xlsx"), QStringLiteral("calamine/date_1904.xlsx")}) {
        Workbook book(SampleWorkbook(name));
        const Sheet dates = book.sheet(0);
        EXPECT_EQ(book.date1904(), name.contains(u"1904")) << name.toStdString();
        EXPECT_EQ(dates.cell(1, 1).kind, CellKind::Date) << name.toStdString();
        EXPECT_EQ(dates.cell(1, 1).dateTime.date(), QDate(2021, 1, 1)) << name.toStdString();
        EXPECT_EQ(dates.cell(2, 1).dateTime.date(), QDate(2021, 1, 2)) << name.toStdString();
        EXPECT_EQ(dates.cell(3, 1).kind, CellKind::Number) << "a duration";
        EXPECT_EQ(dates.text(1, 2), QStringLiteral("15"));
    }
}

// Each case names a sample, a cell and the text the reader must give for it; an empty QString is
// expected where the cell reads as empty.
TEST(WorkbookReader, StringsSharedInlineAndEscaped) {
    struct Case {
        const char* sample;
        int row, column;
        QString expected;
    } cases[] = {
        {"calamine/has_x000D_.xlsx", 1, 1, QStringLiteral("ABC\r\nDEF")},
        {"calamine/inlineStr_cdata.xlsx", 1, 1, QStringLiteral("Hello CDATA")},
        {"calamine/inlineStr_cdata.xlsx", 2, 1, QStringLiteral("12345")},
        {"calamine/richtext-namespaced.xlsx", 1, 1, QStringLiteral("inline string\nLine 2\nLine 3")},
        {"calamine/rph.xlsx", 1, 1, QStringLiteral("課きく\u3000毛こ")},  // phonetic runs left out
        {"calamine/nonstandard-xml-ns-prefix.xlsx", 1, 2, QStringLiteral("b")},
        {"calamine/nonstandard-xml-ns-prefix.xlsx", 3, 2, QStringLiteral("4")},
        {"calamine/empty_shared_string.xlsx", 1, 1, QStringLiteral("abc")},
        {"calamine/empty_shared_string.xlsx", 2, 1, QString()},
        {"calamine/merge_cells.xlsx", 2, 2, QStringLiteral("Chunk Merged")},
        {"calamine/merge_cells.xlsx", 1, 2, QString()},  // covered by the merge: empty
        {"calamine/non_monotonic_si.xlsx", 1, 3, QStringLiteral("3")},
        {"libxlsxwriter/simple01.xlsx", 1, 1, QStringLiteral("Hello")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstSheet(QString::fromLatin1(c.sample)).text(c.row, c.column), c.expected)
            << c.sample << " " << c.row << "," << c.column;
    }
    // The expected list holds all four sheets of the sample in file order, those named Hidden and
    // VeryHidden and the chart sheet included.
    Workbook sheets(SampleWorkbook(QStringLiteral("calamine/any_sheets.xlsx")));
    EXPECT_EQ(sheets.sheetNames(), (QStringList{QStringLiteral("Visible"), QStringLiteral("Hidden"),
                                                QStringLiteral("VeryHidden"), QStringLiteral("Chart")}));
}

TEST(WorkbookReader, AddressesAndNumberTexts) {
    int row = 0, column = 0;
    ASSERT_TRUE(ParseCellAddress(u"B7", &row, &column));
    EXPECT_EQ(row, 7);
    EXPECT_EQ(column, 2);
    ASSERT_TRUE(ParseCellAddress(u"$AC$4", &row, &column));
    EXPECT_EQ(column, 29);
    // XFD is 24 × 676 + 6 × 26 + 4 = 16384 and row 1048576 is accepted, while XFE1 and A1048577
    // below, one past either, are refused.
    EXPECT_TRUE(ParseCellAddress(u"XFD1048576", &row, &column));
    // Each of these fails: an empty text, a row or a column alone, row 0, a cell past the bounds,
    // or characters after the row.
    for (const char16_t* bad : {u"", u"7", u"B", u"B0", u"XFE1", u"A1048577", u"B7x"})
        EXPECT_FALSE(ParseCellAddress(bad, &row, &column)) << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(ColumnLetters(26), QStringLiteral("Z"));
    EXPECT_EQ(ColumnLetters(27), QStringLiteral("AA"));
    EXPECT_EQ(NumberText(2012), QStringLiteral("2012"));
    // The text carries as many digits as the double needs, here 16, while 2012 gets no decimal
    // point.
    EXPECT_EQ(NumberText(1.0 / 3), QStringLiteral("0.3333333333333333"));
    // In the 1900 system serials 60 and 61 are expected on consecutive days, 28 February and 1
    // March 1900; in the 1904 system serial 0 is 1 January 1904.
    EXPECT_EQ(DateFromSerial(60, false).date(), QDate(1900, 2, 28));
    EXPECT_EQ(DateFromSerial(61, false).date(), QDate(1900, 3, 1));
    EXPECT_EQ(DateFromSerial(0, true).date(), QDate(1904, 1, 1));
    EXPECT_EQ(SerialFromDate(QDate(2013, 6, 1)), 41426);
}

// Helpers for tests that feed the reader bad files, each written into dir_, a temporary folder the
// fixture owns.
class WorkbookReaderDamage : public ::testing::Test {
protected:
    // Writes the bytes under the name in the fixture's folder and returns the path; writing a name
    // again replaces the earlier file.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Gives an empty array when the file cannot be opened, which the truncation test asserts
    // against.
    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The message of the error met opening the workbook and reading every sheet; empty when none.
    static QString damageOf(const QString& path) {
        try {
            Workbook book(path);
            for (int i = 0; i < book.sheetCount(); ++i) book.sheet(i);
        } catch (const WorkbookError& e) {
            EXPECT_EQ(e.kind(), WorkbookError::Kind::Damaged) << e.message().toStdString();
            return e.message();
        }
        return QString();
    }
    // Returns the kind of the first error met; a file that opens and reads without error is
    // recorded as a failure by ADD_FAILURE.
    static WorkbookError::Kind openError(const QString& path) {
        try {
            Workbook book(path);
            for (int i = 0; i < book.sheetCount(); ++i) book.sheet(i);
        } catch (const WorkbookError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "no error for " << path.toStdString();
        return WorkbookError::Kind::CannotWrite;
    }
    // Opens and reads every sheet; an error is fine, a crash is not.
    static void readAnyway(const QString& path) {
        try {
            Workbook book(path);
            for (int i = 0; i < book.sheetCount(); ++i) {
                const Sheet s = book.sheet(i);
                s.text(1, 1);
            }
        } catch (const WorkbookError&) {
        }
    }
    QTemporaryDir dir_;
};

TEST_F(WorkbookReaderDamage, FilesThatAreNoWorkbookGiveErrors) {
    // A path that does not exist gives CannotOpen, unlike the files below that exist but are no
    // workbook.
    EXPECT_EQ(openError(dir_.filePath(QStringLiteral("missing.xlsx"))), WorkbookError::Kind::CannotOpen);
    EXPECT_EQ(openError(SampleWorkbook(QStringLiteral("calamine/pass_protected.xlsx"))), WorkbookError::Kind::NotXlsx);
    // Eight header bytes and 504 zeros make a 512-byte file, which the reader must call NotXlsx,
    // as for the password-protected sample, and not Damaged.
    QByteArray ole = QByteArray::fromHex("D0CF11E0A1B11AE1");
    ole.append(504, '\0');
    EXPECT_EQ(openError(write(QStringLiteral("old.xls"), ole)), WorkbookError::Kind::NotXlsx);
    // Plain text, an empty file and the first half of a good workbook are all Damaged: they exist
    // but cannot be read as a workbook.
    EXPECT_EQ(openError(write(QStringLiteral("text.xlsx"), "Name,Class\n")), WorkbookError::Kind::Damaged);
    EXPECT_EQ(openError(write(QStringLiteral("empty.xlsx"), QByteArray())), WorkbookError::Kind::Damaged);
    const QByteArray sample = bytesOf(SampleWorkbook(QStringLiteral("libxlsxwriter/simple01.xlsx")));
    EXPECT_EQ(openError(write(QStringLiteral("half.xlsx"), sample.left(sample.size() / 2))),
              WorkbookError::Kind::Damaged);
    // A zip without the workbook part, and one whose sheet is not XML.
    const QString noWorkbook = dir_.filePath(QStringLiteral("noworkbook.xlsx"));
    const QString badXml = dir_.filePath(QStringLiteral("badxml.xlsx"));
    // Copies the sample twice: the first copy leaves out xl/workbook.xml, the second replaces the
    // first sheet with XML whose c element is never closed.
    RunPython(QStringLiteral(R"(
import sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], 'w') as a, zipfile.ZipFile(sys.argv[3], 'w') as b:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename != 'xl/workbook.xml':
            a.writestr(item, data)
        b.writestr(item, b'<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></row>' if item.filename == 'xl/worksheets/sheet1.xml' else data)
)"),
              {SampleWorkbook(QStringLiteral("libxlsxwriter/simple01.xlsx")), noWorkbook, badXml});
    EXPECT_EQ(openError(noWorkbook), WorkbookError::Kind::Damaged);
    EXPECT_EQ(openError(badXml), WorkbookError::Kind::Damaged);
}

TEST_F(WorkbookReaderDamage, TruncatedAndFlippedCopiesNeverCrash) {
    for (const QString& name : {QStringLiteral("libxlsxwriter/simple01.xlsx"), QStringLiteral("calamine/errors.xlsx"),
                                QStringLiteral("calamine/richtext-namespaced.xlsx")}) {
        const QByteArray sample = bytesOf(SampleWorkbook(name));
        ASSERT_FALSE(sample.isEmpty());
        // About 97 offsets per sample: a file of 9700 bytes gets a step of 100, and the max keeps
        // the step at 1 for a file under 97 bytes.
        const qsizetype step = std::max<qsizetype>(1, sample.size() / 97);
        for (qsizetype offset = 0; offset < sample.size(); offset += step) {
            // Each offset gives two files, one cut to offset bytes (the first of them empty) and
            // one with the byte at offset XORed with 0x5A.
            readAnyway(write(QStringLiteral("cut.xlsx"), sample.left(offset)));
            QByteArray flipped = sample;
            flipped[offset] = char(flipped[offset] ^ 0x5A);
            readAnyway(write(QStringLiteral("flipped.xlsx"), flipped));
        }
    }
}

TEST_F(WorkbookReaderDamage, PartsPastTheirBoundAreRefusedNamingThePart) {
    // Small bombs: parts of a few hundred KB that deflate to a few KB, against bounds of 64 KB.
    const SmallPartBounds bounds(64 * 1024, 64 * 1024);
    const QByteArray strings = LongSharedString();
    const QByteArray sheet = SheetOfOnes(1, 10000);
    ASSERT_GT(sheet.size(), 200 * 1024);
    struct Case {
        const char* name;
        QString part;
        QByteArray content;
        QString damage;
    };
    // Each part is packed once with no damage and once with damage "size"; the first must fail
    // with the bound message, the second with it or with any message naming the part.
    const Case cases[] = {
        {"shared strings declaring their size", QStringLiteral("xl/sharedStrings.xml"), strings, {}},
        {"shared strings understating it", QStringLiteral("xl/sharedStrings.xml"), strings, QStringLiteral("size")},
        {"sheet declaring its size", QStringLiteral("xl/worksheets/sheet1.xml"), sheet, {}},
        {"sheet understating it", QStringLiteral("xl/worksheets/sheet1.xml"), sheet, QStringLiteral("size")},
    };
    const QString source = SampleWorkbook(QStringLiteral("libxlsxwriter/simple01.xlsx"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QStringLiteral("bomb.xlsx"));
        RepackWorkbook(source, path, {.part = c.part, .content = c.content, .damage = c.damage});
        // The packed file must stay under a quarter of the part's unpacked size, so a refusal here
        // comes from what the part unpacks to, the file itself being small.
        ASSERT_LT(QFileInfo(path).size() * 4, c.content.size()) << "a bomb, if a small one";
        const QString message = damageOf(path);
        EXPECT_TRUE(message.contains(c.part + QStringLiteral(" is larger than 64 KB unpacked")) ||
                    (!c.damage.isEmpty() && message.contains(c.part)))
            << message.toStdString();
    }
    // Within the bounds the same parts read.
    const SmallPartBounds roomy(1024 * 1024, 1024 * 1024);
    RepackWorkbook(source, dir_.filePath(QStringLiteral("big.xlsx")),
                   {.part = QStringLiteral("xl/worksheets/sheet1.xml"), .content = sheet});
    Workbook book(dir_.filePath(QStringLiteral("big.xlsx")));
    const Sheet s = book.sheet(0);
    EXPECT_EQ(s.lastRow(), 10000);
    EXPECT_EQ(s.text(10000, 1), QStringLiteral("1"));
}

TEST_F(WorkbookReaderDamage, ChecksumErrorsAreDamageNamingThePart) {
    const QString source = dir_.filePath(QStringLiteral("phone.xlsx"));
    // A2 gets 9900000000, past 2^32, so the value read back below is compared as a double.
    RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws['A1'] = 'Phone'; ws['A2'] = 9900000000
wb.save(sys.argv[1])
)"),
              {source});
    struct Case {
        const char* name;
        bool deflated;
        QString damage;
    };
    // The stored case turns 9900000000 into 9900000700, one character of the part changed; the
    // deflated case gives the part a different checksum.
    const Case cases[] = {
        {"stored part with one byte changed", false, QStringLiteral("replace:9900000000:9900000700")},
        {"deflated part with another checksum", true, QStringLiteral("crc")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir_.filePath(QStringLiteral("damaged.xlsx"));
        RepackWorkbook(source, path, {.part = QStringLiteral("xl/worksheets/sheet1.xml"), .deflated = c.deflated, .damage = c.damage});
        // The message must end with the checksum note naming the part; damageOf runs a second time
        // only for the failure text.
        EXPECT_TRUE(damageOf(path).endsWith(QStringLiteral("(checksum error in xl/worksheets/sheet1.xml)"))) << damageOf(path).toStdString();
        // Undamaged, the same packing reads.
        RepackWorkbook(source, path, {.part = QStringLiteral("xl/worksheets/sheet1.xml"), .deflated = c.deflated});
        EXPECT_EQ(Workbook(path).sheet(0).cell(2, 1).number, 9900000000.0);
    }
}

}  // namespace
