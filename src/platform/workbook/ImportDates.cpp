/*
 * Reads an import date from a date cell, or from text in one of a few numeric day, month and year
 * layouts.
 */
#include "platform/workbook/ImportDates.h"

#include <QRegularExpression>

#include <utility>

namespace workbook {

QDate ImportDate(const Cell& cell) {
    if (cell.kind == CellKind::Date) return cell.dateTime.date();
    if (cell.kind == CellKind::Text) return ImportDateFromText(cell.text);
    return QDate();
}

QDate ImportDateFromText(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[-/. ]\\s*(\\d{1,2})\\s*[-/. ]\\s*(\\d{1,4})"
                       "(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2}(?:\\.\\d+)?)?)?\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return QDate();
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);
    if (a.size() == 4) {
        // For a year-first date, a day of more than two digits is no date.
        if (c.size() > 2) return QDate();
        return QDate(a.toInt(), b.toInt(), c.toInt());  // year first: ISO
    }
    // A three-digit last group is no date. A four-digit last group is taken as the year unchanged.
    if (c.size() == 3) return QDate();
    int year = c.toInt();
    // For "15-07-12", year 12 becomes 2012. Because 15 cannot be a month, the swap below gives 15
    // July 2012.
    if (c.size() <= 2) year += year <= 29 ? 2000 : 1900;
    int month = a.toInt(), day = b.toInt();
    if (month > 12) std::swap(month, day);
    return QDate(year, month, day);  // invalid when neither order makes a date
}

}  // namespace workbook
