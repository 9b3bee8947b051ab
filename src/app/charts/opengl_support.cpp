#include "charts/opengl_support.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace quarnet {

namespace {

bool& Allowed() {
    static bool allowed = true;
    return allowed;
}

// Trying is the only sure test: a display may offer OpenGL and still fail
// to make a context (a remote X display, a driver without the version).
bool ContextCanBeMade() {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

}  // namespace

bool ChartsUseOpenGL() {
    static const bool available = ContextCanBeMade();
    return Allowed() && available;
}

void AllowChartOpenGL(bool allowed) {
    Allowed() = allowed;
}

}  // namespace quarnet
