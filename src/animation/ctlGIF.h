#pragma once
// A control that plays a GIF animation: its animator draws the frames on a hidden surface
// (Picture1), a timer (Timer1) steps them at each frame's delay, and the control shows the surface
// as its picture, on its background colour (opaque style) or with the pixels of the GIF's
// background colour left unpainted (transparent style). It forwards the animator's events and
// its own mouse events, and saves six properties through the host's property store.

#include "animation/GIFPropertyStore.h"
#include "animation/GIFSurface.h"
#include "animation/clsGIFanimator.h"

#include <QFrame>
#include <QImage>
#include <QTimer>

class ctlGIF : public QFrame {
    Q_OBJECT
public:
    explicit ctlGIF(QWidget* parent = nullptr);
    ~ctlGIF() override;

    qint16 FrameCount() const { return GIF_.FrameCount(); }
    bool LoadGIF(const QString& path);
    bool LoadGIF(const QByteArray& bytes);
    bool LoadGIF(int resourceId);
    // Draws the frame after frame (see clsGIFanimator::DisplayFrame) and shows it; frame holds the
    // index drawn; returns its display time in milliseconds.
    qint32 ShowFrame(qint16& frame);

    qint32 Appearance() const { return appearance_; }
    void setAppearance(qint32 value);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool value);
    qint32 BackStyle() const { return backStyle_; }
    void setBackStyle(qint32 value);
    qint32 BorderStyle() const { return borderStyle_; }
    void setBorderStyle(qint32 value);
    qint32 BackColor() const { return backColor_; }
    void setBackColor(qint32 value);
    bool Animate() const { return animate_; }
    void setAnimate(bool value);

    // The host's property store; property writes tell it what changed.
    void setPropertyStore(GIFPropertyStore* store) { store_ = store; }
    // A new placement, without saved properties.
    void InitProperties();
    void ReadProperties(GIFPropertyStore& store);
    void WriteProperties(GIFPropertyStore& store) const;

    // The parts of the control.
    clsGIFanimator& GIF() { return GIF_; }
    GIFSurface& Picture1() { return Picture1_; }
    QTimer& Timer1() { return Timer1_; }
    bool timerEnabled() const { return timerEnabled_; }
    qint32 timerInterval() const { return timerInterval_; }
    bool loaded() const { return loaded_; }
    qint16 tickIndex() const { return tickIndex_; }

    // What the control shows: its picture, its background and, in the transparent style, the mask.
    const QImage& Picture() const { return picture_; }
    qint32 controlBackColor() const { return controlBackColor_; }
    qint32 controlBackStyle() const { return controlBackStyle_; }
    qint32 MaskColor() const { return maskColor_; }
    const QImage& MaskPicture() const { return maskPicture_; }

signals:
    void Click();
    void DblClick();
    void MouseDown(qint16 button, qint16 shift, float x, float y);
    void MouseUp(qint16 button, qint16 shift, float x, float y);
    void MouseMove(qint16 button, qint16 shift, float x, float y);
    void GIFError(const QString& message);
    void frameChange(qint16 frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    template <typename Source> bool load(const Source& source);
    void UpdateBackColor();
    void SizeToGIF();
    void onTimer();
    void changed(const char* name);
    void setTimerEnabled(bool enabled);
    void setTimerInterval(qint32 interval);
    void applyTimer();
    void applyBorder();
    void showPicture();

    clsGIFanimator GIF_;
    GIFSurface Picture1_;
    QTimer Timer1_;
    GIFPropertyStore* store_ = nullptr;

    bool animate_ = false;
    qint32 backColor_ = 0;
    bool autoSize_ = false;
    qint32 backStyle_ = 0;
    qint32 borderStyle_ = 0;
    bool loaded_ = false;
    qint16 tickIndex_ = 0;

    // The control's own appearance, as it is made: three-dimensional, opaque, the face of buttons.
    qint32 appearance_ = 1;
    qint32 controlBackStyle_ = 1;
    qint32 controlBackColor_ = qint32(0x8000000F);
    QImage picture_;
    qint32 maskColor_ = 0;
    QImage maskPicture_;
    QImage shown_;  // the picture with the mask colour left out, for the transparent style

    bool timerEnabled_ = false;
    qint32 timerInterval_ = 0;
    bool afterDoubleClick_ = false;
};
