#pragma once
// Builds small GIF files byte by byte for the tests: the blocks come in the order they are added.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QVector>

class GIFBuilder {
public:
    // Header and logical screen; a global table when colours are given (2, 4, ... 256 entries).
    GIFBuilder& header(int width, int height, const QVector<QRgb>& colours = {}, int background = 0,
                       const char* version = "89a");
    GIFBuilder& comment(const QList<QByteArray>& subBlocks);
    GIFBuilder& netscape(int loops = 0);
    GIFBuilder& application(const QByteArray& identifier, int blockSize = 11);
    GIFBuilder& plainText();
    GIFBuilder& graphicControl(int delay, int disposal = 0, bool transparent = false, int transparentIndex = 0);
    // An image; pixels are colour indices, row by row (width * height of them).
    GIFBuilder& image(int left, int top, int width, int height, const QVector<quint8>& pixels,
                      const QVector<QRgb>& localColours = {});
    // A solid image of one colour index.
    GIFBuilder& solid(int left, int top, int width, int height, quint8 index, const QVector<QRgb>& localColours = {});
    GIFBuilder& trailer();
    GIFBuilder& raw(const QByteArray& bytes);

    QByteArray bytes() const { return bytes_; }
    qsizetype size() const { return bytes_.size(); }

    static QByteArray lzw(const QVector<quint8>& pixels, int minCodeSize);

private:
    void int16(int value);
    void table(const QVector<QRgb>& colours);
    static int sizeBits(int entries);

    QByteArray bytes_;
};
