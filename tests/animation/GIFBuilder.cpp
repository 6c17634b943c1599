/*
 * Writes GIF files byte by byte into one array, each call appending a whole block in the order the
 * calls are chained, so tests get well-formed files or, through raw, broken ones. header gives the
 * signature, screen and optional global table, the extension and image methods each close their
 * block with its zero terminator, and trailer ends the stream. Nothing checks that the blocks come
 * in a valid order.
 */
#include "GIFBuilder.h"

void GIFBuilder::int16(int value) {
    bytes_ += char(value & 0xFF);
    bytes_ += char((value >> 8) & 0xFF);
}

// Smallest N for which a table of 2 << N entries covers the count: 4 gives 1, 5 gives 2, and 0 or
// 1 give 0.
int GIFBuilder::sizeBits(int entries) {
    int bits = 0;
    while ((2 << bits) < entries) ++bits;
    return bits;
}

void GIFBuilder::table(const QVector<QRgb>& colours) {
    // Short tables are padded with black, so 3 colours are written as 4 entries of 3 bytes, 12
    // bytes in all.
    const int entries = 2 << sizeBits(colours.size());
    for (int i = 0; i < entries; ++i) {
        const QRgb c = i < colours.size() ? colours[i] : 0;
        bytes_ += char(qRed(c));
        bytes_ += char(qGreen(c));
        bytes_ += char(qBlue(c));
    }
}

GIFBuilder& GIFBuilder::header(int width, int height, const QVector<QRgb>& colours, int background,
                               const char* version) {
    bytes_ += "GIF";
    bytes_ += version;
    int16(width);
    int16(height);
    // 0x80 flags a global table and 0x70 sets the colour resolution to 7.
    bytes_ += char(colours.isEmpty() ? 0 : (0x80 | 0x70 | sizeBits(colours.size())));
    bytes_ += char(background);
    bytes_ += char(0);
    if (!colours.isEmpty()) table(colours);
    return *this;
}

GIFBuilder& GIFBuilder::comment(const QList<QByteArray>& subBlocks) {
    bytes_ += "\x21\xFE";
    for (const QByteArray& block : subBlocks) {
        bytes_ += char(block.size());
        bytes_ += block;
    }
    bytes_ += char(0);
    return *this;
}

GIFBuilder& GIFBuilder::netscape(int loops) {
    bytes_ += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    int16(loops);
    bytes_ += char(0);
    return *this;
}

GIFBuilder& GIFBuilder::application(const QByteArray& identifier, int blockSize) {
    bytes_ += "\x21\xFF";
    bytes_ += char(blockSize);
    bytes_ += identifier.left(blockSize).leftJustified(blockSize, ' ');
    // The literal is split because, joined, the \x04 escape would also take the hex digits d and
    // a.
    bytes_ += "\x04" "data";
    bytes_ += char(0);
    return *this;
}

GIFBuilder& GIFBuilder::plainText() {
    bytes_ += "\x21\x01\x0C";
    bytes_ += QByteArray(12, '\x01');
    bytes_ += "\x05" "hello";
    bytes_ += char(0);
    return *this;
}

GIFBuilder& GIFBuilder::graphicControl(int delay, int disposal, bool transparent, int transparentIndex) {
    bytes_ += "\x21\xF9\x04";
    // Disposal 2 with transparency gives (2 << 2) | 1 = 0x09.
    bytes_ += char((disposal & 7) << 2 | (transparent ? 1 : 0));
    int16(delay);
    bytes_ += char(transparentIndex);
    bytes_ += char(0);
    return *this;
}

QByteArray GIFBuilder::lzw(const QVector<quint8>& pixels, int minCodeSize) {
    // Every code is one pixel; a clear code comes before the table would make the codes wider.
    const int clear = 1 << minCodeSize;
    const int width = minCodeSize + 1;
    // For minCodeSize 8 this gives 9-bit codes, clear code 256, and a clear before pixels 0, 253,
    // 506 and so on; qMax keeps the modulus positive when minCodeSize is 1.
    const int perClear = qMax(1, clear - 3);
    QByteArray out;
    quint32 accumulator = 0;
    int bits = 0;
    auto put = [&](int code) {
        // Codes go in least significant bit first and whole bytes leave at once, so at most 7 bits
        // wait between calls.
        accumulator |= quint32(code) << bits;
        bits += width;
        while (bits >= 8) {
            out += char(accumulator & 0xFF);
            accumulator >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < pixels.size(); ++i) {
        if (i % perClear == 0) put(clear);
        put(pixels[i]);
    }
    // End-of-information code, then the partial last byte: one pixel at width 9 is clear, pixel
    // and end, 27 bits, so 4 bytes.
    put(clear + 1);
    if (bits > 0) out += char(accumulator & 0xFF);
    return out;
}

GIFBuilder& GIFBuilder::image(int left, int top, int width, int height, const QVector<quint8>& pixels,
                              const QVector<QRgb>& localColours) {
    bytes_ += char(0x2C);
    int16(left);
    int16(top);
    int16(width);
    int16(height);
    bytes_ += char(localColours.isEmpty() ? 0 : (0x80 | sizeBits(localColours.size())));
    if (!localColours.isEmpty()) table(localColours);
    const int minCodeSize = 8;
    bytes_ += char(minCodeSize);
    const QByteArray data = lzw(pixels, minCodeSize);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes_ += char(block.size());
        bytes_ += block;
    }
    bytes_ += char(0);
    return *this;
}

GIFBuilder& GIFBuilder::solid(int left, int top, int width, int height, quint8 index, const QVector<QRgb>& localColours) {
    return image(left, top, width, height, QVector<quint8>(width * height, index), localColours);
}

GIFBuilder& GIFBuilder::trailer() {
    bytes_ += char(0x3B);
    return *this;
}

GIFBuilder& GIFBuilder::raw(const QByteArray& bytes) {
    bytes_ += bytes;
    return *this;
}
