/*
 * Writes workbooks with WorkbookWriter and reads them back both through openpyxl, run in a Python
 * child that prints JSON or plain lines, and through the project's own Workbook reader. A writer
 * takes addSheet first, then column, row and cell styles and values for the sheet last added, with
 * rows and columns counted from 1, and the file reaches its path only through save(). The tests
 * cover text cells that must stay text, fonts and protection, row and column styles, a dropped
 * writer that leaves the old file, file modes under the umask, and texts that look like formulas.
 */
#include "platform/workbook/WorkbookWriter.h"

#include "platform/workbook/WorkbookReader.h"

#include "OpenPyxl.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace workbook;
using workbook_testing::RunPython;

namespace {

TEST(WorkbookWriter, WhatOpenpyxlSeesOfSheetsTextColumnsFontsAndProtection) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xlsx"));
    {
        WorkbookWriter writer(path);
        writer.addSheet(QStringLiteral("Register"));
        CellStyle text;
        text.text = true;
        // Column B gets the text style, so openpyxl reports @ as the number format of the column
        // as well as of B2.
        writer.setColumn(2, 8, text);
        CellStyle heading;
        heading.fontName = QStringLiteral("Nudi 01 e");
        heading.fontSize = 14;
        heading.bold = true;
        writer.writeText(1, 1, QStringLiteral("Heading"), heading);
        // Written as text, 0102 keeps its leading zero and is a string cell, s, to openpyxl.
        writer.writeText(2, 2, QStringLiteral("0102"), text);
        writer.writeNumber(2, 3, 37);
        writer.writeDate(2, 4, QDate(2013, 6, 1));
        CellStyle red;
        red.fontColor = QColor(255, 0, 0);
        // Only A3 is unlocked; A1 keeps the locked default, which matters once protect() turns on
        // protection of the sheet.
        red.locked = false;
        writer.writeText(3, 1, QStringLiteral("open"), red);
        // protect() comes after the Register cells and before Second is added, and openpyxl finds
        // Register protected with a non-empty password hash.
        writer.protect(QStringLiteral("secret"));
        writer.addSheet(QStringLiteral("Second"));
        writer.writeText(1, 1, QStringLiteral("two"));
        writer.save();
    }
    // Prints one JSON object, which RunPython returns as a string for QJsonDocument to parse.
    const QString json = RunPython(QStringLiteral(R"(
import sys, json, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['Register']
print(json.dumps({
  'sheets': wb.sheetnames,
  'code': ws['B2'].value, 'codeType': ws['B2'].data_type, 'codeFormat': ws['B2'].number_format,
  'columnFormat': ws.column_dimensions['B'].number_format,
  'number': ws['C2'].value, 'date': str(ws['D2'].value),
  'font': ws['A1'].font.name, 'size': ws['A1'].font.sz, 'bold': ws['A1'].font.b,
  'colour': ws['A3'].font.color.rgb, 'lockedA3': ws['A3'].protection.locked, 'lockedA1': ws['A1'].protection.locked,
  'protected': ws.protection.sheet, 'password': ws.protection.password,
  'second': wb['Second']['A1'].value}))
)"),
                                   {path});
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("sheets")].toVariant().toStringList(),
              (QStringList{QStringLiteral("Register"), QStringLiteral("Second")}));
    EXPECT_EQ(o[QStringLiteral("code")].toString(), QStringLiteral("0102"));
    EXPECT_EQ(o[QStringLiteral("codeType")].toString(), QStringLiteral("s"));
    EXPECT_EQ(o[QStringLiteral("codeFormat")].toString(), QStringLiteral("@"));
    EXPECT_EQ(o[QStringLiteral("columnFormat")].toString(), QStringLiteral("@"));
    EXPECT_EQ(o[QStringLiteral("number")].toInt(), 37);
    EXPECT_EQ(o[QStringLiteral("date")].toString(), QStringLiteral("2013-06-01 00:00:00"));
    EXPECT_EQ(o[QStringLiteral("font")].toString(), QStringLiteral("Nudi 01 e"));
    EXPECT_EQ(o[QStringLiteral("size")].toDouble(), 14);
    EXPECT_TRUE(o[QStringLiteral("bold")].toBool());
    // openpyxl gives the colour with an alpha byte in front, so only the RGB end is compared.
    EXPECT_TRUE(o[QStringLiteral("colour")].toString().endsWith(QStringLiteral("FF0000")));
    EXPECT_FALSE(o[QStringLiteral("lockedA3")].toBool());
    EXPECT_TRUE(o[QStringLiteral("lockedA1")].toBool());
    EXPECT_TRUE(o[QStringLiteral("protected")].toBool());
    EXPECT_FALSE(o[QStringLiteral("password")].toString().isEmpty()) << "the password's hash is stored";
    EXPECT_EQ(o[QStringLiteral("second")].toString(), QStringLiteral("two"));

    // Our own reader agrees.
    Workbook book(path);
    const Sheet s = book.sheet(0);
    EXPECT_EQ(s.text(2, 2), QStringLiteral("0102"));
    EXPECT_EQ(s.cell(2, 4).kind, CellKind::Date);
    EXPECT_EQ(s.cell(2, 4).dateTime.date(), QDate(2013, 6, 1));
}

TEST(WorkbookWriter, WholeRowAndColumnFontsReachTheFileAndEmptyCellsOfThem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    {
        WorkbookWriter writer(path);
        // A null name gives the sheet the title Sheet1.
        writer.addSheet(QString());
        CellStyle arialBold;
        arialBold.fontName = QStringLiteral("Arial");
        arialBold.bold = true;
        CellStyle nudi;
        nudi.fontName = QStringLiteral("Nudi 01 e");
        writer.setColumn(3, WorkbookWriter::kDefaultColumnWidth, nudi);
        // Rows 1 and 2 get Arial bold as row styles and row 3 none; row 1 has no cell, so its font
        // can reach the file only as a row style.
        writer.setRow(1, arialBold);
        writer.setRow(2, arialBold);
        // A2 takes the same style as its row, and openpyxl sees Arial bold on the cell itself.
        writer.writeText(2, 1, QStringLiteral("Sl No"), arialBold);
        writer.save();
    }
    const QString json = RunPython(QStringLiteral(R"(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print(json.dumps({
  'title': ws.title,
  'row1': [ws.row_dimensions[1].font.name, ws.row_dimensions[1].font.b],
  'row3': ws.row_dimensions[3].font.b,
  'colC': ws.column_dimensions['C'].font.name, 'widthC': ws.column_dimensions['C'].width,
  'colB': ws.column_dimensions['B'].font.name,
  'A2': [ws['A2'].value, ws['A2'].font.name, ws['A2'].font.b]}))
)"),
                                   {path});
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o[QStringLiteral("title")].toString(), QStringLiteral("Sheet1")) << "an unnamed sheet";
    EXPECT_EQ(o[QStringLiteral("row1")].toVariant().toList(), (QVariantList{QStringLiteral("Arial"), true}));
    EXPECT_FALSE(o[QStringLiteral("row3")].toBool());
    EXPECT_EQ(o[QStringLiteral("colC")].toString(), QStringLiteral("Nudi 01 e"));
    // The default 8.43 characters, as the file stores a column width (with its cell padding).
    EXPECT_NEAR(o[QStringLiteral("widthC")].toDouble(), 9.140625, 0.001);
    EXPECT_NE(o[QStringLiteral("colB")].toString(), QStringLiteral("Nudi 01 e"));
    EXPECT_EQ(o[QStringLiteral("A2")].toVariant().toList(), (QVariantList{QStringLiteral("Sl No"), QStringLiteral("Arial"), true}));
}

TEST(WorkbookWriter, RowByRowKeepsTextsNumbersAndRowStyles) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.xlsx"));
    {
        // With true as the second argument, cells below are written in row order, rows 1 to 300,
        // each row's cells left to right.
        WorkbookWriter writer(path, true);
        writer.addSheet(QString());
        CellStyle bold;
        bold.bold = true;
        CellStyle inherit;
        // Data cells take a style with inherit set and no font of their own; only row 1 is bold.
        inherit.inherit = true;
        writer.setRow(1, bold);
        writer.writeText(1, 1, QStringLiteral("Sl No"), bold);
        // Rows 2 to 300 hold 1 to 299 in column A and "name r % 7" in B, so row 300 gives 299 and
        // "name 6", as 300 = 42 × 7 + 6.
        for (int r = 2; r <= 300; ++r) {
            writer.writeNumber(r, 1, r - 1, inherit);
            writer.writeText(r, 2, QStringLiteral("name %1").arg(r % 7), inherit);
        }
        writer.save();
    }
    const QString out = RunPython(QStringLiteral(
        "import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(ws.max_row, ws['A1'].value, ws['A1'].font.b, ws.row_dimensions[1].font.b, ws['A300'].value, ws['B300'].value)"),
                                  {path});
    // Python prints its booleans as True, and the line reads max_row, A1, the cell's and the row's
    // bold flags, A300 and B300 in that order.
    EXPECT_EQ(out.trimmed(), QStringLiteral("300 Sl No True True 299 name 6"));
    const Sheet s = Workbook(path).sheet(0);
    EXPECT_EQ(s.text(300, 2), QStringLiteral("name 6")) << "inline texts, read by our reader too";
}

TEST(WorkbookWriter, AFailedSaveLeavesTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.xlsx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    {
        WorkbookWriter writer(path);
        writer.addSheet(QStringLiteral("Sheet1"));
        EXPECT_THROW(writer.addSheet(QStringLiteral("Sheet1")), WorkbookError) << "a second sheet of that name";
        // Dropped without save.
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    // Hidden files are counted too, so any temporary file left beside keep.xlsx would raise the
    // count above 1.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    // The constructor already throws when the folder of the path does not exist, before any sheet
    // is added.
    EXPECT_THROW(WorkbookWriter(dir.filePath(QStringLiteral("no/such/folder.xlsx"))), WorkbookError);
}

TEST(WorkbookWriter, WrittenWorkbooksTakeTheUsersUmask) {
    QTemporaryDir dir;
    for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(027)}) {
        SCOPED_TRACE(mask);
        // umask returns the previous mask, which is put back after save so later tests keep the
        // process's own mask.
        const mode_t before = ::umask(mask);
        const QString path = dir.filePath(QStringLiteral("mode.xlsx"));
        {
            WorkbookWriter writer(path);
            writer.addSheet(QStringLiteral("Sheet1"));
            writer.writeText(1, 1, QStringLiteral("x"));
            writer.save();
        }
        ::umask(before);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // New files get 0666 less the mask: 022 gives 0644, 077 gives 0600 and 027 gives 0640.
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

TEST(WorkbookWriter, TextsThatLookLikeFormulasStayTexts) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.xlsx"));
    // Each text begins with one of =, @, + and -, yet must be written as a plain string.
    const QStringList texts = {QStringLiteral("=HYPERLINK(\"http://x.example/\",\"Click\")"),
                               QStringLiteral("=cmd|' /C calc'!A0"), QStringLiteral("@SUM(1,1)"),
                               QStringLiteral("+91 98450 00011"), QStringLiteral("-2+3")};
    {
        WorkbookWriter writer(path);
        writer.addSheet(QStringLiteral("Names"));
        for (int i = 0; i < texts.size(); ++i) writer.writeText(i + 1, 1, texts[i]);
        writer.save();
    }
    // No formula in the sheet; each text a string cell with its own text.
    const QString seen = RunPython(QStringLiteral(R"(
import sys, zipfile, openpyxl
sheet = zipfile.ZipFile(sys.argv[1]).read('xl/worksheets/sheet1.xml').decode()
ws = openpyxl.load_workbook(sys.argv[1])['Names']
print('<f>' in sheet or '<f ' in sheet)
for r in range(1, ws.max_row + 1):
    print(ws.cell(r, 1).data_type + ' ' + ws.cell(r, 1).value)
)"),
                                   {path});
    // The first line is False, from the check that sheet1.xml holds no f element, then one "s
    // <text>" line per row in order.
    QStringList expected{QStringLiteral("False")};
    for (const QString& t : texts) expected << QStringLiteral("s ") + t;
    EXPECT_EQ(seen.trimmed().split(u'\n'), expected);
}

}  // namespace
