#pragma once
// Writing a new .xlsx workbook (libxlsxwriter): sheets, texts, numbers and dates, fonts and
// colours, text-formatted columns (codes such as "0102" keep their leading zeros), locked and
// unlocked cells and sheet protection. Rows and columns count from 1. Save() writes a
// temporary file beside the target and renames it over the target.

#include "platform/workbook/WorkbookError.h"

#include <QColor>
#include <QDate>
#include <QString>

#include <map>
#include <memory>
#include <tuple>

namespace workbook {

struct CellStyle {
    QString fontName;           // empty: the workbook's default font
    double fontSize = 0;        // 0: the default size
    bool bold = false;
    QColor fontColor;           // invalid: automatic
    bool text = false;          // text format "@"
    bool locked = true;         // matters once the sheet is protected
    QString numberFormat;       // for numbers and dates ("dd-mm-yyyy"); empty: General
    // No style of the cell's own: it takes its row's style, or else its column's (the other
    // fields are not read). Cheaper to write for the many plain cells of a large sheet.
    bool inherit = false;

    auto key() const {
        return std::make_tuple(fontName, fontSize, bold, fontColor.isValid() ? fontColor.rgb() : 0u,
                               fontColor.isValid(), text, locked, numberFormat);
    }
};

class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& path);
    // rowByRow: each row goes to a temporary file once a later row is begun, so a large sheet
    // keeps little in memory; rows (and their setRow) must then come in order, and texts are
    // stored in their cells rather than in the shared table.
    WorkbookWriter(const QString& path, bool rowByRow);
    ~WorkbookWriter();

    // Adds a sheet; later calls write into it.
    void addSheet(const QString& name);

    void writeText(int row, int column, const QString& text, const CellStyle& style = {});
    void writeNumber(int row, int column, double value, const CellStyle& style = {});
    // A date cell; the style's number format, or "dd-mm-yyyy".
    void writeDate(int row, int column, const QDate& date, const CellStyle& style = {});
    void writeBlank(int row, int column, const CellStyle& style);

    // Column width in characters and a style for the whole column (a text column: text = true).
    void setColumn(int column, double width, const CellStyle& style = {});
    // The width a column has when nothing sets it.
    static constexpr double kDefaultColumnWidth = 8.43;
    // A style for the whole row (its font, bold); the row keeps the default height.
    void setRow(int row, const CellStyle& style);
    // Protects the current sheet's contents; cells written unlocked stay editable.
    void protect(const QString& password);

    // Writes the workbook. Throws WorkbookError (CannotWrite).
    void save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace workbook
