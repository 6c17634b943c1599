/*
 * Draws synthetic portrait JPEGs and writes batches of them in parallel. PhotoLikeJpeg gives the
 * same output for the same seed, size and quality. WritePhotoLikeJpegs hands student numbers out
 * to up to four threads, and each thread draws with its number as the seed.
 */
#include "BenchPhotos.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

QByteArray PhotoLikeJpeg(int seed, QSize size, int quality) {
    // Every random draw below comes from this one generator in a fixed order, so the same seed
    // yields the same picture.
    QRandomGenerator rng(static_cast<quint32>(seed) * 2654435761u);
    QImage image(size, QImage::Format_RGB32);
    // Shapes are drawn in a 413 by 531 frame scaled to size, so a 206 by 265 picture gets factors
    // of about 0.5.
    const double sx = size.width() / 413.0;
    const double sy = size.height() / 531.0;
    {
        // The painter lives only in this block, so drawing has ended before the scan lines are
        // edited by hand below.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(sx, sy);
        QLinearGradient back(0, 0, 0, 531);
        back.setColorAt(0, QColor::fromHsv(rng.bounded(360), 40 + rng.bounded(60), 200 + rng.bounded(50)));
        back.setColorAt(1, QColor::fromHsv(rng.bounded(360), 40 + rng.bounded(60), 120 + rng.bounded(60)));
        p.fillRect(QRectF(0, 0, 413, 531), back);
        const QColor skin = QColor::fromHsv(20 + rng.bounded(15), 90 + rng.bounded(80), 110 + rng.bounded(120));
        QRadialGradient face(206 + rng.bounded(-20, 20), 200 + rng.bounded(-20, 20), 140);
        face.setColorAt(0, skin.lighter(120));
        face.setColorAt(1, skin.darker(140));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromHsv(rng.bounded(360), 60 + rng.bounded(150), 40 + rng.bounded(150)));
        p.drawEllipse(QPointF(206, 560), 230, 170);  // shoulders
        p.setBrush(face);
        p.drawEllipse(QPointF(206 + rng.bounded(-15, 15), 220), 95 + rng.bounded(20), 125 + rng.bounded(20));
        p.setBrush(QColor(20 + rng.bounded(40), 15 + rng.bounded(30), 10 + rng.bounded(20)));
        p.drawChord(QRectF(100, 80, 212, 150), 0, 180 * 16);  // hair
    }
    // Sensor grain.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The same noise from -12 to 12 is added to all three channels and clamped to 0..255.
            // Red 250 with n = 12 becomes 255.
            const int n = static_cast<int>(rng.bounded(25u)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return jpeg;
}

qint64 WritePhotoLikeJpegs(int count, QSize size, int quality, const std::function<QString(int student)>& pathOf) {
    std::atomic<int> next{1};
    std::atomic<qint64> bytes{0};
    std::vector<std::thread> workers;
    // Uses between one and four threads; when hardware_concurrency returns 0 there is still one.
    const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The shared counter hands each number from 1 to count to exactly one thread. A thread
            // stops once it draws a number past count.
            for (int i = next++; i <= count; i = next++) {
                const QByteArray jpeg = PhotoLikeJpeg(i, size, quality);
                QFile f(pathOf(i));
                if (f.open(QIODevice::WriteOnly)) f.write(jpeg);
                bytes += jpeg.size();
            }
        });
    // The lambdas capture next, bytes and pathOf by reference, so every thread is joined before
    // those go out of scope.
    for (std::thread& w : workers) w.join();
    return bytes;
}
