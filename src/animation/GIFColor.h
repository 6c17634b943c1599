#pragma once
// Colour values in their 32-bit form: red + green * 256 + blue * 65536. A value with the high bit
// set is a system colour whose low 24 bits name a role of the palette (15 is the face of buttons).

#include <QColor>
#include <QtGlobal>

#include <optional>

namespace gif {

constexpr qint32 kButtonFace = qint32(0x8000000F);

bool IsSystemColor(qint32 value);
// The colour of a value; a system colour through the application's palette, nullopt for a system
// colour index that names no role.
std::optional<QColor> ToColor(qint32 value);
// The same, with an unknown system colour taken as the face of buttons.
QColor ToColorOrButtonFace(qint32 value);
// The colour value of an opaque colour.
qint32 FromColor(const QColor& color);

}  // namespace gif
