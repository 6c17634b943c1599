#pragma once
// The short warning sound of the windows, through one seam: the program sounds the desktop's
// beep; tests install a counter instead.

#include <functional>

namespace ui {

void beep();
// Installs the sound in place of the desktop's; an empty function puts the desktop's back.
void setBeep(std::function<void()> sound);

}  // namespace ui
