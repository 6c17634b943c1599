#pragma once
// How a field shows its value: dates in English whatever the locale, numbers by a small pattern
// ("0", "000", "0.00", "#,##0.00", "##,##,##0" for Indian grouping), texts as stored.

#include <QString>
#include <QVariant>

namespace report {

// The default date format of fields that give none.
inline const QString kDefaultDateFormat = QStringLiteral("dd/MM/yyyy");

QString formatNumber(double value, const QString& pattern);
// isDate: the value comes from a date column (ISO text). An empty pattern gives the plain text.
QString formatValue(const QVariant& value, bool isDate, const QString& pattern);

// True when a text holds 8-bit font characters (Kannada font text lives as Latin-1 code points
// from 128 to 255; English text has none).
bool isKannadaFontText(const QString& text);

}  // namespace report
