#pragma once
// The records the GIF reader fills: the logical screen descriptor, one colour entry of a colour
// table, and one frame with its graphic control values, its rectangle and its decoded image.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <cstdint>

// One entry of a colour table, three bytes in file order.
struct GIFColorEntry {
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
};

// The logical screen descriptor (bytes 6 to 12 of the file).
struct GIFScreen {
    qint16 width = 0;
    qint16 height = 0;
    bool globalColorTable = false;
    quint8 colorResolution = 0;
    bool sorted = false;
    quint8 globalColorTableSize = 0;
    quint8 backgroundColorIndex = 0;
    qint16 pixelAspectRatio = 0;
};

// One image of the file.
struct GIFFrame {
    // The decoded frame over the surface's background colour, cut to the frame's rectangle on
    // the logical screen (null when the frame was never decoded).
    QImage context;
    // The one-image file as decoded by the picture loader, cut to the frame's area (below).
    QImage picture;
    quint8 transparentIndex = 0;
    qint16 delay = 0;
    qint32 disposal = 0;
    bool userInput = false;
    bool transparent = false;
    qint16 left = 0;
    qint16 top = 0;
    qint16 width = 0;
    qint16 height = 0;
    bool localColorTable = false;
    bool interlaced = false;
    bool sorted = false;
    quint8 localColorTableSize = 0;
    QVector<GIFColorEntry> localPalette;
    qint32 transparentColor = 0;

    // Where the frame is drawn on the logical screen: its rectangle cut to the screen.
    QRect area;
    QRect painted;  // the part of area the frame's own pixels cover (relative to area); the rest shows what is under it
    // What the surface showed under the frame before it was drawn (restore-to-previous disposal).
    QImage under;
    bool underValid = false;
    // Set once the frame was decoded; a load that stopped part way leaves later frames without.
    bool decoded = false;

    bool hasImage() const { return decoded; }
};
