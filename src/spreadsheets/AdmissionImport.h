#pragma once
// The admission-register import: each record row of the sheet is checked, converted and stored
// as a Students row, and the status the row earned is collected for its status cell (column 29).
// One run is one transaction with a savepoint per row, so a row that cannot be stored leaves
// nothing behind and the others still go in.

#include "platform/workbook/WorkbookReader.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace admission_import {

constexpr int kFirstDataRow = 4;
constexpr int kStatusColumn = 29;

// The record rows of a sheet from the first data row down: column 1 filled counts as a record;
// the walk stops at the tenth empty row seen (in all, not in a row).
std::vector<int> RecordRows(const workbook::Sheet& sheet, int firstRow);

// The course that the first data row's course cell names (row 4, column 22): a leading number
// above 0 is the course; else "A" 1, "C" 2, "S" 3, anything else 0.
int SheetCourse(const workbook::Sheet& sheet);

// "37" of a student admitted in 2012 -> "0037/2012-13"; "37/12-13" -> "0037/2012-13";
// "125/2011-2012" -> "0125/2011-12".
QString NormaliseAdmissionNumber(const QString& text, int admissionYear);

// The course stored for a course cell: empty 1; a number 1-3 that course, any other number 1;
// a text by its first letter, "A" 1, "C" 2, any other 3.
int CourseOfCell(const workbook::Cell& cell);

struct RowResult {
    int row = 0;
    QString serialText;    // the numeric value of column 1, as the log shows it
    bool stored = false;
    bool newStudent = false;
    QString admissionNumber;  // normalised; empty for a refused row
    QString name;             // column 3 as the sheet holds it
    QString status;           // the text for the status cell
    QString logLine() const;
};

// Imports the rows into Students with the register kind ext (0 regular, 1 external). progress
// is called after each row with its index from 0 and its result.
std::vector<RowResult> ImportRows(db::Database& database, const workbook::Sheet& sheet,
                                  const std::vector<int>& rows, int ext,
                                  const std::function<void(int, const RowResult&)>& progress = {});

}  // namespace admission_import
