#pragma once
// One cell value as a workbook holds it, and the "B7" form of a cell address.

#include <QDateTime>
#include <QString>

namespace workbook {

enum class CellKind { Empty, Number, Text, Date, Boolean, Error };

struct Cell {
    CellKind kind = CellKind::Empty;
    double number = 0;      // Number; the serial of a Date; 1/0 for Boolean
    QString text;           // Text; the error value ("#N/A") of an Error
    QDateTime dateTime;     // Date (local time without zone; 00:00 for a date alone)

    bool isEmpty() const { return kind == CellKind::Empty; }
    // The value as text: numbers in their shortest decimal form ("12", "0.1", "1e+20"), dates as
    // "yyyy-MM-dd" (with " HH:mm:ss" when they carry a time), booleans "TRUE"/"FALSE".
    QString toText() const;

    static Cell fromNumber(double value);
    static Cell fromText(const QString& value);
};

// Shortest decimal text that reads back as the same double.
QString NumberText(double value);

// A cell's text as it may be stored: without the control characters a workbook can carry as
// _xHHHH_ escapes (NUL and the other C0 codes), keeping tab and line breaks.
QString WithoutControls(const QString& text);

// "B7" -> row 7, column 2 (both from 1). False for anything that is not a cell address within
// the sheet limits (1,048,576 rows, 16,384 columns).
bool ParseCellAddress(QStringView address, int* row, int* column);
// Column 1 -> "A", 28 -> "AB".
QString ColumnLetters(int column);
QString CellAddress(int row, int column);

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// Serial day numbers of the 1900 system (with its phantom 29 February 1900) or of the 1904
// system, to a date and time and back.
QDateTime DateFromSerial(double serial, bool date1904);
double SerialFromDate(const QDate& date);

}  // namespace workbook
