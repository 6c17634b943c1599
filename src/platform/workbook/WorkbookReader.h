#pragma once
// Reading an .xlsx workbook without a spreadsheet application: its sheets in workbook order,
// the active sheet, and the cells of a sheet by row and column or by address.
//
//   workbook::Workbook book(path);            // throws WorkbookError
//   workbook::Sheet sheet = book.sheet(0);    // the sheet's cells, read in one pass
//   QString course = sheet.cell(4, 22).toText();

#include "platform/workbook/Cell.h"
#include "platform/workbook/WorkbookError.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace workbook {

class XlsxPackage;

// The cells of one sheet, held sparsely: rows in order, each with its filled cells in order.
class Sheet {
public:
    Cell cell(int row, int column) const;
    Cell cell(QStringView address) const;  // "B7"; Empty for an invalid address
    QString text(int row, int column) const { return cell(row, column).toText(); }
    // The last row that holds a cell (0 for an empty sheet).
    int lastRow() const { return rows_.empty() ? 0 : rows_.back().row; }

private:
    friend class SheetLoader;
    struct StoredCell {
        int column;
        Cell value;
    };
    struct Row {
        int row;
        std::vector<StoredCell> cells;
    };
    std::vector<Row> rows_;
};

class Workbook {
public:
    explicit Workbook(const QString& path);
    ~Workbook();
    Workbook(Workbook&&) noexcept;

    const QString& path() const;
    QStringList sheetNames() const;
    int sheetCount() const;
    int activeSheet() const;
    int sheetIndex(const QString& name) const;  // -1 when there is none of that name
    bool date1904() const;

    // Reads the sheet's cells. Throws WorkbookError when its part is damaged.
    Sheet sheet(int index) const;

private:
    struct Styles;
    void loadSharedStrings();
    void loadStyles();

    std::unique_ptr<XlsxPackage> package_;
    std::vector<QString> sharedStrings_;
    std::vector<bool> dateStyles_;  // per cell format (the cell's s attribute): shows a date
};

// Decodes the _xHHHH_ escapes of workbook texts ("_x000D_" a carriage return, "_x005F_" "_").
QString DecodeEscapes(const QString& text);

// Whether a number format code shows a date: day, month or year codes outside quoted texts,
// escaped characters and [..] sections (a month "m" beside hours or seconds is minutes).
bool IsDateFormatCode(const QString& code);
bool IsBuiltInDateFormat(int id);

}  // namespace workbook
