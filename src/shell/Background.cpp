/*
 * Picks the message of the day and composes the main window's background into one image.
 * PickMessageOfDay reads the message rows not yet marked shown, chooses one with the caller's
 * random value and marks it shown. A failed mark is kept in the result instead of being thrown.
 * LayoutBackground works in twips (15 per pixel) to place the logo and the second picture and to
 * find where the text starts. ComposeBackground stretches the cached Backdrop over the surface,
 * draws the pictures at those places, then draws three centred bold lines whose fonts come from
 * MakeFont.
 */
#include "shell/Background.h"

#include "platform/db/Database.h"
#include "platform/runtime/VbRuntime.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

const QString kDefaultFont = QStringLiteral("Times New Roman");

// Divides by 15: 11045 twips gives 736 pixels and 8625 gives 575, which are the sizes
// MinimumOuterSize returns.
int toPixels(double twips) { return vb::CLng(twips / kTwipsPerPixel); }

}  // namespace

QSize MinimumOuterSize() { return {toPixels(11045), toPixels(8625)}; }

PickedMessage PickMessageOfDay(db::Database& db, const std::function<double()>& random) {
    PickedMessage picked;
    // Swallows each db::Error and keeps only the first message, so a later failure does not
    // replace it and the chosen message is still returned.
    auto save = [&db, &picked](const QString& sql, const QVariantList& values) {
        try {
            db.exec(sql, values);
        } catch (const db::Error& e) {
            if (picked.saveFailure.isEmpty()) picked.saveFailure = e.message();
        }
    };
    auto rowsOf = [&db](const QString& sql) {
        QVector<std::pair<qint64, MessageOfDay>> rows;
        db::Statement st = db.prepare(sql);
        while (st.step())
            rows.push_back({st.value(0).toLongLong(), {st.value(1).toString(), st.value(2).toString()}});
        return rows;
    };
    // A NULL sw counts as not shown. Ordering by rowid keeps each index the same for a given
    // random value.
    auto rows = rowsOf(QStringLiteral("SELECT rowid, tp, fn FROM message WHERE sw=0 OR sw IS NULL ORDER BY rowid"));
    if (rows.isEmpty()) {
        // Every row has been shown, so the marks are reset. The second query has no sw filter, so
        // a message is still chosen even if the reset fails.
        save(QStringLiteral("UPDATE message SET sw=0"), {});
        rows = rowsOf(QStringLiteral("SELECT rowid, tp, fn FROM message ORDER BY rowid"));
        if (rows.isEmpty()) {
            picked.message = {QStringLiteral("Have a good day"), kDefaultFont};
            return picked;
        }
    }
    const double r = std::clamp(random(), 0.0, 1.0);
    // The min guards r equal to 1.0. With 4 rows, r 0.6 gives 2.4, so index 2; r 1.0 gives 4,
    // which is held to 3.
    const int n = std::min(static_cast<int>(r * rows.size()), static_cast<int>(rows.size()) - 1);
    picked.message = rows[n].second;
    if (picked.message.fontName.isEmpty()) picked.message.fontName = kDefaultFont;
    save(QStringLiteral("UPDATE message SET sw=1 WHERE rowid=?"), {rows[n].first});
    return picked;
}

BackgroundLayout LayoutBackground(QSize outer, QSize inner, QSize surface, QSize logo, QSize secondPicture) {
    const double t = kTwipsPerPixel;
    BackgroundLayout layout;

    // The logo: centred across the outer width; the larger the logo, the higher it stands.
    const double logoX = vb::Round((outer.width() * t - logo.width() * t) / 2);
    // The logo's height in units of 750 twips, at least 1. A 100-pixel logo is 1500 twips, so k is
    // 2; in a 600-pixel outer height its top is (9000-1500)/2 = 3750 twips, which is 250 pixels. A
    // logo under 50 pixels gives k 1, which puts its bottom on the outer bottom edge.
    const qint32 k = std::max<qint32>(1, vb::CLng(logo.height() * t / 750));
    const double logoY = vb::Round((outer.height() * t - logo.height() * t) / k);
    layout.logo = QPoint(toPixels(logoX), toPixels(logoY));

    // The second picture: at most 0.225 of the inner width, never enlarged.
    if (secondPicture.width() > 0 && secondPicture.height() > 0) {
        double w = 0.225 * inner.width() * t;
        if (w > secondPicture.width() * t) w = secondPicture.width() * t;
        // The height keeps the picture's proportions. With an inner width of 800, w is 2700 twips
        // (180 pixels). A 300x200 picture then gets h = 3000*2700/4500 = 1800 twips, which is 120
        // pixels. The position uses the outer size, but the width limit uses the inner size.
        const double h = vb::Round(secondPicture.height() * t * w / (secondPicture.width() * t));
        layout.secondPicture = QRect(toPixels(0.75 * outer.width() * t), toPixels(0.025 * outer.height() * t),
                                     toPixels(w), toPixels(h));
    }
    // A 600-pixel surface gives 150+250 = 400.
    layout.textTop = vb::CLng(surface.height() / 4.0 + 250);
    return layout;
}

QFont MakeFont(int height, int width, int weight, const QString& name) {
    QFont font(name);
    font.setPixelSize(std::max(1, height));
    // Any weight below 700 falls back to normal, so only two weights are possible.
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    const int natural = QFontMetrics(font).averageCharWidth();
    // Stretch is a percentage of the font's natural average width, held within 1 to 4000. A width
    // of 15 against a natural 12 gives 125.
    if (width > 0 && natural > 0) font.setStretch(std::clamp(width * 100 / natural, 1, 4000));
    return font;
}

const QImage& Backdrop() {
    static const QImage image = [] {
        QImage img(1020, 709, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient sky(0, 0, 0, img.height());
        sky.setColorAt(0.0, QColor(232, 240, 250));
        sky.setColorAt(0.6, QColor(198, 216, 238));
        sky.setColorAt(1.0, QColor(160, 186, 220));
        p.fillRect(img.rect(), sky);
        QRadialGradient glow(img.width() / 2.0, img.height() * 0.45, img.width() * 0.55);
        glow.setColorAt(0.0, QColor(255, 255, 255, 170));
        glow.setColorAt(1.0, QColor(255, 255, 255, 0));
        p.fillRect(img.rect(), glow);
        p.setPen(QPen(QColor(120, 150, 195), 3));
        p.drawLine(40, img.height() - 60, img.width() - 40, img.height() - 60);
        return img;
    }();
    return image;
}

QImage ComposeBackground(const BackgroundContent& c) {
    // expandedTo keeps the image at least 1x1 when the surface size is empty.
    QImage surface(c.surface.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&surface);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const BackgroundLayout layout =
        LayoutBackground(c.outer, c.inner, c.surface, c.logo.size(), c.secondPicture.size());

    // Stretched over the whole surface, so the backdrop's 1020x709 proportions are not kept. The
    // pictures are drawn after it, and the logo last, on top.
    p.drawImage(surface.rect(), Backdrop());
    if (!layout.secondPicture.isEmpty()) p.drawImage(layout.secondPicture, c.secondPicture);
    if (c.showLogo && !c.logo.isNull()) p.drawImage(layout.logo, c.logo);

    struct Line {
        QString text;
        QString font;
        int height, width;
        QColor colour;
        int top;
    } lines[] = {
        {c.collegeName, kDefaultFont, 30, 15, QColor(0, 0, 255), layout.textTop},
        {c.collegePlace, kDefaultFont, 20, 12, QColor(255, 0, 0), layout.textTop + 35},
        {c.message.text, c.message.fontName, 50, 25, QColor(0, 0, 0), layout.textTop + 58},
    };
    for (const Line& line : lines) {
        const QFont font = MakeFont(line.height, line.width, 700, line.font);
        p.setFont(font);
        p.setPen(line.colour);
        const QFontMetrics fm(font);
        // Centred on the surface; text wider than the surface gets a negative left and is clipped
        // on both sides. drawText takes a baseline, so the ascent is added to reach the line's
        // top.
        const int left = (surface.width() - fm.horizontalAdvance(line.text)) / 2;
        p.drawText(left, line.top + fm.ascent(), line.text);
    }
    p.end();
    return surface;
}
