#pragma once
// Laid-out pages checked for texts that do not fit, as a screen and a printer draw them: a text on
// one line wider than its box, a wrapped text whose lines are taller or wider than its box, and
// two texts that overlap.

#include "platform/report/PageModel.h"
#include "platform/report/WrappedText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>

namespace text_room {

// The resolutions the checks lay texts out at: the screen, printers, and the PDF writer.
inline constexpr double kDpis[] = {96, 300, 600};

inline QFont fontOf(const report::PageItem& item) {
    QFont font(item.family);
    font.setPointSizeF(item.pointSize);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    return font;
}

// The size, in millimetres, of the item's lines as they stand (broken only where its text breaks)
// on a device of the resolution.
inline QSizeF linesSize(const report::PageItem& item, double dpi) {
    const QImage device = report::MeasuringDevice(dpi);
    const QFontMetricsF fm(fontOf(item), &device);
    const QStringList lines = QString(item.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    double width = 0;
    for (const QString& line : lines) width = std::max(width, fm.horizontalAdvance(line));
    const double height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
    return {width * 25.4 / dpi, height * 25.4 / dpi};
}

// The size, in millimetres, the item's text takes in its font on a device of the resolution.
inline QSizeF textSize(const report::PageItem& item, double dpi) {
    if (item.wrap) return report::WrappedTextSize(fontOf(item), item.text, item.rect.width(), item.align, dpi);
    return linesSize(item, dpi);
}

// Texts of the pages that overlap another text.
inline QStringList overlaps(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pages.size(); ++p) {
        QVector<const report::PageItem*> texts;
        for (const report::PageItem& i : pages.pages[p].items)
            if (i.kind == report::PageItem::Kind::Text && !i.text.trimmed().isEmpty()) texts << &i;
        for (int a = 0; a < texts.size(); ++a)
            for (int b = a + 1; b < texts.size(); ++b) {
                const QRectF common = texts[a]->rect.intersected(texts[b]->rect);
                if (common.width() > 0.05 && common.height() > 0.05)
                    found << QStringLiteral("page %1: %2 overlaps %3").arg(p + 1).arg(texts[a]->object, texts[b]->object);
            }
    }
    return found;
}

// Texts of the pages that their boxes cut on the screen (96 dpi) or on paper (printers of 300 dpi,
// and 600 dpi as PDFs are written), and texts that overlap.
inline QStringList faults(const report::PageModel& pages) {
    QStringList found;
    for (int p = 0; p < pages.pages.size(); ++p)
        for (const report::PageItem& item : pages.pages[p].items) {
            if (item.kind != report::PageItem::Kind::Text || item.text.trimmed().isEmpty()) continue;
            for (const double dpi : kDpis) {
                const QSizeF used = textSize(item, dpi);
                if (used.width() > item.rect.width() + 0.05 || used.height() > item.rect.height() + 0.05)
                    found << QStringLiteral("page %1 %2.%3 \"%4\" at %5 dpi: %6 x %7 mm in %8 x %9 mm")
                                 .arg(p + 1)
                                 .arg(item.section, item.object, item.text)
                                 .arg(dpi)
                                 .arg(used.width(), 0, 'f', 1)
                                 .arg(used.height(), 0, 'f', 1)
                                 .arg(item.rect.width(), 0, 'f', 1)
                                 .arg(item.rect.height(), 0, 'f', 1);
            }
        }
    return found + overlaps(pages);
}

}  // namespace text_room
