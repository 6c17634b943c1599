#pragma once
// Text wrapped into a box: lines break between words, and a word longer than the box is wide
// (a long admission or register number, subjects joined by commas) breaks where the line ends
// instead of running out of its box. The layout measures and the painter draws with the same rule.

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextOption>

namespace report {

QTextOption WrappedTextOption(Qt::Alignment align);

// The size, in millimetres, that the text takes when wrapped within the width (millimetres), as
// a device of the resolution lays it out.
QSizeF WrappedTextSize(const QFont& font, const QString& text, double widthMm, Qt::Alignment align, double dpi = 1200);

}  // namespace report
