#pragma once
// The drawing surface of the animator: a background colour, a picture shown at its top-left corner
// and a persistent image that drawing goes to. Setting the background colour or the picture
// repaints the persistent image: the background, then the picture over it.

#include <QImage>
#include <QObject>
#include <QSize>

class GIFSurface : public QObject {
    Q_OBJECT
public:
    explicit GIFSurface(QObject* parent = nullptr);

    qint32 BackColor() const { return backColor_; }
    void setBackColor(qint32 value);

    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }

    QSize size() const { return image_.size(); }
    void resize(int width, int height);

    // The picture shown at the top-left corner; a null image is the empty picture.
    const QImage& Picture() const { return picture_; }
    void setPicture(const QImage& picture);
    void clearPicture() { setPicture(QImage()); }

    // The persistent image, what the surface shows.
    const QImage& Image() const { return image_; }
    QImage& image() { return image_; }

private:
    void repaint();

    qint32 backColor_ = 0;
    bool autoRedraw_ = false;
    QImage picture_;
    QImage image_;
};
