#pragma once
// The date an import takes from a cell: a date cell gives its date; a text is read month first
// ("6/1/2013" is 1 June), falling back to day first when the first number cannot be a month
// ("15-07-2012"); "2012-07-15" is read as ISO. Two-digit years give 2000-2029 for 00-29 and
// 19xx otherwise. Anything else is no date (an invalid QDate).

#include "platform/workbook/Cell.h"

#include <QDate>

namespace workbook {

QDate ImportDate(const Cell& cell);
QDate ImportDateFromText(const QString& text);

}  // namespace workbook
