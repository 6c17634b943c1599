#pragma once
// Small helpers of the marks and attendance windows: subject codes, adding two marks, the
// result class of a percentage and a ratio test. A mark or count is a QVariant: a null (or
// invalid) QVariant is a Null value; texts are read by their leading number (vb::Val).

#include <QString>
#include <QVariant>

// The 1-based number of the first two-character pair of codes (positions 1-2, 3-4, ...) that
// equals code exactly (case counts); 0 when none does or either text is empty. A last single
// character of codes of odd length is a pair of its own: CodeIndex("C", "AABBC") = 3.
qint16 CodeIndex(const QString& code, const QString& codes);

// " " when either mark is Null; the sum of the two leading numbers when either is above 0
// ("45" + "20" -> "65", "Ab" + "20" -> "20", "12.5" + "10" -> "22.5"); otherwise the first mark
// unchanged ("Ab", "0", "").
QString AddMarks(const QVariant& first, const QVariant& second);

// "Dist" from 85, "I Class" from 60, "II Class" from 50, else "-"; with kannada the Kannada
// names of the classes (Nudi-font text) at the same bounds, else "-".
QString ResultClass(double percentage, bool kannada);

// Whether a / b reaches limit. A Null argument is first set to 0 in the caller's variable;
// when the leading number of either is 0 the answer is false.
bool RatioAtLeast(QVariant& a, QVariant& b, double limit);

// The text of a value as the helpers read it: numbers in their shortest decimal form with ".",
// texts as they are, Null as the empty text.
QString ValueText(const QVariant& value);
