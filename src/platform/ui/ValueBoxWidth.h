#pragma once
// The width a value box needs to show a text whole, by the box's font, frame, text margins and
// style: what to give a box sized for the longest value it shows.


class QLineEdit;

namespace ui {

// For a text of the given width in pixels, drawn in the box's font.
int ValueBoxWidth(const QLineEdit* box, int textWidth);

}  // namespace ui
