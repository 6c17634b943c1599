/*
 * Keeps a 32-bit surface image, which repaint rebuilds from the background colour and then the
 * picture whenever either of them changes or the image is resized.
 */
#include "animation/GIFSurface.h"

#include "animation/GIFColor.h"

#include <QPainter>

GIFSurface::GIFSurface(QObject* parent) : QObject(parent) { repaint(); }

void GIFSurface::setBackColor(qint32 value) {
    backColor_ = value;
    repaint();
}

void GIFSurface::resize(int width, int height) {
    // A negative size becomes 0, which gives a null image that repaint leaves alone.
    image_ = QImage(qMax(0, width), qMax(0, height), QImage::Format_RGB32);
    repaint();
}

void GIFSurface::setPicture(const QImage& picture) {
    picture_ = picture;
    repaint();
}

void GIFSurface::repaint() {
    if (image_.isNull()) return;
    image_.fill(gif::ToColorOrButtonFace(backColor_));
    if (!picture_.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, picture_);
    }
}
