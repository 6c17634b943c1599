#pragma once
// Reading one value from an INI file in the manner of the classic profile functions:
// [Section] headers and key=value lines, section and key names compared without regard to
// letter case and to surrounding blanks, the value trimmed of surrounding blanks and tabs and
// of one pair of matching quotes around it. Lines starting with ";" are comments. The first
// matching section and key count. Nothing else is interpreted: commas and backslashes are
// part of the value. The file is read as 8-bit text (one byte, one character).

#include <QString>

// The value, at most 254 characters; the default (without its trailing blanks, and cut to the
// same length) when the file, the section or the key is missing. A key with an empty value
// gives the empty text.
QString ReadIniString(const QString& iniFile, const QString& section, const QString& key,
                      const QString& defaultText);
