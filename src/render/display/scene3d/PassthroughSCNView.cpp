#include "render/display/scene3d/PassthroughSCNView.h"

#include "render/display/scene3d/SharedGraphicsContext.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QQuick3D>

namespace corvane::display {

namespace {

/// `parent`, once the shared graphics context exists: it must before the view's base makes anything.
QWidget* afterSharedContext(QWidget* parent) {
    ensureSharedGraphicsContext();
    return parent;
}

}  // namespace

PassthroughSCNView::PassthroughSCNView(QWidget* parent) : QQuickWidget(afterSharedContext(parent)) {
    setFormat(QQuick3D::idealSurfaceFormat());
    setAcceptDrops(true);
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setClearColor(Qt::transparent);
}

PassthroughSCNView::~PassthroughSCNView() = default;

void PassthroughSCNView::setPassthrough(bool passthrough) {
    m_passthrough = passthrough;
    setAttribute(Qt::WA_TransparentForMouseEvents, passthrough);
}

bool PassthroughSCNView::dropText(const QMimeData& mime, const QPointF& point) {
    if (!m_onPhotoDrop || !mime.hasText()) return false;
    const QString text = mime.text();
    if (text.isEmpty()) return false;
    return m_onPhotoDrop(text, point);
}

// The scene itself takes no drags: these handlers replace the widget's, which would pass drags on to it.
void PassthroughSCNView::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_onPhotoDrop || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PassthroughSCNView::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_onPhotoDrop) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PassthroughSCNView::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void PassthroughSCNView::dropEvent(QDropEvent* event) {
    if (dropText(*event->mimeData(), event->position())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace corvane::display
