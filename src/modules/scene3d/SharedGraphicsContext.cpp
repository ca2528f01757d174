#include "modules/scene3d/SharedGraphicsContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <utility>

// Qt Gui's own setter of the shared context (exported, declared only in its private headers): the one Qt
// uses for the context it makes at start-up.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace corvane::display {

namespace {

QOpenGLContext* ownContext = nullptr;

void dropOwnContext() {
    if (QOpenGLContext::globalShareContext() == ownContext) qt_gl_set_global_share_context(nullptr);
    delete std::exchange(ownContext, nullptr);
}

}  // namespace

void ensureSharedGraphicsContext() {
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance()) return;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // As Qt makes it: the default format, kept even when it cannot be made (nothing then draws in 3D).
    ownContext = new QOpenGLContext;
    ownContext->setFormat(QSurfaceFormat::defaultFormat());
    ownContext->create();
    qt_gl_set_global_share_context(ownContext);
    // While the platform still exists: post routines run before the application object takes it down.
    qAddPostRoutine(dropOwnContext);
}

}  // namespace corvane::display
