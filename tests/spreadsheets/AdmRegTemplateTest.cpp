/*
 * Checks that the built admission-register template still reads back as an admission register once
 * it is copied to an .xlsx and filled in by openpyxl, as another spreadsheet program would fill
 * it. The Python step reports which of columns J, W, X, AA and C carry the text format '@' and
 * writes two records into rows 4 and 5. The C++ side then checks the header count, the sheet's
 * course, the record rows, and that a code with a leading zero survives as text.
 */
#include "spreadsheets/AdmissionImport.h"
#include "spreadsheets/SheetDetection.h"

#include "../platform/workbook/OpenPyxl.h"
#include "TempFolders.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using workbook_testing::RunPython;

namespace {

// The template that "Excel Sheet for Admitoin Entry" copies, as the build made it.
TEST(AdmRegTemplate, AFilledCopyIsAnAdmissionRegister) {
    const QString templ = testing_support::builtProgramFolder() + QStringLiteral("/Tools/AdmReg.xlt");
    ASSERT_TRUE(QFile::exists(templ));
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("AdmReg1.xlsx"));
    ASSERT_TRUE(QFile::copy(templ, copy));
    // The copy is made writable for its owner so that the Python step can save over it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);

    // Another spreadsheet program fills it in.
    const QString formats = RunPython(QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
print(','.join(c for c in ('J', 'W', 'X', 'AA', 'C') if ws.column_dimensions[c].number_format == '@'))
for r, (name, lang) in enumerate([('Asha', '0102'), ('Ravi', '0304')], start=4):
    ws.cell(r, 1, r - 3); ws.cell(r, 2, 2013); ws.cell(r, 3, name); ws.cell(r, 22, 'Science')
    ws.cell(r, 24, lang); ws.cell(r, 27, str(r - 3))
wb.save(sys.argv[1])
)"),
                                      {copy});
    EXPECT_EQ(formats.trimmed(), QStringLiteral("J,W,X,AA")) << "columns 10, 23, 24 and 27 are text";

    workbook::Workbook book(copy);
    const workbook::Sheet sheet = book.sheet(0);
    EXPECT_EQ(HeaderTexts(sheet).size(), 11);
    EXPECT_EQ(SheetKindOf(int(HeaderTexts(sheet).size())), SheetKind::AdmissionRegister);
    EXPECT_EQ(admission_import::SheetCourse(sheet), 3);
    EXPECT_EQ(admission_import::RecordRows(sheet, admission_import::kFirstDataRow), (std::vector<int>{4, 5}));
    // Column 24 is X, one of the text-formatted columns, so the language code keeps its leading
    // zero.
    EXPECT_EQ(sheet.text(5, 24), QStringLiteral("0304"));
}

}  // namespace
