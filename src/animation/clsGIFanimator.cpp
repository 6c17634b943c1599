/*
 * Loads a GIF from a file, a byte array or a Qt resource and plays it onto a GIFSurface. loadData
 * parses the signature, the screen descriptor, the global colour table and the header extensions,
 * then counts the images. readFrames then decodes each frame by wrapping its bytes in a one-image
 * GIF for QImageReader, and keeps a picture and a context image for each frame, both cut to the
 * frame's area. DisplayFrame disposes of the frame shown last and draws the next one into the
 * surface's persistent image, offset by xLeft_ and yTop_, with pixels in keyColor_ marking what is
 * left out. Failures emit GIFError and make the loaders return false.
 */
#include "animation/clsGIFanimator.h"

#include "animation/GIFColor.h"
#include "animation/GIFReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QScopeGuard>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

const QString kFileDoesNotExist = QStringLiteral("File Does Not Exist.");
const QString kNotAGif = QStringLiteral("Not a gif file: File format is not supported.");

// Resolves a colour value to an opaque QRgb; an unknown system colour falls back to the face of
// buttons.
QRgb rgbOf(qint32 colour) { return gif::ToColorOrButtonFace(colour).rgb(); }

}  // namespace

clsGIFanimator::clsGIFanimator(QObject* parent) : QObject(parent) {}

clsGIFanimator::~clsGIFanimator() = default;

bool clsGIFanimator::refuse(const QString& message) {
    emit GIFError(message);
    return false;
}

bool clsGIFanimator::LoadGIF(GIFSurface& surface, const QString& path) {
    // An empty path, or one that is not a regular file, is refused before fileName_ changes.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return refuse(kFileDoesNotExist);
    fileName_ = path;
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file) return refuse(ErrorText(errno));
    QByteArray data;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, qsizetype(got));
    // errno is taken before fclose, which could overwrite it.
    const int readError = std::ferror(file) ? errno : 0;
    std::fclose(file);
    if (readError) return refuse(ErrorText(readError));
    return loadData(surface, data);
}

bool clsGIFanimator::LoadGIF(GIFSurface& surface, const QByteArray& bytes) { return loadData(surface, bytes); }

bool clsGIFanimator::LoadGIF(GIFSurface& surface, int resourceId) {
    QFile resource(QStringLiteral(":/CUSTOM/%1").arg(resourceId));
    if (!resource.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("Resource with identifier '%1' not found").arg(resourceId));
    return loadData(surface, resource.readAll());
}

bool clsGIFanimator::loadData(GIFSurface& surface, const QByteArray& data) {
    using namespace gif;
    try {
        // qMin keeps data shorter than three bytes from being read past its end; the shorter text
        // then fails the comparison.
        header_ = BytesToText(data.constData(), qMin<qint64>(3, data.size()));
        if (header_ != QLatin1String("GIF")) return refuse(kNotAGif);
        ByteAt(data, 5);
        version_ = BytesToText(data.constData() + 3, 3);

        GIFScreen screen;
        screen.width = ReadInt16(data, 6);
        screen.height = ReadInt16(data, 8);
        const quint8 packed = ByteAt(data, 10);
        screen.globalColorTable = packed & 0x80;
        // The packed byte holds the global table flag in bit 7, the colour resolution in bits 4 to
        // 6, the sorted flag in bit 3 and the table size in bits 0 to 2.
        screen.colorResolution = quint8(GetBits(packed, 4, 3));
        screen.sorted = packed & 0x08;
        screen.globalColorTableSize = quint8(GetBits(packed, 0, 3));
        screen.backgroundColorIndex = ByteAt(data, 11);
        screen.pixelAspectRatio = ByteAt(data, 12);
        screen_ = screen;
        xWidth_ = screen.width;
        yHeight_ = screen.height;
        // Sizes are signed 16-bit, so a width above 32767 reads as negative and is refused along
        // with zero.
        if (xWidth_ <= 0 || yHeight_ <= 0)
            throw GIFDataError(QStringLiteral("The logical screen of the GIF has no width or height."), 6);
        // allocationLimit is in MiB and 0 means no limit; with a limit of 256 MiB, a 10000 x 10000
        // screen needs 400,000,000 bytes against the 268,435,456 allowed and is refused.
        const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        if (limit > 0 && qint64(xWidth_) * yHeight_ * 4 > limit)
            throw GIFDataError(QStringLiteral("The logical screen of the GIF is too large."), 6);

        qint64 position = 12;
        if (screen.globalColorTable) {
            QVector<GIFColorEntry> palette;
            qint64 last = 0;
            ReadColorTable(data, 13, screen.globalColorTableSize, palette, last);
            globalPalette_ = palette;
            position = last;
            globalColorCount_ = qint16(palette.size());
            // A background index outside the table leaves backColor_, keyColor_ and the surface's
            // colour unchanged.
            if (screen.backgroundColorIndex < globalColorCount_) {
                backColor_ = ColorValue(palette[screen.backgroundColorIndex]);
                keyColor_ = backColor_;
                surface.setBackColor(backColor_);
            }
        }

        surface.clearPicture();
        comments_.clear();
        position = WalkHeaderPart(data, position, comments_);
        // The stream head (signature, screen descriptor, global table and header extensions) is
        // placed before every frame in readFrames.
        streamHead_ = data.left(position + 1);

        // Counting walks the whole file first, so damaged data anywhere is refused before any
        // frame is decoded; a file with no images fails without a GIFError signal.
        frameCount_ = CountImages(data, position);
        if (frameCount_ == 0) return false;

        frames_.clear();
        frames_.resize(frameCount_);
        framesMade_ = true;
        surface.setAutoRedraw(true);
        readFrames(surface, data, position);
        // surface_ is set only after readFrames returns, so a throw leaves it as it was.
        surface_ = &surface;
        return true;
    } catch (const GIFDataError& error) {
        return refuse(QString::fromStdString(error.what()));
    }
}

void clsGIFanimator::readFrames(GIFSurface& surface, const QByteArray& data, qint64 position) {
    using namespace gif;
    const QRect screen(0, 0, xWidth_, yHeight_);
    // The budget is sixteen times the allocation limit, or 128 MiB times sixteen (2 GiB) when
    // there is no limit.
    const qint64 keptLimit = qint64(QImageReader::allocationLimit() > 0 ? QImageReader::allocationLimit() : 128) *
                             16 * 1024 * 1024;
    qint64 keptBytes = 0;
    // The surface is left showing the last frame decoded, even when the load stops part way.
    QImage lastDecoded;
    const auto showLast = qScopeGuard([&] {
        if (!lastDecoded.isNull()) surface.setPicture(lastDecoded);
    });
    for (qint16 i = 0; i < frameCount_; ++i) {
        // start is the first byte of this frame's extensions, because position is the last byte of
        // the previous frame.
        const qint64 start = position + 1;
        FrameBlocks blocks;
        // A trailer reached early leaves the remaining frames undecoded.
        if (WalkToImage(data, position, &blocks) != BlockStop::Image) break;
        for (const QString& comment : blocks.comments) comments_ += comment;

        GIFFrame& frame = frames_[i];
        if (blocks.graphicControl) {
            frame.transparentIndex = blocks.transparentIndex;
            frame.delay = blocks.delay;
            // The graphic control packed byte holds the disposal in bits 2 to 4, user input in bit
            // 1 and transparency in bit 0.
            frame.disposal = GetBits(blocks.packed, 2, 3);
            frame.transparent = blocks.packed & 0x01;
            frame.userInput = blocks.packed & 0x02;
        } else {
            // A frame without graphic control gets a delay of 1 and disposal 0.
            frame.delay = 1;
        }

        const ImageBlock image = ReadImage(data, position, true);
        frame.left = image.left;
        frame.top = image.top;
        frame.width = image.width;
        frame.height = image.height;
        frame.localColorTable = image.packed & 0x80;
        frame.interlaced = image.packed & 0x40;
        frame.sorted = image.packed & 0x20;
        frame.localColorTableSize = quint8(GetBits(image.packed, 0, 3));
        frame.localPalette = image.localPalette;
        // The recorded transparent colour is keyColor_, not the palette entry at transparentIndex.
        if (frame.transparent) frame.transparentColor = keyColor_;
        position = image.end;
        // The width and height as read are checked before decoding, so a frame larger than its
        // data can hold is refused without being decoded.
        if (!FrameFitsData(image.width, image.height, image.dataBytes))
            throw GIFDataError(QStringLiteral("Frame %1 of the GIF is larger than its data can hold.").arg(i), start);

        // What the frame keeps (its picture, its image and, for restore-to-previous, what it
        // covers) is cut to the logical screen, and all frames together stay within a budget.
        frame.area = QRect(frame.left, frame.top, frame.width, frame.height) & screen;
        const qint64 areaBytes = qint64(frame.area.width()) * frame.area.height() * 4;
        // Disposal 3 keeps three images of the area (picture, context and under) and other
        // disposals keep two; a 100 x 50 area adds 40,000 or 60,000 bytes.
        keptBytes += areaBytes * (frame.disposal == 3 ? 3 : 2);
        if (keptBytes > keptLimit)
            throw GIFDataError(QStringLiteral("The frames of the GIF are too large to be held."), start);

        // Decode the frame as a GIF of its own.
        QByteArray oneImage = OneImageFile(streamHead_, data, start, position);
        QBuffer buffer(&oneImage);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        QImage decoded;
        // A frame that Qt cannot decode refuses the whole load, although the earlier frames stay
        // decoded.
        if (!reader.read(&decoded))
            throw GIFDataError(
                QStringLiteral("Frame %1 of the GIF cannot be decoded: %2").arg(i).arg(reader.errorString()), start);
        lastDecoded = decoded;

        // Qt places the frame at its own position on the logical screen, reading the position
        // unsigned, and paints only there; the rest of its decoded picture holds nothing of the
        // frame. Of the frame's area, the part Qt painted is the frame's picture (and, over the
        // surface's background colour, its image); the rest takes the key colour, so what is
        // under it shows through.
        frame.area &= decoded.rect();
        // For a frame at left -5 with width 20, area covers columns 0 to 14, but Qt places the
        // frame at 65531, so painted is empty and the whole area takes the key colour.
        const QRect painted = frame.painted =
            (QRect(int(quint16(image.left)), int(quint16(image.top)), image.width, image.height) & frame.area)
                .translated(-frame.area.topLeft());
        frame.picture = QImage(frame.area.size(), QImage::Format_ARGB32);
        frame.picture.fill(rgbOf(keyColor_));
        QImage over(frame.area.size(), QImage::Format_RGB32);
        // over is the painted part drawn onto the surface's background colour.
        over.fill(ToColorOrButtonFace(surface.BackColor()));
        if (!painted.isEmpty()) {
            const QImage part = decoded.copy(painted.translated(frame.area.topLeft()));
            QPainter(&frame.picture).drawImage(painted.topLeft(), part);
            QPainter(&over).drawImage(painted.topLeft(), part);
        }
        // The context copies the painted part of over onto the key colour, leaving out
        // key-coloured pixels when the frame is transparent.
        frame.context = QImage(frame.area.size(), QImage::Format_RGB32);
        frame.context.fill(rgbOf(keyColor_));
        if (!painted.isEmpty())
            copyLeavingOut(frame.context, painted.topLeft(), over, painted, frame.transparent, rgbOf(keyColor_));
        // under is allocated here but filled only when draw shows the frame.
        if (frame.disposal == 3) frame.under = QImage(frame.area.size(), QImage::Format_RGB32);
        frame.decoded = true;

        // When the trailer comes before the counted number of images, frames_ and frameCount_ are
        // cut to the frames read.
        if (ByteAt(data, position + 1) == 0x3B && i + 1 < frameCount_) {
            frames_.resize(i + 1);
            frameCount_ = qint16(i + 1);
            break;
        }
    }
}

qint16 clsGIFanimator::ImageCount(const QByteArray& data, qint64 position, QString* error) const {
    // Returns the images counted before any error, and puts the error text in error when it is
    // given.
    qint16 counted = 0;
    if (error) error->clear();
    try {
        return gif::CountImages(data, position, &counted);
    } catch (const gif::GIFDataError& e) {
        if (error) *error = QString::fromStdString(e.what());
        return counted;
    }
}

qint32 clsGIFanimator::DisplayFrame(qint16& frame, bool restart) {
    if (header_.isEmpty()) return 0;
    if (!framesMade_) throw std::logic_error("No GIF frames have been loaded.");
    const qint16 last = qint16(frames_.size() - 1);
    // A negative frame replays the frame displayed last, and one past the end wraps to 0.
    if (frame < 0) frame = lastDisplayed_;
    if (frame > last) frame = 0;

    if (!restart) {
        // On entry, frame names the frame shown last; it is disposed of, recorded and advanced, so
        // with three frames, frame 2 is disposed of and frame 0 is drawn.
        dispose(frame);
        lastDisplayed_ = frame;
        frame = frame == last ? 0 : qint16(frame + 1);
    } else {
        frame = 0;
        // A restart forgets every saved under image, so no stale restore happens, and clears the
        // picture so the surface shows only its background.
        for (GIFFrame& f : frames_) f.underValid = false;
        if (surface_) surface_->clearPicture();
    }

    // A frame left without an image by a load that stopped part way is passed over.
    qint16 drawn = frame;
    // Undecoded frames are skipped; if none of the last + 1 frames checked is decoded, the call
    // returns 0 without drawing.
    for (qint16 step = 0; !frames_[drawn].hasImage(); ++step) {
        if (step == last) return 0;
        drawn = drawn == last ? 0 : qint16(drawn + 1);
    }
    frame = drawn;

    draw(frame);
    emit frameChange(frame);
    // The result is the frame's delay times speed_: a delay of 10 with speed_ 10 gives 100.
    return qint32(frames_[frame].delay) * speed_;
}

void clsGIFanimator::dispose(qint16 index) {
    GIFFrame& f = frames_[index];
    const QRect area = f.area.translated(xLeft_, yTop_);
    // Disposal 2 fills the shifted area with keyColor_ (right and bottom exclusive); disposal 3
    // restores under only if draw has saved it since the last restart.
    if (f.disposal == 2) {
        FillArea(index, area.left(), area.top(), area.left() + area.width(), area.top() + area.height(), keyColor_);
    } else if (f.disposal == 3 && f.underValid && surface_) {
        copyLeavingOut(surface_->image(), area.topLeft(), f.under, f.under.rect(), false, 0);
    }
}

void clsGIFanimator::draw(qint16 index) {
    if (!surface_) return;
    GIFFrame& f = frames_[index];
    const QPoint at(xLeft_ + f.area.x(), yTop_ + f.area.y());
    // For disposal 3, the surface under the frame's area is saved before drawing, so that dispose
    // can put it back.
    if (f.disposal == 3 && !f.under.isNull()) {
        copyLeavingOut(f.under, QPoint(0, 0), surface_->Image(), QRect(at, f.area.size()), false, 0);
        f.underValid = true;
    }
    // Only the painted part of the context is copied; for transparent frames, key-coloured pixels
    // are left out so the surface shows through.
    copyLeavingOut(surface_->image(), at + f.painted.topLeft(), f.context, f.painted, f.transparent, rgbOf(keyColor_));
}

void clsGIFanimator::copyLeavingOut(QImage& target, const QPoint& at, const QImage& source, const QRect& from,
                                    bool leaveOutKey, QRgb key) {
    if (target.isNull() || source.isNull()) return;
    Q_ASSERT(target.depth() == 32 && source.depth() == 32);
    // The source rectangle is clipped to source and the destination to target, moving the other by
    // the same amount: from (0,0,10,10) at (-3,2) writes to (0,2,7,10) from source (3,0,7,10).
    QRect src = from & source.rect();
    QRect dst(at + (src.topLeft() - from.topLeft()), src.size());
    const QRect clipped = dst & target.rect();
    if (clipped.isEmpty()) return;
    src = QRect(src.topLeft() + (clipped.topLeft() - dst.topLeft()), clipped.size());
    // Pixels and the key are compared on their RGB bits alone, and every pixel written gets full
    // alpha.
    const QRgb keyRgb = key & 0x00FFFFFFu;
    for (int row = 0; row < clipped.height(); ++row) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(src.y() + row)) + src.x();
        auto* out = reinterpret_cast<QRgb*>(target.scanLine(clipped.y() + row)) + clipped.x();
        for (int column = 0; column < clipped.width(); ++column) {
            const QRgb pixel = in[column] & 0x00FFFFFFu;
            if (!leaveOutKey || pixel != keyRgb) out[column] = pixel | 0xFF000000u;
        }
    }
}

// right and bottom are exclusive, the index is unused, and an unknown system colour fills nothing.
void clsGIFanimator::FillArea(qint16, qint32 left, qint32 top, qint32 right, qint32 bottom, qint32 colour) {
    if (!surface_ || right <= left || bottom <= top) return;
    const auto color = gif::ToColor(colour);
    if (!color) return;
    QPainter painter(&surface_->image());
    painter.fillRect(QRect(left, top, right - left, bottom - top), *color);
}

qint32 clsGIFanimator::TransparentColor(qint16 index) const {
    if (index < 0 || size_t(index) >= frames_.size()) throw std::out_of_range("GIF frame index out of range");
    const GIFFrame& f = frames_[index];
    return f.transparent ? f.transparentColor : -1;
}

bool clsGIFanimator::isTransparent(qint16 index) const {
    if (index < 0 || size_t(index) >= frames_.size()) throw std::out_of_range("GIF frame index out of range");
    return frames_[index].transparent;
}

QImage clsGIFanimator::Frame(qint16 index, qint16& width, qint16& height) const {
    if (index < 0 || size_t(index) >= frames_.size()) throw std::out_of_range("GIF frame index out of range");
    const GIFFrame& f = frames_[index];
    // width and height come from the descriptor, so they can exceed the picture, which is cut to
    // the frame's area.
    width = f.width;
    height = f.height;
    return f.picture;
}

QImage clsGIFanimator::picFrame(qint16& index, qint16& left, qint16& top) const {
    // An index past the end wraps to 0, while a negative index still throws; index is then
    // advanced, so repeated calls walk through the frames.
    if (qint64(index) > qint64(frames_.size()) - 1) index = 0;
    if (index < 0 || size_t(index) >= frames_.size()) throw std::out_of_range("GIF frame index out of range");
    const GIFFrame& f = frames_[index];
    left = f.left;
    top = f.top;
    ++index;
    return f.picture;
}

qint32 clsGIFanimator::RGB2(quint8 red, quint8 green, quint8 blue) const {
    // Red goes in the high byte, the reverse of ColorValue and FromColor: RGB2(1, 2, 3) is 66051.
    return qint32(red) * 65536 + qint32(green) * 256 + qint32(blue);
}

QString clsGIFanimator::ErrorText(qint32 code) {
    // strerrordesc_np is a glibc call that returns null for an unknown code.
    const char* description = strerrordesc_np(code);
    if (!description) return QStringLiteral("<no such error>");
    QString text = QString::fromLocal8Bit(description).trimmed();
    if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
    // The text gives the code, then its hex form after &H, then the description: code 13 starts
    // with 13 (&HD):.
    return QStringLiteral("%1 (&H%2): %3")
        .arg(code)
        .arg(QString::number(quint32(code), 16).toUpper())
        .arg(text.trimmed());
}
