#pragma once
// Whether widgets can draw with OpenGL, which a window that embeds a web page needs on a display.

namespace ui {

// Whether widgets can draw with OpenGL here: the OpenGL context shared with the web engine, made
// at start, could be made, and the platform is not the offscreen one, which makes such a context
// through an X display where there is one yet cannot compose widgets with it.
bool widgetsDrawWithOpenGL();

}  // namespace ui
