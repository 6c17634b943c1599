/*
 * Sounds the installed function when there is one, else the desktop's beep.
 */
#include "platform/ui/Beep.h"

#include <QApplication>

namespace ui {

namespace {

// A function-local static, built on its first use.
std::function<void()>& installedBeep() {
    static std::function<void()> sound;
    return sound;
}

}  // namespace

void beep() {
    if (installedBeep()) installedBeep()();
    else QApplication::beep();
}

void setBeep(std::function<void()> sound) { installedBeep() = std::move(sound); }

}  // namespace ui
