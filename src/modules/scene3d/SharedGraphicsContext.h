#pragma once
// The process-wide OpenGL context that the contexts of every Qt Quick view share, so that a 3D view keeps its
// scene when it moves into another window. Qt makes it while the application starts when
// Qt::AA_ShareOpenGLContexts is set by then, which loads and starts the whole OpenGL stack before the first
// window shows, in a run that may never show a 3D view; the stage surfaces make it themselves, before their first
// context. Main thread.

namespace corvane::display {

/// Sets Qt::AA_ShareOpenGLContexts and makes the shared context, unless there is one already (made by this or
/// by Qt at start-up). Call before the first OpenGL context of the process is made; harmless afterwards. The
/// context lives until the application object goes.
void ensureSharedGraphicsContext();

}  // namespace corvane::display
