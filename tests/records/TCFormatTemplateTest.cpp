// The template the register window's "..." copies, as the build made it: a copy filled in by
// another spreadsheet program imports.
#include "RecordsFixture.h"

#include "records/TCImport.h"

#include "../platform/workbook/OpenPyxl.h"

#include <QFile>

namespace tc_format_template_test {

using workbook_testing::RunPython;

// The fixture supplies the database, the folders and the certificate lookup used below.
class TCFormatTemplateTest : public records_test::RecordsTest {};

TEST_F(TCFormatTemplateTest, AFilledCopyImports) {
    // The template is copied into the test's own folder, so the built file itself is never written
    // to.
    const QString copy = folders_.root() + QStringLiteral("/TC_Format1.xlsx");
    ASSERT_TRUE(QFile::copy(testing_support::builtProgramFolder() + QStringLiteral("/Tools/TC_Format.xlt"), copy));
    // The copy may carry the template's read-only permission, and the script below must save into
    // it, so the owner is given write access.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const QString formats = RunPython(QStringLiteral(R"(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
print(','.join(wb.sheetnames))
print(sum(1 for c in range(1, 20) if ws.cell(1, c).value), sum(1 for c in range(1, 20) if ws.cell(2, c).value),
      ws.max_row)
print(' '.join('%s:%s' % (c, ws.column_dimensions[c].number_format) for c in 'BJFHIS'))
ws['A3'] = 1; ws['B3'] = 'A1'; ws['E3'] = 'Second PUC'; ws['I3'] = datetime.date(2017, 4, 2); ws['J3'] = '007/2016-17'
ws['S3'] = datetime.date(2017, 4, 9)
wb.save(sys.argv[1])
)"),
                                      {copy});
    // The expected template has one sheet and 19 headings in each of its two heading rows, with
    // nothing below them. It formats the admission and TC number columns as text and the four date
    // columns as day-month-year.
    EXPECT_EQ(formats.trimmed(), QStringLiteral("Sheet1\n19 19 2\nB:@ J:@ F:dd-mm-yyyy H:dd-mm-yyyy I:dd-mm-yyyy S:dd-mm-yyyy"));

    const workbook::Workbook book(copy);
    // The sheet to import is chosen by TCSheetIndex, as the window would choose it.
    const records::TCImportOutcome outcome = records::ImportTCSheet(db(), book.sheet(records::TCSheetIndex(book)));
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(certificate("fld4", records_test::kRavi).toString(), QStringLiteral("Second PUC"));
    // The date typed into column S reaches fld14 in ISO form.
    EXPECT_EQ(certificate("fld14", records_test::kRavi).toString(), QStringLiteral("2017-04-09"));
}

}  // namespace tc_format_template_test
