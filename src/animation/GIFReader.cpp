/*
 * Parses GIF data held in a QByteArray at the byte level. A position passed between the walkers is
 * the index of the last byte consumed, so each walker reads its block at position + 1 and returns
 * where it stopped. ByteAt bounds-checks every read and throws GIFDataError, and mustAdvance
 * throws when a loop step would not move forward. For each frame, WalkToImage and then ReadImage
 * follow WalkHeaderPart; CountImages repeats that pair without keeping anything, and OneImageFile
 * rebuilds a single-frame file from the byte ranges they find.
 */
#include "animation/GIFReader.h"

namespace gif {

namespace {

// The block introducer bytes and extension labels of the GIF format.
constexpr quint8 kExtension = 0x21;
constexpr quint8 kImage = 0x2C;
constexpr quint8 kTrailer = 0x3B;
constexpr quint8 kGraphicControl = 0xF9;
constexpr quint8 kComment = 0xFE;
constexpr quint8 kApplication = 0xFF;
constexpr quint8 kPlainText = 0x01;

[[noreturn]] void unknownBlock(quint8 value, qint64 position) {
    throw GIFDataError(QStringLiteral("Unknown block 0x%1 at byte %2.")
                           .arg(QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0')))
                           .arg(position),
                       position);
}

// Reads the comment extension at position + 1; returns the index of its terminator.
qint64 readComment(const QByteArray& data, qint64 position, QString* text) {
    // position + 1 is the introducer and position + 2 the label, so position + 3 is the size byte
    // of the first sub-block.
    qint64 index = position + 3;
    QString comment;
    while (true) {
        const quint8 size = ByteAt(data, index);
        if (size == 0) break;
        ByteAt(data, index + size);  // the whole sub-block must be there
        // Each sub-block's text is followed by CR LF, so a comment made of two sub-blocks ends in
        // two line breaks.
        comment += BytesToText(data.constData() + index + 1, size) + QStringLiteral("\r\n");
        index += size + 1;
    }
    if (text) *text = comment;
    return index;
}

// Keeps loops from repeating forever on data that would leave them at the same position.
void mustAdvance(qint64 before, qint64 after) {
    if (after <= before)
        throw GIFDataError(QStringLiteral("The GIF data do not advance at byte %1.").arg(before + 1), before + 1);
}

}  // namespace

quint8 ByteAt(const QByteArray& data, qint64 index) {
    if (index < 0 || index >= data.size())
        throw GIFDataError(QStringLiteral("The GIF data end early: byte %1 is missing.").arg(index), index);
    // The cast turns bytes 0x80 to 0xFF into positive values instead of negative char values.
    return static_cast<quint8>(data.at(index));
}

qint64 SkipSubBlocks(const QByteArray& data, qint64 index) {
    // Each step moves on by at least one byte, and ByteAt stops at the end of the data.
    while (quint8 size = ByteAt(data, index)) index += qint64(size) + 1;
    return index;
}

// Two's complement: bytes 0xFF 0xFF give -1, and 0x10 0x00 give 16.
qint16 ReadInt16(quint8 low, quint8 high) { return static_cast<qint16>(quint16(low) | quint16(high) << 8); }

qint16 ReadInt16(const QByteArray& data, qint64 index) {
    // Reading high into a local fixes the order of the two reads, which would be unspecified if
    // both were function arguments.
    const quint8 high = ByteAt(data, index + 1);
    return ReadInt16(ByteAt(data, index), high);
}

QString BytesToText(const char* bytes, qint64 count) {
    return QString::fromLatin1(bytes, static_cast<qsizetype>(count));
}

void ReadColorTable(const QByteArray& data, qint64 index, quint8 size, QVector<GIFColorEntry>& palette,
                    qint64& last) {
    // Only the low three bits of size count: 0 gives 2 entries and 7 gives 256, each of three
    // bytes.
    const qint64 entries = qint64(1) << (GetBits(size, 0, 3) + 1);
    const qint64 lastIndex = index + 3 * entries - 1;
    // Checking the first and last byte shows that the whole table lies inside the data before the
    // raw pointer below is used.
    ByteAt(data, index);
    ByteAt(data, lastIndex);
    palette.resize(entries);
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData()) + index;
    for (qint64 i = 0; i < entries; ++i) palette[i] = {bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]};
    last = lastIndex;
}

qint32 GetBits(qint32 value, int start, int count) {
    // For example, GetBits(0x1C, 2, 3) shifts right by two and keeps three bits, giving 7.
    return static_cast<qint32>((static_cast<quint32>(value) >> start) & ((1u << count) - 1));
}

qint32 ColorValue(const GIFColorEntry& entry) {
    return qint32(entry.red) + qint32(entry.green) * 256 + qint32(entry.blue) * 65536;
}

BlockStop WalkToImage(const QByteArray& data, qint64& position, FrameBlocks* blocks) {
    while (true) {
        const qint64 before = position;
        const quint8 block = ByteAt(data, position + 1);
        if (block == kImage) return BlockStop::Image;
        if (block == kTrailer) return BlockStop::Trailer;
        if (block != kExtension) unknownBlock(block, position + 1);
        const quint8 label = ByteAt(data, position + 2);
        if (label == kGraphicControl) {
            const quint8 size = ByteAt(data, position + 3);
            // A graphic control block shorter than four bytes is passed over without setting
            // graphicControl.
            if (size >= 4 && blocks) {
                blocks->graphicControl = true;
                blocks->packed = ByteAt(data, position + 4);
                blocks->delay = ReadInt16(data, position + 5);
                blocks->transparentIndex = ByteAt(data, position + 7);
            }
            // position + 3 is the block's size byte, so the block's fields and any further
            // sub-blocks are skipped alike.
            position = SkipSubBlocks(data, position + 3);
        } else if (label == kComment) {
            QString text;
            position = readComment(data, position, blocks ? &text : nullptr);
            if (blocks) blocks->comments << text;
        } else {
            // Application, plain-text and unknown extensions: passed over by their sub-blocks.
            position = SkipSubBlocks(data, position + 3);
        }
        mustAdvance(before, position);
    }
}

qint64 WalkHeaderPart(const QByteArray& data, qint64 position, QString& comments) {
    // Stops at the first block that is not an extension, so that position + 1 is that block.
    while (ByteAt(data, position + 1) == kExtension) {
        const qint64 before = position;
        const quint8 label = ByteAt(data, position + 2);
        if (label == kComment) {
            QString text;
            position = readComment(data, position, &text);
            comments += text;
        } else if (label == kApplication || label == kPlainText) {
            position = SkipSubBlocks(data, position + 3);
        } else {
            break;  // as a rule the graphic control extension of the first frame
        }
        mustAdvance(before, position);
    }
    return position;
}

ImageBlock ReadImage(const QByteArray& data, qint64 position, bool withPalette) {
    ImageBlock image;
    image.left = ReadInt16(data, position + 2);
    image.top = ReadInt16(data, position + 4);
    image.width = ReadInt16(data, position + 6);
    image.height = ReadInt16(data, position + 8);
    image.packed = ByteAt(data, position + 10);
    // last tracks the last byte of the descriptor, or of the local colour table when there is one.
    qint64 last = position + 10;
    if (image.packed & 0x80) {
        if (withPalette) {
            ReadColorTable(data, position + 11, quint8(GetBits(image.packed, 0, 3)), image.localPalette, last);
        } else {
            // Without withPalette the table is stepped over unread; the ByteAt calls below still
            // catch a table cut off by the end of the data.
            last += 3 * (qint64(1) << (GetBits(image.packed, 0, 3) + 1));
        }
    }
    ByteAt(data, last + 1);  // the LZW minimum code size
    qint64 index = last + 2;
    while (quint8 size = ByteAt(data, index)) {
        // dataBytes counts only the data bytes: sub-blocks of 255 and 10 bytes give 265.
        image.dataBytes += size;
        index += qint64(size) + 1;
    }
    image.end = index;
    return image;
}

qint16 CountImages(const QByteArray& data, qint64 position, qint16* counted) {
    qint16 count = 0;
    if (counted) *counted = 0;
    while (WalkToImage(data, position, nullptr) == BlockStop::Image) {
        const qint64 before = position;
        position = ReadImage(data, position, false).end;
        mustAdvance(before, position);
        // Stops before the count would overflow qint16.
        if (count == 32767)
            throw GIFDataError(QStringLiteral("The GIF holds more images than can be counted."), position);
        ++count;
        if (counted) *counted = count;
    }
    return count;
}

QByteArray OneImageFile(const QByteArray& streamHead, const QByteArray& data, qint64 start, qint64 end) {
    QByteArray file = streamHead;
    // An invalid range leaves only the head and the trailer.
    if (start >= 0 && end >= start && end < data.size()) file += data.mid(start, end - start + 1);
    file += char(kTrailer);
    return file;
}

bool FrameFitsData(qint64 width, qint64 height, qint64 dataBytes) {
    // A zero or negative size is not judged here.
    if (width <= 0 || height <= 0) return true;
    // For 1000 x 1000 pixels, 62 data bytes are enough (62 * 16384 = 1,015,808), but 61 are not
    // (999,424).
    return width * height <= dataBytes * 4 * 4096;
}

}  // namespace gif
