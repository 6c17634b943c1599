#include "platform/report/WrappedText.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

#include <array>
#include <cmath>
#include <vector>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;

// Characters below this (the Latin scripts, and Kannada font text, which is 8-bit) are drawn one
// glyph each, so a line of them is about as wide as their advances added up. Other scripts join
// and reorder their letters: their texts are always laid out.
constexpr char16_t kAdvancesEnd = 0x300;
// Pairs of letters drawn closer or wider apart than their advances (kerning) change a line's width
// by a little: a line is taken as fitting by its advances only where they leave this much room.
constexpr double kAdvanceRoom = 1.02;

// The size, in millimetres, of the text wrapped within the width on the painter's device.
QSizeF sizeOn(QPainter& painter, double dpi, const QString& text, double widthMm, Qt::Alignment align) {
    const QRectF box(0, 0, widthMm * dpi / kMmPerInch, 1e7);
    const QRectF used = painter.boundingRect(box, text, WrappedTextOption(align));
    return {used.width() * kMmPerInch / dpi, used.height() * kMmPerInch / dpi};
}

}  // namespace

QImage MeasuringDevice(double dpi) {
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return device;
}

QTextOption WrappedTextOption(Qt::Alignment align) {
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QSizeF WrappedTextSize(const QFont& font, const QString& text, double widthMm, Qt::Alignment align, double dpi) {
    // Measured through a painter, as the painter lays the text out when it draws it.
    QImage device = MeasuringDevice(dpi);
    QPainter painter(&device);
    painter.setFont(font);
    return sizeOn(painter, dpi, text, widthMm, align);
}

struct TextMeasure::Impl {
    // The key of a font as far as its letters' sizes go (an underline changes none).
    struct FontKey {
        QString family;
        double pointSize = 0;
        bool bold = false;
        bool italic = false;
        bool operator==(const FontKey&) const = default;
        friend size_t qHash(const FontKey& k, size_t seed = 0) {
            return qHashMulti(seed, k.family, k.pointSize, k.bold, k.italic);
        }
    };
    struct TextKey {
        FontKey font;
        QString text;
        double widthMm = 0;
        bool operator==(const TextKey&) const = default;
        friend size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text, k.widthMm); }
    };
    struct Device {
        explicit Device(double d) : dpi(d), image(MeasuringDevice(d)), painter(&image) {}
        double dpi;
        QImage image;
        QPainter painter;
    };
    // What is known of a font: its characters' advances (millimetres, on the device where they
    // are widest; NaN until asked, negative for a character that is laid out) and the heights of
    // texts of 1, 2, … lines that need no wrapping.
    struct FontFacts {
        FontFacts() { advance.fill(std::nan("")); }
        std::array<double, kAdvancesEnd> advance;
        QVector<double> linesHeight;
    };

    std::vector<std::unique_ptr<Device>> devices;
    QHash<FontKey, FontFacts> fonts;
    QHash<TextKey, double> measured;

    // The height on the device that needs most, the text laid out on each.
    double laidOut(const QFont& font, const QString& text, double widthMm) {
        double height = 0;
        for (const auto& d : devices) {
            d->painter.setFont(font);
            height = std::max(height, sizeOn(d->painter, d->dpi, text, widthMm, Qt::AlignLeft).height());
        }
        return height;
    }

    double advanceOf(FontFacts& facts, const QFont& font, char16_t c) {
        double& a = facts.advance[c];
        if (!std::isnan(a)) return a;
        const QChar ch(c == u'\r' ? u' ' : c);  // a carriage return is drawn as a space
        if (c < 0x20 && c != u'\r') return a = -1;  // tabs and the like move by their position
        a = 0;
        for (const auto& d : devices) {
            const QFontMetricsF fm(font, &d->image);
            if (!fm.inFont(ch)) return a = -1;  // drawn from another font, whose lines may be taller
            a = std::max(a, fm.horizontalAdvance(QString(ch)) * kMmPerInch / d->dpi);
        }
        return a;
    }

    // The number of lines of the text where each of its lines surely fits the width; 0 where that
    // is not sure.
    int linesByAdvances(FontFacts& facts, const QFont& font, const QString& text, double widthMm) {
        const double room = widthMm / kAdvanceRoom;
        int lines = 1;
        double width = 0;
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (c == u'\n') {
                ++lines;
                width = 0;
                continue;
            }
            if (c >= kAdvancesEnd) return 0;
            const double a = advanceOf(facts, font, c);
            if (a < 0) return 0;
            width += a;
            if (width > room) return 0;
        }
        return lines;
    }

    double linesHeight(FontFacts& facts, const QFont& font, int lines) {
        while (facts.linesHeight.size() < lines) {
            const QString sample = QStringList(facts.linesHeight.size() + 1, QStringLiteral("x")).join(u'\n');
            facts.linesHeight.append(laidOut(font, sample, 1000));
        }
        return facts.linesHeight.at(lines - 1);
    }
};

TextMeasure::TextMeasure() : d_(std::make_unique<Impl>()) {
    for (const double dpi : kDeviceDpis) d_->devices.push_back(std::make_unique<Impl::Device>(dpi));
}

TextMeasure::~TextMeasure() = default;

double TextMeasure::height(const QFont& font, const QString& text, double widthMm) {
    Impl::FontKey key{font.family(), font.pointSizeF(), font.bold(), font.italic()};
    Impl::FontFacts& facts = d_->fonts[key];
    if (const int lines = d_->linesByAdvances(facts, font, text, widthMm)) return d_->linesHeight(facts, font, lines);
    Impl::TextKey textKey{std::move(key), text, widthMm};
    const auto known = d_->measured.constFind(textKey);
    if (known != d_->measured.cend()) return *known;
    const double height = d_->laidOut(font, text, widthMm);
    d_->measured.insert(std::move(textKey), height);
    return height;
}

}  // namespace report
