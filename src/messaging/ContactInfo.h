#pragma once
// Contact helpers for message texts: a person's name made short enough for a text, and the
// mobile number picked out of a stored phone field.

#include <QString>

// The name shortened for a message: at most maxLen - 3 characters stay as they are; a longer name
// keeps its last word whole and gives the other words as initials (or, when the last word is a
// single letter, as their first maxLen characters). The result is in proper case, and cut to
// maxLen characters unless keepWhole. name receives the name without its surrounding blanks.
QString AbbreviateName(QString& name, int maxLen, bool keepWhole);

// The last comma-separated part of phones that is 10 or 11 characters long, blanks included;
// the empty text when there is none.
QString PickMobileNumber(const QString& phones);
