#include "render/display/scene3d/PassthroughSCNView.h"

#include "platform/LazyModule.h"
#include "render/display/scene3d/StageSurface.h"
#include "render/scene3d/MeshBuilders.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QVBoxLayout>

namespace corvane::display {

namespace {

/// A surface of `stage` as a child of `parent`; null when the module cannot be loaded.
StageSurface* makeSurface(const ProductStage& stage, QWidget* parent) {
    static const auto entry = platform::moduleFunction<StageSurfaceEntry>("scene3d", kStageSurfaceEntry);
    return entry ? entry(stage, floorMesh(stage.floorSide), parent) : nullptr;
}

}  // namespace

PassthroughSCNView::PassthroughSCNView(const ProductStage& stage, QWidget* parent) : QWidget(parent) {
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_surface = makeSurface(stage, this);
    if (m_surface) layout->addWidget(m_surface->widget());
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

QImage PassthroughSCNView::grabFramebuffer() {
    if (m_surface) return m_surface->grabFramebuffer();
    QImage clear(size(), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    return clear;
}

void PassthroughSCNView::setClearColor(const QColor& colour) {
    if (m_surface) m_surface->setClearColor(colour);
}

QObject* PassthroughSCNView::rootObject() const { return m_surface ? m_surface->rootObject() : nullptr; }

// The surface never takes the pointer (it passes every mouse event and drag to this view), so drags are
// answered here.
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
