#pragma once
// The transfer-certificate import: the certificate rows of a filled TC workbook (serials 1, 2,
// 3 ... in column A from row 3) are checked against the register and the admission register and
// added to regTC, and the result each row earned is collected for its column R. One run is one
// transaction with a savepoint per row. No widgets.

#include "platform/workbook/WorkbookReader.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Database;
}

namespace records {

constexpr int kTCFirstRow = 3;
constexpr int kTCResultColumn = 18;  // R
constexpr int kTCIssueDateColumn = 19;  // S

// The rows the serial walk processes, from row 3 down: a row whose column A, read as a number,
// is the serial expected next (1, 2, 3 ...) is processed and the next serial expected; any
// other filled A is passed over. The walk ends at the 15th row in a row that processes nothing
// (an empty A, or a serial out of sequence).
std::vector<int> TCSerialRows(const workbook::Sheet& sheet);

// The sheet a TC workbook is read from: "Sheet1" in any letter case, else the active sheet.
int TCSheetIndex(const workbook::Workbook& book);

struct TCImportRow {
    int row = 0;
    QString result;          // empty: the row is left alone (no TC number)
    bool arialFont = false;  // the R cell is set to Arial 9
    bool added = false;
};

struct TCImportOutcome {
    std::vector<TCImportRow> rows;  // the processed rows that earned a result
    qint32 added = 0;
};

// Imports the certificate rows of the sheet. Throws db::Error only when the run's transaction
// cannot be opened or committed.
TCImportOutcome ImportTCSheet(db::Database& database, const workbook::Sheet& sheet);

}  // namespace records
