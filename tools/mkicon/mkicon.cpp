// mkicon <size> <output.png>
// Draws the program's icon (an open register under the letters "PU" on a blue tile) at one size
// in pixels and writes it as PNG. Runs without a display.

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

void drawIcon(QPainter& p, double s) {
    p.setRenderHint(QPainter::Antialiasing);

    // The tile.
    QLinearGradient tile(0, 0, 0, s);
    tile.setColorAt(0, QColor(0x2f, 0x6d, 0xb5));
    tile.setColorAt(1, QColor(0x17, 0x3f, 0x75));
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.18, s * 0.18);
    p.fillPath(rounded, tile);

    // The open register: two pages meeting at the spine.
    const QColor page(0xfb, 0xfb, 0xf7);
    const QColor rule(0x9a, 0xb3, 0xd5);
    // The register fills the band from 0.55 s to 0.86 s below the letters; at s = 128 that gives
    // top 70.4, bottom 110.08 and spine 64.
    const double top = s * 0.55, bottom = s * 0.86, spine = s * 0.5;
    QPainterPath left;
    // Each page starts just below the top at the spine, curves out to its outer edge at 0.14 s,
    // runs down, then curves back to the spine at the bottom; the right page mirrors this about
    // the spine.
    left.moveTo(spine, top + s * 0.04);
    left.cubicTo(s * 0.38, top - s * 0.02, s * 0.24, top - s * 0.02, s * 0.14, top + s * 0.02);
    left.lineTo(s * 0.14, bottom - s * 0.03);
    left.cubicTo(s * 0.24, bottom - s * 0.07, s * 0.38, bottom - s * 0.07, spine, bottom);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(spine, top + s * 0.04);
    right.cubicTo(s * 0.62, top - s * 0.02, s * 0.76, top - s * 0.02, s * 0.86, top + s * 0.02);
    right.lineTo(s * 0.86, bottom - s * 0.03);
    right.cubicTo(s * 0.76, bottom - s * 0.07, s * 0.62, bottom - s * 0.07, spine, bottom);
    right.closeSubpath();
    p.fillPath(left, page);
    p.fillPath(right, page);
    // Ruled lines are drawn only from 48 px up, where the pen is s / 96 = 0.5 px wide.
    if (s >= 48) {
        // Ruled lines of the register.
        p.setPen(QPen(rule, s / 96.0));
        for (int i = 1; i <= 3; ++i) {
            // The three lines divide the band from top + 0.05 s to bottom - 0.05 s into quarters;
            // at s = 128 the step is 26.88 / 4 = 6.72, giving y values of 83.52, 90.24 and 96.96.
            const double y = top + s * 0.05 + i * (bottom - top - s * 0.1) / 4.0;
            // Each line stops 0.05 s short of the spine and drops 0.01 s toward it.
            p.drawLine(QPointF(s * 0.19, y), QPointF(spine - s * 0.05, y + s * 0.01));
            p.drawLine(QPointF(spine + s * 0.05, y + s * 0.01), QPointF(s * 0.81, y));
        }
    }
    // The spine is drawn after both pages and the rules, so it lies on top with a heavier pen of s
    // / 64.
    p.setPen(QPen(rule, s / 64.0));
    p.drawLine(QPointF(spine, top + s * 0.04), QPointF(spine, bottom));

    // The letters.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The letters are 0.36 s high and centred in the band from 0.1 s to 0.52 s, which ends above
    // the register's top at 0.55 s.
    font.setPixelSize(qRound(s * 0.36));
    p.setFont(font);
    p.setPen(QColor(0xf4, 0xc4, 0x4e));
    p.drawText(QRectF(0, s * 0.1, s, s * 0.42), Qt::AlignCenter, QStringLiteral("PU"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkicon <size> <output.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // toInt gives 0 for text that is not a number, so such a size also fails the range check.
    const int size = QString::fromLocal8Bit(argv[1]).toInt();
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "mkicon: size %s out of range\n", argv[1]);
        return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image is cleared to transparent, so its corners outside the rounded tile stay clear.
    image.fill(Qt::transparent);
    {
        // The painter is scoped so that it ends before the image is saved.
        QPainter painter(&image);
        drawIcon(painter, size);
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    // The target's folder is created first, so a path into a new folder can be written.
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (!image.save(target, "PNG")) {
        std::fprintf(stderr, "mkicon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
