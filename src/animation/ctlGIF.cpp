/*
 * Runs the GIF control. A load hides the control, has the animator read the GIF onto the hidden
 * surface Picture1, sizes the surface to the GIF's screen, draws frame 0 and sets the timer to
 * that frame's time. Each timer tick then draws the next frame the same way. After every draw the
 * surface's image becomes the control's picture, and showPicture rebuilds the transparent-style
 * image before a repaint. The mouse handlers turn Qt events into button and shift masks, with
 * positions measured inside the border.
 */
#include "animation/ctlGIF.h"

#include "animation/GIFColor.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <exception>

namespace {

const QString kAppearance = QStringLiteral("Appearance");
const QString kAutoSize = QStringLiteral("AutoSize");
const QString kBackStyle = QStringLiteral("BackStyle");
const QString kBorderStyle = QStringLiteral("BorderStyle");
const QString kBackColor = QStringLiteral("BackColor");
const QString kAnimate = QStringLiteral("Animate");

// Buttons as a mask: left is 1, right 2 and middle 4, so left and middle held together give 5.
qint16 buttonsOf(Qt::MouseButtons buttons) {
    qint16 value = 0;
    if (buttons & Qt::LeftButton) value |= 1;
    if (buttons & Qt::RightButton) value |= 2;
    if (buttons & Qt::MiddleButton) value |= 4;
    return value;
}

// Keys as a mask: Shift is 1, Control 2 and Alt 4, so Shift with Control gives 3.
qint16 shiftOf(Qt::KeyboardModifiers modifiers) {
    qint16 value = 0;
    if (modifiers & Qt::ShiftModifier) value |= 1;
    if (modifiers & Qt::ControlModifier) value |= 2;
    if (modifiers & Qt::AltModifier) value |= 4;
    return value;
}

}  // namespace

ctlGIF::ctlGIF(QWidget* parent) : QFrame(parent) {
    // Picture1 is never shown itself: the control shows its persistent image.
    Timer1_.stop();
    setMouseTracking(true);
    applyBorder();
    connect(&GIF_, &clsGIFanimator::GIFError, this, &ctlGIF::GIFError);
    connect(&GIF_, &clsGIFanimator::frameChange, this, &ctlGIF::frameChange);
    connect(&Timer1_, &QTimer::timeout, this, &ctlGIF::onTimer);
}

ctlGIF::~ctlGIF() { Timer1_.stop(); }

bool ctlGIF::LoadGIF(const QString& path) { return load(path); }
bool ctlGIF::LoadGIF(const QByteArray& bytes) { return load(bytes); }
bool ctlGIF::LoadGIF(int resourceId) { return load(resourceId); }

template <typename Source> bool ctlGIF::load(const Source& source) {
    // The control stays hidden while the load runs, and it is shown again whether or not the load
    // succeeds. processEvents lets pending events run before the load starts.
    setVisible(false);
    QCoreApplication::processEvents();
    const bool ok = GIF_.LoadGIF(Picture1_, source);
    if (ok) {
        // loaded_ is set before UpdateBackColor, because in the transparent style that method
        // takes the GIF's background colour only once a load has succeeded.
        loaded_ = true;
        UpdateBackColor();
        Picture1_.resize(GIF_.xWidth(), GIF_.yHeight());
        if (autoSize_) SizeToGIF();
        qint16 frame = 0;
        // restart with index 0 draws frame 0. Its time in milliseconds becomes the timer interval,
        // and the timer runs only when Animate has enabled it.
        setTimerInterval(GIF_.DisplayFrame(frame, true));
        if (backStyle_ == 0) {
            maskColor_ = GIF_.BackColor();
            maskPicture_ = Picture1_.Image();
        }
        picture_ = Picture1_.Image();
        showPicture();
    }
    setVisible(true);
    return ok;
}

qint32 ctlGIF::ShowFrame(qint16& frame) {
    const qint32 result = GIF_.DisplayFrame(frame, false);
    // In the transparent style the mask picture is the same drawn frame, so pixels still showing
    // the GIF's background colour are left out by showPicture.
    if (backStyle_ == 0) {
        maskColor_ = GIF_.BackColor();
        maskPicture_ = Picture1_.Image();
    }
    picture_ = Picture1_.Image();
    showPicture();
    return result;
}

void ctlGIF::onTimer() {
    try {
        // DisplayFrame moves tickIndex_ on, so each tick draws the frame after the previous one
        // and waits that frame's own time.
        setTimerInterval(ShowFrame(tickIndex_));
    } catch (const std::exception& error) {
        // A throw from the animator (no frames, or an index out of range) sets the interval to 0,
        // which stops the timer, and reports the text through GIFError.
        setTimerInterval(0);
        emit GIFError(QString::fromStdString(error.what()));
    }
}

void ctlGIF::setAppearance(qint32 value) {
    appearance_ = value;
    applyBorder();
    changed("Appearance");
}

void ctlGIF::setAutoSize(bool value) {
    autoSize_ = value;
    changed("AutoSize");
    if (value) SizeToGIF();
}

void ctlGIF::setBackStyle(qint32 value) {
    backStyle_ = value;
    changed("BackStyle");
    controlBackStyle_ = value;
    showPicture();
}

void ctlGIF::setBorderStyle(qint32 value) {
    borderStyle_ = value;
    applyBorder();
    changed("BorderStyle");
}

void ctlGIF::setBackColor(qint32 value) {
    backColor_ = value;
    changed("BackColor");
    UpdateBackColor();
}

void ctlGIF::setAnimate(bool value) {
    animate_ = value;
    // Enabling starts the timer only when an interval above 0 exists, that is after a load; before
    // that, Animate is only remembered.
    setTimerEnabled(value);
    changed("Animate");
}

void ctlGIF::InitProperties() {
    autoSize_ = false;
    backStyle_ = 1;
    controlBackStyle_ = 1;
    // Appearance and border style keep their current values here.
    backColor_ = gif::kButtonFace;
    animate_ = false;
    update();
}

void ctlGIF::ReadProperties(GIFPropertyStore& store) {
    appearance_ = store.ReadProperty(kAppearance, 0).toInt();
    autoSize_ = store.ReadProperty(kAutoSize, false).toBool();
    backStyle_ = store.ReadProperty(kBackStyle, 1).toInt();
    controlBackStyle_ = backStyle_;
    borderStyle_ = store.ReadProperty(kBorderStyle, 1).toInt();
    applyBorder();
    // The surface takes the stored colour whatever the back style.
    backColor_ = store.ReadProperty(kBackColor, gif::kButtonFace).toInt();
    controlBackColor_ = backColor_;
    Picture1_.setBackColor(backColor_);
    animate_ = store.ReadProperty(kAnimate, false).toBool();  // the timer is left as it is
    showPicture();
}

void ctlGIF::WriteProperties(GIFPropertyStore& store) const {
    store.WriteProperty(kAppearance, appearance_, 0);
    store.WriteProperty(kAutoSize, autoSize_, false);
    store.WriteProperty(kBackStyle, backStyle_, 1);
    store.WriteProperty(kBorderStyle, borderStyle_, 1);
    store.WriteProperty(kBackColor, backColor_, gif::kButtonFace);
    store.WriteProperty(kAnimate, animate_, false);
}

void ctlGIF::UpdateBackColor() {
    // In the opaque style both the surface and the control's background take the chosen colour. In
    // the transparent style, after a load, the surface takes the GIF's background colour, so the
    // areas the frames leave uncovered carry the mask colour and vanish in showPicture.
    if (backStyle_ == 1) {
        Picture1_.setBackColor(backColor_);
        controlBackColor_ = backColor_;
    } else if (loaded_) {
        Picture1_.setBackColor(GIF_.BackColor());
        maskColor_ = GIF_.BackColor();
    }
    showPicture();
}

void ctlGIF::SizeToGIF() {
    if (!loaded_ || !autoSize_) return;
    // The border takes the frame's width on each side.
    const int allowance = borderStyle_ == 1 ? 2 * frameWidth() : 0;
    resize(GIF_.xWidth() + allowance, GIF_.yHeight() + allowance);
}

void ctlGIF::changed(const char* name) {
    if (store_) store_->PropertyChanged(QString::fromLatin1(name));
}

void ctlGIF::setTimerEnabled(bool enabled) {
    timerEnabled_ = enabled;
    applyTimer();
}

void ctlGIF::setTimerInterval(qint32 interval) {
    timerInterval_ = interval;
    applyTimer();
}

void ctlGIF::applyTimer() {
    // An interval of 0 (or less) stops the timer: a Qt timer of interval 0 would fire at once, again and again.
    if (timerEnabled_ && timerInterval_ > 0)
        Timer1_.start(timerInterval_);
    else
        Timer1_.stop();
}

void ctlGIF::applyBorder() {
    // A border style other than 1 means no frame. With style 1, appearance 0 gives a flat
    // one-pixel box and any other appearance a sunken panel.
    if (borderStyle_ != 1) {
        setFrameStyle(QFrame::NoFrame);
    } else if (appearance_ == 0) {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    } else {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    }
}

void ctlGIF::showPicture() {
    // Reset first, so that in the opaque style, or before a picture exists, no earlier transparent
    // image is kept.
    shown_ = QImage();
    if (controlBackStyle_ == 0 && !picture_.isNull() && !maskPicture_.isNull()) {
        // Where the mask picture shows the mask colour, nothing is painted.
        shown_ = picture_.convertToFormat(QImage::Format_ARGB32);
        // Alpha is masked off on both sides, so only red, green and blue are compared.
        const QRgb mask = gif::ToColorOrButtonFace(maskColor_).rgb() & 0x00FFFFFFu;
        const int width = qMin(shown_.width(), maskPicture_.width());
        const int height = qMin(shown_.height(), maskPicture_.height());
        const QImage maskImage = maskPicture_.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown_.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(shown_.scanLine(y));
            const auto* maskLine = y < height ? reinterpret_cast<const QRgb*>(maskImage.constScanLine(y)) : nullptr;
            for (int x = 0; x < shown_.width(); ++x) {
                // A pixel set to 0 is fully transparent in ARGB32. Pixels beyond the mask
                // picture's width or height are cleared as well as matching ones.
                if (!maskLine || x >= width || (maskLine[x] & 0x00FFFFFFu) == mask) line[x] = 0;
            }
        }
    }
    update();
}

void ctlGIF::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect inner = contentsRect();
    // Clipping to the contents keeps the picture off the border, which is drawn last with clipping
    // turned off.
    painter.setClipRect(inner);
    if (controlBackStyle_ != 0) {
        painter.fillRect(inner, gif::ToColorOrButtonFace(controlBackColor_));
        if (!picture_.isNull()) painter.drawImage(inner.topLeft(), picture_);
    } else if (!shown_.isNull()) {
        painter.drawImage(inner.topLeft(), shown_);
    }
    painter.setClipping(false);
    drawFrame(&painter);
}

void ctlGIF::mousePressEvent(QMouseEvent* event) {
    // Positions are relative to the contents' top-left corner: a press at (5, 5) with a 2-pixel
    // frame reports (3, 3).
    const QPointF at = event->position() - contentsRect().topLeft();
    emit MouseDown(buttonsOf(event->button()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
}

void ctlGIF::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    emit MouseUp(buttonsOf(event->button()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
    // A click is a press and release of the left button over the control; the release that ends a
    // double click is not one.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !afterDoubleClick_)
        emit Click();
    afterDoubleClick_ = false;
}

void ctlGIF::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button sets afterDoubleClick_ and raises DblClick; a double click with another
    // button does neither.
    if (event->button() == Qt::LeftButton) {
        afterDoubleClick_ = true;
        emit DblClick();
    }
}

void ctlGIF::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position() - contentsRect().topLeft();
    // Move reports every button held (buttons()), whereas press and release report only the single
    // button that changed (button()).
    emit MouseMove(buttonsOf(event->buttons()), shiftOf(event->modifiers()), float(at.x()), float(at.y()));
}
