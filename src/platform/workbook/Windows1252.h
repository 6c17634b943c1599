#pragma once
// Nudi-font text is one byte per character. A spreadsheet program on Windows stores the bytes
// 0x80-0x9F typed in that font as their windows-1252 characters (0x80 as U+20AC "€"), so the
// workbook text and our Latin-1 held text differ there. These map between the two.

#include <QString>

namespace workbook {

// Workbook text to one-byte text: windows-1252 characters back to their bytes; characters
// below U+0100 unchanged; anything else stays as it is.
QString BytesFromWindows1252(const QString& text);
// One-byte text to workbook text: the bytes 0x80-0x9F to their windows-1252 characters.
QString Windows1252FromBytes(const QString& text);

}  // namespace workbook
