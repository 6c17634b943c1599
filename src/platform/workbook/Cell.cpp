/*
 * Converts cell values to text, cell addresses to and from row and column numbers, and serial day
 * numbers to and from dates.
 */
#include "platform/workbook/Cell.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace workbook {

QString NumberText(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    // Both 0 and -0 compare equal to 0, so negative zero prints as "0" rather than "-0".
    if (value == 0) return QStringLiteral("0");
    char buffer[64];
    // to_chars with no format or precision writes the shortest text that reads back as the same
    // double, and it fits easily in the buffer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString Cell::toText() const {
    switch (kind) {
    case CellKind::Empty: return QString();
    case CellKind::Number: return NumberText(number);
    case CellKind::Text:
    case CellKind::Error: return text;
    case CellKind::Boolean: return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case CellKind::Date:
        // A time of exactly midnight is taken to mean a date alone, so a date-time at 00:00:00
        // loses its time in the text.
        if (dateTime.time() == QTime(0, 0)) return dateTime.date().toString(Qt::ISODate);
        return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    return QString();
}

Cell Cell::fromNumber(double value) {
    Cell c;
    c.kind = CellKind::Number;
    c.number = value;
    return c;
}

Cell Cell::fromText(const QString& value) {
    Cell c;
    c.kind = CellKind::Text;
    c.text = value;
    return c;
}

bool ParseCellAddress(QStringView address, int* row, int* column) {
    qsizetype i = 0;
    long col = 0;
    while (i < address.size() && address[i] == u'$') ++i;
    const qsizetype letters = i;
    while (i < address.size() && address[i].isLetter() && address[i].unicode() < 128) {
        // Letters are read as base 26 with A as 1. For "AB", col = 1, then 1*26 + 2 = 28.
        col = col * 26 + (address[i].toUpper().unicode() - 'A' + 1);
        // The check runs after each letter, so col stays far below long overflow.
        if (col > kMaxColumns) return false;
        ++i;
    }
    if (i == letters) return false;
    if (i < address.size() && address[i] == u'$') ++i;
    const qsizetype digits = i;
    long r = 0;
    while (i < address.size() && address[i].isDigit() && address[i].unicode() < 128) {
        r = r * 10 + (address[i].unicode() - '0');
        if (r > kMaxRows) return false;
        ++i;
    }
    // Rejects a missing row number, trailing characters such as "B7x", and row 0 ("B0").
    if (i == digits || i != address.size() || r < 1) return false;
    *row = int(r);
    *column = int(col);
    return true;
}

QString ColumnLetters(int column) {
    QString letters;
    while (column > 0) {
        // Subtracting one first gives A to Z as 0 to 25 with no zero digit. For 28, rest = 27 % 26
        // = 1 gives 'B', then column = 27 / 26 = 1 gives 'A', so the result is "AB". Column 0 or
        // below gives an empty string.
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

QString CellAddress(int row, int column) { return ColumnLetters(column) + QString::number(row); }

QDateTime DateFromSerial(double serial, bool date1904) {
    // A serial that is not finite, is negative, or is past the upper bound gives a null QDateTime.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466) return QDateTime();
    double days = std::floor(serial);
    const double fraction = serial - days;
    QDate base;
    if (date1904) {
        base = QDate(1904, 1, 1);
    } else if (days >= 61) {
        base = QDate(1899, 12, 30);
    } else {
        // Before 1 March 1900 the 1900 system counts from 1 January 1900 as day 1; its day 60
        // (29 February 1900) never existed and is read as 28 February.
        base = QDate(1899, 12, 31);
        if (days == 60) days = 59;
    }
    // Rounding the fraction to milliseconds can reach a whole day, for example 0.9999999999, so
    // that case carries into the next day.
    qint64 ms = qint64(std::llround(fraction * 86400000.0));
    if (ms >= 86400000) {
        ms -= 86400000;
        days += 1;
    }
    return QDateTime(base.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double SerialFromDate(const QDate& date) {
    const qint64 days = QDate(1899, 12, 30).daysTo(date);
    // Dates before 1 March 1900 step back one day to undo the phantom day. For 1 January 1900,
    // days = 2, so the serial is 1.
    return days < 61 ? double(days - 1) : double(days);
}

QString WithoutControls(const QString& text) {
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r'; };
    // A text with no control characters is returned as it stands.
    if (std::none_of(text.begin(), text.end(), isControl)) return text;
    QString out = text;
    out.removeIf(isControl);
    return out;
}

}  // namespace workbook
