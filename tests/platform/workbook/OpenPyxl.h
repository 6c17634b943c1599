#pragma once
// Another program's view of a workbook: Debian's python3 with openpyxl, which reads what we
// write and writes fixtures of its own.

#include <QString>
#include <QStringList>

namespace workbook_testing {

// Runs the Python code with the arguments in sys.argv[1:]; returns its standard output, or
// fails the current test with its standard error.
QString RunPython(const QString& code, const QStringList& args = {});

// The sample workbooks of tests/data/xlsx.
QString SampleWorkbook(const QString& name);

}  // namespace workbook_testing
