#pragma once
// Reads a GIF into a list of frames and draws them one at a time on a drawing surface.
//
// Each image of the file is cut out, with the stream head and the trailer, into a GIF of its own
// held in memory; Qt's GIF reader decodes it, and the frame's rectangle of the decoded picture,
// painted over the surface's background colour, is kept as the frame's image. DisplayFrame then
// applies the disposal of the frame shown last and draws the next one, leaving out the key colour
// where the frame is transparent.
//
// A refused load returns false; except for a file without images, GIFError is raised first with
// the reason. What the load filled before it stopped stays.

#include "animation/GIFSurface.h"
#include "animation/GIFTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include <vector>

class clsGIFanimator : public QObject {
    Q_OBJECT
public:
    explicit clsGIFanimator(QObject* parent = nullptr);
    ~clsGIFanimator() override;

    // A file, a copy of a byte array, or the program's resource ":/CUSTOM/<id>".
    bool LoadGIF(GIFSurface& surface, const QString& path);
    bool LoadGIF(GIFSurface& surface, const QByteArray& bytes);
    bool LoadGIF(GIFSurface& surface, int resourceId);

    // The number of images from position (the last byte before the first frame's blocks) on.
    // Damaged data give the images counted before the damage; error, when given, receives the
    // reason (empty when the walk reached the trailer).
    qint16 ImageCount(const QByteArray& data, qint64 position, QString* error = nullptr) const;

    // Draws the frame after the one shown last (or frame 0 on a cleared surface with restart) and
    // returns how long it stays, in milliseconds: its delay * Speed. frame holds on return the
    // index of the frame drawn. Returns 0 when nothing has been read yet; throws std::logic_error
    // when no load has made frames.
    qint32 DisplayFrame(qint16& frame, bool restart);

    // Frame accessors; an index outside the frame list throws std::out_of_range.
    qint32 TransparentColor(qint16 index) const;
    bool isTransparent(qint16 index) const;
    QImage Frame(qint16 index, qint16& width, qint16& height) const;
    // index past the last frame is taken as 0; returns that frame's picture and left and top, then
    // adds 1 to index.
    QImage picFrame(qint16& index, qint16& left, qint16& top) const;

    qint32 RGB2(quint8 red, quint8 green, quint8 blue) const;

    qint16 Speed() const { return speed_; }
    void setSpeed(qint16 value) { speed_ = value; }
    qint16 xLeft() const { return xLeft_; }
    void setxLeft(qint16 value) { xLeft_ = value; }
    qint16 yTop() const { return yTop_; }
    void setyTop(qint16 value) { yTop_ = value; }

    QString Comments() const { return comments_; }
    qint16 xWidth() const { return xWidth_; }
    qint16 yHeight() const { return yHeight_; }
    qint16 FrameCount() const { return frameCount_; }
    QString FileName() const { return fileName_; }
    qint32 BackColor() const { return backColor_; }
    QString Version() const { return version_; }

    // The rest of the reader's state.
    QString Header() const { return header_; }
    const GIFScreen& Screen() const { return screen_; }
    qint16 GlobalColorCount() const { return globalColorCount_; }
    const QVector<GIFColorEntry>& GlobalPalette() const { return globalPalette_; }
    qint32 KeyColor() const { return keyColor_; }
    const QByteArray& StreamHead() const { return streamHead_; }
    const std::vector<GIFFrame>& Frames() const { return frames_; }
    GIFSurface* Surface() const { return surface_; }
    qint16 LastDisplayed() const { return lastDisplayed_; }

    // Fills rectangle (left, top, right, bottom; right and bottom not included) of the surface with
    // colour; a system colour is taken from the palette. frame plays no part.
    void FillArea(qint16 frame, qint32 left, qint32 top, qint32 right, qint32 bottom, qint32 colour);

    // The C library's text of an error number: "2 (&H2): No such file or directory", or
    // "<no such error>".
    static QString ErrorText(qint32 code);

signals:
    void GIFError(const QString& message);
    void frameChange(qint16 frame);

private:
    bool loadData(GIFSurface& surface, const QByteArray& data);
    bool refuse(const QString& message);
    void readFrames(GIFSurface& surface, const QByteArray& data, qint64 position);
    void dispose(qint16 index);
    void draw(qint16 index);
    static void copyLeavingOut(QImage& target, const QPoint& at, const QImage& source, const QRect& from,
                               bool leaveOutKey, QRgb key);

    QString header_;
    QString version_;
    QString fileName_;
    GIFScreen screen_;
    qint16 xWidth_ = 0;
    qint16 yHeight_ = 0;
    qint16 globalColorCount_ = 0;
    QVector<GIFColorEntry> globalPalette_;
    qint32 backColor_ = 0;
    qint32 keyColor_ = 0;
    QString comments_;
    QByteArray streamHead_;
    qint16 frameCount_ = 0;
    std::vector<GIFFrame> frames_;
    bool framesMade_ = false;
    QPointer<GIFSurface> surface_;

    qint16 speed_ = 10;
    qint16 xLeft_ = 0;
    qint16 yTop_ = 0;
    qint16 lastDisplayed_ = 0;
};
