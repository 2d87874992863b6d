#pragma once
// The samples a Qt Quick window really renders with, read from its OpenGL
// context while it draws its next frame. A QQuickWidget's format() reports
// none: it multisamples its own framebuffer, whose count the context gives.

#include "framewait.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace ktest {

// The bound framebuffer's GL_SAMPLES during the next frame; -1 when no frame
// came within `ms` or no context was current.
inline int renderedSamples(QQuickWindow* window, int ms = 2000)
{
    int samples = -1;
    const auto connection = QObject::connect(
        window, &QQuickWindow::afterRendering, window,
        [&samples] {
            QOpenGLContext* context = QOpenGLContext::currentContext();
            if (!context)
                return;
            GLint count = 0;
            context->functions()->glGetIntegerv(GL_SAMPLES, &count);
            samples = int(count);
        },
        Qt::DirectConnection);
    window->update();
    const bool drawn = waitForFrame(window, ms);
    QObject::disconnect(connection);
    return drawn ? samples : -1;
}

} // namespace ktest
