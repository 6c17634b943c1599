#pragma once
// Texts from the college's data written into CSV files. A spreadsheet program evaluates a field
// that begins with "=", "@", "+", "-", a tab or a carriage return as a formula when it opens the
// file, quoted or not; such a text gets a leading apostrophe, which the spreadsheet shows as text.
// Numbers ("-5", "+91") and a lone "-" are no formulas and stay as they are.

#include <QString>

namespace csv {

bool ReadsAsFormula(const QString& text);
// The text, with a leading apostrophe when it reads as a formula.
QString TextField(const QString& text);

}  // namespace csv
