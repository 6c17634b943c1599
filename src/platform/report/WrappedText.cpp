#include "platform/report/WrappedText.h"

#include <QImage>
#include <QPainter>

namespace report {

QTextOption WrappedTextOption(Qt::Alignment align) {
    QTextOption option(align);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QSizeF WrappedTextSize(const QFont& font, const QString& text, double widthMm, Qt::Alignment align, double dpi) {
    // Measured through a painter, as the painter lays the text out when it draws it.
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    QPainter painter(&device);
    painter.setFont(font);
    const QRectF box(0, 0, widthMm * dpi / 25.4, 1e7);
    const QRectF used = painter.boundingRect(box, text, WrappedTextOption(align));
    return {used.width() * 25.4 / dpi, used.height() * 25.4 / dpi};
}

}  // namespace report
