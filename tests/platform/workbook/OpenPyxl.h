#pragma once
// Another program's view of a workbook: Debian's python3 with openpyxl, which reads what we
// write and writes fixtures of its own; and the parts of workbooks too large to read.

#include "platform/workbook/XlsxPackage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace workbook_testing {

// Runs the Python code with the arguments in sys.argv[1:]; returns its standard output, or
// fails the current test with its standard error.
QString RunPython(const QString& code, const QStringList& args = {});

// The sample workbooks of tests/data/xlsx.
QString SampleWorkbook(const QString& name);

// Copies the workbook at source to target with Python's zipfile: every part as it was, except
// part, which gets content (its own bytes when content is null) with every <from> of edits
// changed into its <to>, deflated or stored. Then the
// copy is damaged as asked, in the part's local and central headers alike: "crc" changes its
// checksum, "size" states its unpacked size as 100 bytes; "replace:<from>:<to>" changes the
// first <from> in the file's bytes into <to> (the same length), headers untouched.
struct Repack {
    QString part;
    QByteArray content = {};
    std::vector<std::pair<QByteArray, QByteArray>> edits = {};
    bool deflated = true;
    QString damage = {};
};
void RepackWorkbook(const QString& source, const QString& target, const Repack& repack);

// The bounds of the parts lowered (a negative value keeps the default) for as long as it lives,
// so that a bomb of a few KB is past them.
struct SmallPartBounds {
    SmallPartBounds(qint64 sheet, qint64 other) { workbook::setPartBoundsForTests(sheet, other); }
    ~SmallPartBounds() { workbook::setPartBoundsForTests(-1, -1); }
    SmallPartBounds(const SmallPartBounds&) = delete;
    SmallPartBounds& operator=(const SmallPartBounds&) = delete;
};
// A sheet part whose rows first to last each hold the number 1 in column A: some 40 bytes a
// row, deflated to almost nothing.
QByteArray SheetOfOnes(int first, int last);
// A shared-strings part of one string of 300 KB, deflated to a few hundred bytes.
QByteArray LongSharedString();

}  // namespace workbook_testing
