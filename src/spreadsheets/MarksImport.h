#pragma once
// The marks import: each record row of a marks-entry sheet (one class, one examination) is
// matched with a student by admission number and subject combination; the maxima of row 2 go
// into iam for the row's subjects and the row's marks into the student's iao row of the
// examination. One run is one transaction with a savepoint per row, so a row that cannot be
// stored leaves nothing behind and the others still go in. The status each row earned is
// collected for its status cell.

#include "platform/workbook/WorkbookReader.h"
#include "spreadsheets/SheetDetection.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace marks_import {

// Column 14 in a marks list, 18 in one with practical parts.
int StatusColumn(SheetKind kind);

// The iao columns of the marks columns from H (8) on, in column order.
QStringList MarksFields(SheetKind kind);

// The maxima of row 2 from column H on (7 of a marks list, 11 with practical parts): each the
// value of its leading number, rounded half to even, as the whole-number text that iam.MX holds.
QStringList RowMaxima(const workbook::Sheet& sheet, SheetKind kind);

// The value a marks cell is stored as: a number in its shortest decimal form, a text as it
// stands, an empty cell (or empty text) as NULL.
QVariant MarksValue(const workbook::Cell& cell);

struct RowResult {
    int row = 0;
    bool stored = false;
    bool newRow = false;   // the student's iao row of the examination was added
    bool failed = false;   // a step failed: the row's status says why
    QString admissionNumber;
    QString name;          // column E in proper case, for the log
    QString status;        // the text for the status cell
    // "k\t+ 0012/2016-17\tAsha K\r\n" for the row's index k from 0.
    QString logLine(int index) const;
};

struct Outcome {
    std::vector<RowResult> rows;
    bool anyFailed = false;
};

// Imports the rows of the sheet for the academic year and examination item (1 to 7). progress
// is called after each row with its index from 0 and its result. Throws db::Error only when the
// run's transaction itself cannot be opened or committed.
Outcome ImportMarks(db::Database& database, const workbook::Sheet& sheet, SheetKind kind, const std::vector<int>& rows,
                    const QString& academicYear, int item,
                    const std::function<void(int, const RowResult&)>& progress = {});

}  // namespace marks_import
