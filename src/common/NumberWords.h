#pragma once
// Numbers and dates written out in words for certificates and reports: English with the
// Indian grouping (Thousand, Lac, Crore, Arab), optionally as rupees and paise, and Kannada
// from 0 to 999 as Nudi-font text (one character per byte, held as Latin-1 code points).
//
// The blanks are part of the words and are printed as they stand: "Twenty " keeps its
// trailing blank, place words carry a blank on each side, so 20000 gives "Twenty  Thousand ".

#include <QDate>
#include <QString>

// The number in English words; the empty text for 0. With rupees: "Rupees .../One Rupee/
// No Rupees" and " Only", " and One Paisa" or " and ... Paise" for the first two decimals
// (later decimals are cut off). The sign is not worded. Throws std::out_of_range for a
// number of more than twelve integer digits (beyond 999 Arab).
QString NumberInWords(double number, bool rupees = false);

// Up to three digits in words: "105" -> "One Hundred Five"; no words for a value of 0.
QString HundredsInWords(const QString& digits);
// Two characters in words: "15" -> "Fifteen", "40" -> "Forty ", "07" -> "Seven".
QString TensInWords(const QString& digits);
// One digit in words: "1".."9" -> "One".."Nine"; the empty text otherwise.
QString DigitInWords(const QString& digit);

// The day in words, a blank, the month's English name, a blank and the year in words:
// 15 August 2012 -> "Fifteen August Two Thousand Twelve". Empty for an invalid date.
QString DateInWords(const QDate& date);

// 0..999 in Kannada words (Nudi-font text); above 999 "*" and the number with its leading
// blank ("* 1000"); a negative number likewise ("*-5"), as it has no words either.
QString KannadaNumberWords(qint16 number);
