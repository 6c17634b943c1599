/*
 * Converts between 32-bit colour values and QColor. A non-negative value holds red in its low
 * byte, green in the next and blue in the third. A negative value is a system colour: its low 24
 * bits index a table of palette roles, which is read from the running application's palette.
 * ToColorOrButtonFace and FromColor build on the two cases of ToColor.
 */
#include "animation/GIFColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace gif {

namespace {

// Maps a system colour index to a palette role and sets group to Active, except for 17 (Disabled)
// and 19 (Inactive); an index above 24 has no role and gives nullopt.
std::optional<QPalette::ColorRole> roleOf(quint32 index, QPalette::ColorGroup& group) {
    group = QPalette::Active;
    switch (index) {
    case 0: return QPalette::Button;          // scroll bars
    case 1: return QPalette::Window;          // desktop
    case 2: return QPalette::Highlight;       // active caption
    case 3: return QPalette::Mid;             // inactive caption
    case 4: return QPalette::Window;          // menu bar
    case 5: return QPalette::Base;            // window background
    case 6: return QPalette::Shadow;          // window frame
    case 7: return QPalette::WindowText;      // menu text
    case 8: return QPalette::Text;            // window text
    case 9: return QPalette::HighlightedText; // caption text
    case 10: return QPalette::Button;         // active border
    case 11: return QPalette::Button;         // inactive border
    case 12: return QPalette::Dark;           // application workspace
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;         // button face
    case 16: return QPalette::Dark;           // button shadow
    case 17: group = QPalette::Disabled; return QPalette::Text;  // grey text
    case 18: return QPalette::ButtonText;
    case 19: group = QPalette::Inactive; return QPalette::HighlightedText;
    case 20: return QPalette::Light;          // button highlight
    case 21: return QPalette::Shadow;         // 3D dark shadow
    case 22: return QPalette::Midlight;       // 3D light
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    default: return std::nullopt;
    }
}

}  // namespace

bool IsSystemColor(qint32 value) { return value < 0; }

std::optional<QColor> ToColor(qint32 value) {
    if (IsSystemColor(value)) {
        QPalette::ColorGroup group;
        // The mask keeps the low 24 bits, so kButtonFace gives index 15 and the Button role.
        const auto role = roleOf(quint32(value) & 0xFFFFFFu, group);
        if (!role) return std::nullopt;
        // Without a QGuiApplication instance, a default-constructed palette is used.
        const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
        return palette.color(group, *role);
    }
    // For example 197121 (3 * 65536 + 2 * 256 + 1) gives red 1, green 2 and blue 3.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QColor ToColorOrButtonFace(qint32 value) {
    if (auto color = ToColor(value)) return *color;
    // Index 15 has a role, so this optional always holds a colour.
    return *ToColor(kButtonFace);
}

qint32 FromColor(const QColor& color) {
    // Alpha is dropped, and because blue is at most 255 the result is never negative, so it never
    // reads back as a system colour.
    return qint32(color.red()) + qint32(color.green()) * 256 + qint32(color.blue()) * 65536;
}

}  // namespace gif
