#pragma once
// The value conversions that the whole program relies on, written once: the leading-number
// reading of a text and number-to-text with its leading blank, with "." as the decimal
// separator whatever the locale.

#include <QString>

namespace vb {

// The leading numeric value of a text: blanks, tabs and line feeds are skipped anywhere in the
// number, "&H"/"&O" prefixes read hexadecimal and octal, an exponent "E"/"D" is honoured, and a
// text that does not begin with a number gives 0 ("12abc" -> 12, " 1 2" -> 12, "abc" -> 0).
double Val(const QString& text);

}  // namespace vb
