/*
 * Reports that widgets can draw with OpenGL only when a valid global share context exists and the
 * platform is not offscreen.
 */
#include "platform/ui/OpenGLDrawing.h"

#include <QGuiApplication>
#include <QOpenGLContext>

namespace ui {

bool widgetsDrawWithOpenGL() {
    const QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    return shared && shared->isValid() && QGuiApplication::platformName() != QLatin1String("offscreen");
}

}  // namespace ui
