#pragma once
// The reading routines of the GIF reader. Every read checks the end of the data: a read past the
// end, an unknown block byte or a walk that does not advance throws GIFDataError, which the
// animator turns into a refused load.

#include "animation/GIFTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace gif {

class GIFDataError : public std::runtime_error {
public:
    GIFDataError(const QString& message, qint64 position)
        : std::runtime_error(message.toStdString()), position_(position) {}
    qint64 position() const { return position_; }

private:
    qint64 position_;
};

// The byte at index; throws when index lies outside the data.
quint8 ByteAt(const QByteArray& data, qint64 index);

// index is the size byte of the first of a chain of data sub-blocks; returns the index of the
// zero-size block that ends the chain.
qint64 SkipSubBlocks(const QByteArray& data, qint64 index);

// The signed 16-bit value of two bytes, low byte first.
qint16 ReadInt16(quint8 low, quint8 high);
qint16 ReadInt16(const QByteArray& data, qint64 index);

// count bytes as Latin-1 text, one character per byte.
QString BytesToText(const char* bytes, qint64 count);

// Makes palette 2^(size + 1) entries copied from data at index; returns in last the index of the
// last byte copied.
void ReadColorTable(const QByteArray& data, qint64 index, quint8 size, QVector<GIFColorEntry>& palette,
                    qint64& last);

// (value / 2^start) And (2^count - 1).
qint32 GetBits(qint32 value, int start, int count);

// The colour value of a colour entry: red + green * 256 + blue * 65536.
qint32 ColorValue(const GIFColorEntry& entry);

// What the blocks before an image (or before the trailer) hold.
struct FrameBlocks {
    bool graphicControl = false;
    quint8 packed = 0;
    qint16 delay = 0;
    quint8 transparentIndex = 0;
    QStringList comments;  // one text per comment extension, each sub-block followed by CR LF
};

enum class BlockStop { Image, Trailer };

// Walks the extension blocks that follow position (the last byte consumed) up to the next image
// descriptor or the trailer. Graphic control and comment extensions are read into blocks (when
// given); every other extension is passed over by its sub-blocks. On return position + 1 is the
// image descriptor or the trailer.
BlockStop WalkToImage(const QByteArray& data, qint64& position, FrameBlocks* blocks);

// The header part: comment, application and plain-text extensions that follow the screen
// descriptor and colour table. Comments are appended to comments. Returns the position of the
// last byte of the header part.
qint64 WalkHeaderPart(const QByteArray& data, qint64 position, QString& comments);

// The image descriptor at position + 1.
struct ImageBlock {
    qint16 left = 0, top = 0, width = 0, height = 0;
    quint8 packed = 0;
    QVector<GIFColorEntry> localPalette;
    qint64 dataBytes = 0;  // the bytes of the image data sub-blocks, without their size bytes
    qint64 end = 0;        // the zero-size block that ends the image data
};
ImageBlock ReadImage(const QByteArray& data, qint64 position, bool withPalette);

// The number of images from position on, up to the trailer. Throws GIFDataError on damaged data
// and when the count does not fit a signed 16-bit number; counted, when given, receives the images
// counted before the walk stopped.
qint16 CountImages(const QByteArray& data, qint64 position, qint16* counted = nullptr);

// The one-image GIF of a frame: the stream head, the bytes start..end of the file (the frame's
// own extensions, descriptor, colour table and data) and the trailer.
QByteArray OneImageFile(const QByteArray& streamHead, const QByteArray& data, qint64 start, qint64 end);

// Whether a frame of width x height pixels can come out of dataBytes bytes of LZW data: a code
// takes at least two bits and gives at most 4096 pixels.
bool FrameFitsData(qint64 width, qint64 height, qint64 dataBytes);

}  // namespace gif
