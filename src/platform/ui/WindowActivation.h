#pragma once
// "This window was activated", for a window that lives either as a window of its own or inside
// the main window's work area. On its own it is activated when it becomes the active window.
// Inside the work area the frame around it is what becomes active, and no WindowActivate reaches
// the window while the main window stays the active one; the frame also becomes active while it
// shows itself, before the window could listen to it, so the window's first showing inside a
// frame counts as an activation as well.

#include <QWidget>

#include <functional>

namespace ui {

// Calls activated at every sign of an activation of window, straight from the event that shows
// it (one activation may give more than one sign). The watch lives as long as the window.
void onActivation(QWidget* window, std::function<void()> activated);

}  // namespace ui
