#pragma once
// Text wrapped into a box: lines break between words, and a word longer than the box is wide
// (a long admission or register number, subjects joined by commas) breaks where the line ends
// instead of running out of its box. The layout measures and the painter draws with the same rule.

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QTextOption>

#include <memory>

namespace report {

QTextOption WrappedTextOption(Qt::Alignment align);

// An image of one pixel with the resolution, for measuring text as a device of that resolution
// lays it out (through a painter or font metrics on it).
QImage MeasuringDevice(double dpi);

// The size, in millimetres, that the text takes when wrapped within the width (millimetres), as
// a device of the resolution lays it out.
QSizeF WrappedTextSize(const QFont& font, const QString& text, double widthMm, Qt::Alignment align, double dpi = 1200);

// The resolutions pages are drawn at: the screen (the preview paints at 96 dpi and scales), printers
// of 300 dpi, and the PDF writer and printers of 600 dpi. Fonts are sized in whole device pixels and
// their letters placed on them, so one text is a little wider on one than on another.
inline constexpr double kDeviceDpis[] = {96, 300, 600};

// Measures the texts of one layout as every device of kDeviceDpis lays them out: a text takes a
// further line only where one of them cannot hold it on fewer. One painter per device serves every
// text; a text measured before in the same font and width is not laid out again, and a text whose
// lines are, by the advances of their characters, clearly narrower than the box is taken as those
// lines without being laid out.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    TextMeasure(const TextMeasure&) = delete;
    TextMeasure& operator=(const TextMeasure&) = delete;

    // The height, in millimetres, of the text wrapped within the width (millimetres) on the device
    // that needs most.
    double height(const QFont& font, const QString& text, double widthMm);

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace report
