#pragma once
// The value conversions that the whole program relies on, written once: the leading-number
// reading of a text, number-to-text with its leading blank, rounding half to even and the
// English date formats, with "." as the decimal separator and English month names whatever
// the locale.

#include <QDate>
#include <QString>
#include <QTime>
#include <QStringView>

namespace vb {

// The leading numeric value of a text: blanks, tabs and line feeds are skipped anywhere in the
// number, "&H"/"&O" prefixes read hexadecimal and octal, an exponent "E"/"D" is honoured, and a
// text that does not begin with a number gives 0 ("12abc" -> 12, " 1 2" -> 12, "abc" -> 0). A carriage
// return is not passed over: "1\r2" -> 1.
double Val(const QString& text);

// A number as text with up to 15 significant digits, a leading blank in place of the sign of a
// number that is not negative and no zero before the point: 5 -> " 5", -2.5 -> "-2.5",
// 0.75 -> " .75", 1E15 -> " 1E+15", 0.00001 -> " 1E-05".
QString Str(double value);
// The same for a single-precision number (7 significant digits): 0.1f -> " .1".
QString StrSingle(float value);
// A number in its shortest decimal form, with the single zero before the point and no leading
// blank: 22.5 -> "22.5", 0.5 -> "0.5", -0.5 -> "-0.5".
QString CStr(double value);

// Rounds to the given number of decimals, a half going to the even neighbour:
// Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2, Round(0.125, 2) = 0.12.
double Round(double value, int decimals = 0);

// Rounds half to even into a 16-bit or 32-bit integer; throws std::overflow_error ("Overflow")
// when the rounded value does not fit.
qint16 CInt(double value);
qint32 CLng(double value);

// English month names whatever the locale: 1 -> "January" / "Jan". Empty outside 1..12.
QString MonthName(int month);
QString MonthAbbrev(int month);

// A date in one of the day-month-year patterns of the program, in English whatever the locale.
// The pattern letters: d/dd (day), m/mm (month number), mmm/mmmm (month name, short or full),
// yy/yyyy (year), in either letter case; anything else stands as written. So "dd-MMM-yyyy"
// gives "15-Aug-2012", "dd-MMM-yy" "15-Aug-12" and "dd-mm-yyyy" "15-08-2012". An invalid
// date gives the empty text.
QString FormatDate(const QDate& date, QStringView pattern);

// A time of day in one of the time patterns of the program: h/hh (hour), n/nn (minutes), s/ss
// (seconds), in either letter case, one or two letters giving no or a leading zero; "AM/PM"
// switches the hour to the 12-hour clock and stands for AM or PM. Anything else stands as
// written. So "h:n AM/PM" gives "9:5 AM" for 09:05 and "12:0 AM" for midnight, and "hh:nn"
// gives "14:30". An invalid time gives the empty text.
QString FormatTime(const QTime& time, QStringView pattern);

// Reads a date written as "15-Aug-2012", "15-Aug-12", "15-08-2012" or "2012-08-15" (also with
// "/" or "." between the parts and month names in any letter case). Two-digit years 00..29 are
// 2000..2029, 30..99 are 1930..1999. An invalid QDate when the text is none of these.
QDate ParseDate(const QString& text);

}  // namespace vb
