#include "render/display/scene3d/Mirror3DView.h"

#include "render/display/scene3d/ProductSceneView.h"
#include "render/display/scene3d/Scene3DHub.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane::display {
namespace {

QColor mirrorBackground() { return QColor::fromRgbF(0.9f, 0.9f, 0.9f, 1); }

}  // namespace

Mirror3DView::Mirror3DView(Scene3DHub* hub, QWidget* parent) : QWidget(parent), m_hub(hub) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_hub) {
        connect(m_hub, &Scene3DHub::sourceViewChanged, this, &Mirror3DView::follow);
        follow(m_hub->sourceView());
    }
}

Mirror3DView::~Mirror3DView() = default;

ProductSceneView* Mirror3DView::source() const { return m_source; }

bool Mirror3DView::showsProduct() const { return m_copy && m_copy->product(); }

void Mirror3DView::follow(ProductSceneView* view) {
    // Without a source the mirror keeps whatever it showed last.
    if (!view || view == m_source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = view;
    // A source on another stage (the album after a framed piece) needs a stage of its kind.
    if (!m_copy || m_copy->stage() != view->stage()) {
        delete m_copy;
        m_copy = new ProductSceneView(view->stage(), this);
        m_copy->setInteractionDisabled(true);
        m_copy->setClearColor(mirrorBackground());
        layout()->addWidget(m_copy);
        // On screen at once, not at the next turn of the event loop: the mirror may be grabbed right away.
        layout()->activate();
        if (isVisible()) m_copy->show();
    }
    connect(view, &ProductSceneView::productChanged, this, &Mirror3DView::copyProduct);
    connect(view, &ProductSceneView::cameraChanged, this, &Mirror3DView::copyCamera);
    copyProduct();
    copyCamera();
}

void Mirror3DView::copyProduct() {
    if (m_source && m_source->productTree() != m_copy->productTree()) m_copy->showProduct(m_source->productTree());
}

void Mirror3DView::copyCamera() {
    if (!m_source) return;
    m_copy->turntable() = m_source->turntable();
    m_copy->applyCamera();
}

QImage Mirror3DView::grabFrame() {
    // Without a stage (the scene3d module could not be loaded) the mirror shows its own grey.
    if (m_copy && m_copy->hasStage()) return m_copy->grabFramebuffer();
    return grab().toImage();
}

void Mirror3DView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), mirrorBackground());
}

}  // namespace corvane::display
