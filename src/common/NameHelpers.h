#pragma once
// Small helpers for names and register values: the tidy form of a person's name, the
// reservation category and religion read from a workbook, and the Kannada name of a course's
// faculty (Nudi-font text, one character per byte, held as Latin-1 code points).

#include <QString>

#include <optional>

// text without the blanks (spaces only) before and after it.
QString TrimBlanks(const QString& text);

// The first letter of every word capital, the others small ("principal's fund" ->
// "Principal's Fund"). Words are separated by blanks, tabs, line breaks and NUL; the separators
// stay as they are.
QString ProperCase(const QString& text);

// Every "." followed by one blank, surrounding blanks removed, runs of blanks made one, and
// each word with a capital first letter and small others: "K.S.RAMESH" -> "K. S. Ramesh",
// "D'SOUZA" -> "D'souza". Words are separated by blanks, tabs, line breaks and NUL.
QString FormatPersonName(const QString& name);

// The category of the first two characters of text, upper-cased and then trimmed:
// "SC"/"1" SC, "ST"/"2" ST, "I"/"G1"/"3" I, "2A"/"4" IIA, "2B"/"5" IIB, "3A"/"6" IIIA,
// "3B"/"7" IIIB, anything else "General" (" SC" with its leading blank included).
QString NormaliseCategory(const QString& text);

// The religion named by the first character, upper-cased: 1/H Hindu, 2/M Muslim,
// 3/C Cristian, 4/B Buddist, 5/J Jain, 6/S Sikh, 7/0 Others, 8/9 the empty text.
// nullopt for any other first character (or an empty text): the caller leaves its field as it is.
std::optional<QString> ReligionFromCode(const QString& text);

// The Kannada name of the faculty of a course: Arts when the course contains "Arts", else
// Science when it contains "Science", else Commerce (case counts).
QString StreamNameKannada(const QString& course);
