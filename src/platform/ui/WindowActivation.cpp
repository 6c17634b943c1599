/*
 * Watches a window for activation, both as a top-level window and as the contents of an MDI
 * sub-window frame. ActivationWatch filters the window's events and calls the callback on each
 * WindowActivate. At a Show inside a frame it has not yet seen, it connects to that frame's
 * aboutToActivate and counts the showing itself as an activation.
 */
#include "platform/ui/WindowActivation.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace ui {

namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* window, std::function<void()> activated)
        : QObject(window), window_(window), activated_(std::move(activated)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != window_) return false;
        if (e->type() == QEvent::WindowActivate) {
            activated_();
        } else if (e->type() == QEvent::Show) {
            auto* frame = qobject_cast<QMdiSubWindow*>(window_->parentWidget());
            // frame_ is a QPointer, so a destroyed frame reads as null. A window re-shown in the
            // same frame is not connected twice, while a window moved to a new frame is.
            if (frame && frame != frame_) {
                frame_ = frame;
                connect(frame, &QMdiSubWindow::aboutToActivate, this, [this] { activated_(); });
                activated_();
            }
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<void()> activated_;
    QPointer<QMdiSubWindow> frame_;
};

}  // namespace

// The watch is owned as a child of window, so it is destroyed with it and the returned pointer
// need not be kept.
void onActivation(QWidget* window, std::function<void()> activated) { new ActivationWatch(window, std::move(activated)); }

}  // namespace ui
