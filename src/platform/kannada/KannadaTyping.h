#pragma once
// Kannada entry. Kannada text is 8-bit text of the Nudi font: one character per byte, held in
// QString as Latin-1 code points, shown as Kannada glyphs by that font. Typing Kannada means
// typing into a box set in that font: the keys arrive as typed, one byte per character.
// No outside typing program is started on this desktop.

#include <QFont>
#include <QString>

class QWidget;

namespace kannada {

// The per-user setting that names the Kannada font, and its default.
inline constexpr const char* kFontSetting = "KannadaFont";
inline const QString kDefaultFontName = QStringLiteral("Nudi 01 e");

// The Kannada font's family in force (the setting, else "Nudi 01 e").
QString fontName();
// That font at the size of base.
QFont font(const QFont& base = QFont());

// Switches Kannada entry on or off for the box that has the focus (nothing when none has).
void SetKannadaTyping(bool on);
// The same for a given box: on sets it in the Kannada font and marks it as a Kannada box; off
// removes the mark and gives back the font it had before it was switched on.
void setKannadaTyping(QWidget* box, bool on);
// Whether Kannada entry is on for box.
bool isKannadaEntry(const QWidget* box);

// The sort key of a Kannada text: the hexadecimal of its bytes, two upper-case digits per
// character, so that keys compared as texts order the names by their bytes. A character above
// 255 (not 8-bit font text) counts as FF.
QString NudiText2Hex(const QString& text);

// The start of the outside typing program that start-up asks for when the setting NUDI is "1":
// the program does not exist on this desktop, so it shows "Start Nudi while using kannada
// entry" and answers false.
bool StartTypingProgram();

}  // namespace kannada
