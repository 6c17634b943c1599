#pragma once
// Workbooks written by another program (openpyxl) for the import tests, and read back by it:
// a sheet is a name and its cells (row, column, value); a value is a number, a text or null.

#include <QString>
#include <QVariant>

#include <tuple>
#include <vector>

namespace sheet_fixtures {

struct FixtureCell {
    int row;
    int column;
    QVariant value;  // double/int: a number; QString: a text; QDate: a date cell; null: nothing
};

struct FixtureSheet {
    QString name;
    std::vector<FixtureCell> cells;
};

// Writes the sheets, in order, into a new workbook at path (the first is the active sheet).
void WriteWorkbook(const QString& path, const std::vector<FixtureSheet>& sheets);

// Every cell of every sheet as openpyxl reads it: "Sheet!B3=value" lines, sorted, values as
// Python's repr (strings quoted, numbers as written, dates as datetime).
QStringList WorkbookCells(const QString& path);

// The row's headings (row 1): n texts from column 1.
std::vector<FixtureCell> Headings(int count);

}  // namespace sheet_fixtures
