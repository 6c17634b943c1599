#pragma once
// Helpers of the GIF tests: the copied sample files and an animator with its surface.

#include "animation/GIFSurface.h"
#include "animation/clsGIFanimator.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

namespace giftest {

// tests/data/gif/<name>
QString samplePath(const QString& name);
QByteArray sampleBytes(const QString& name);
// Every sample GIF, as names relative to tests/data/gif.
QStringList sampleNames();

// The four colours of the small test pictures: white, red, green, blue.
inline const QVector<QRgb> kColours = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// The colour value of a QRgb (red + green * 256 + blue * 65536).
qint32 value(QRgb rgb);

// An animator, its surface and the GIFError texts it raised.
struct Player {
    Player();
    bool load(const QByteArray& bytes);
    // Sizes the surface to the logical screen and draws frame 0 (restart).
    qint32 start();
    qint32 next();  // draws the next frame
    QRgb at(int x, int y) const { return surface.Image().pixel(x, y) & 0x00FFFFFFu; }

    GIFSurface surface;
    clsGIFanimator animator;
    QStringList errors;
    QList<qint16> changes;
    qint16 frame = 0;
};

}  // namespace giftest
