#pragma once
// What a picture box shows, for the tests of the windows that attach photos: the colour in the
// middle of its picture, and whether it is near a plain colour (JPEG shifts colours a little).

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <cstdlib>

namespace testing_support {

// The colour in the middle of a picture box; invalid when the box is empty.
inline QColor shownColour(const QLabel* box) {
    const QPixmap p = box->pixmap();
    if (p.isNull()) return QColor();
    return p.toImage().pixelColor(p.width() / 2, p.height() / 2);
}

inline bool nearColour(const QColor& c, Qt::GlobalColor expected) {
    const QColor e(expected);
    return c.isValid() && std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40 &&
           std::abs(c.blue() - e.blue()) < 40;
}

}  // namespace testing_support
