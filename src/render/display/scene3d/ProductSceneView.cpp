#include "render/display/scene3d/ProductSceneView.h"

#include "platform/Clock.h"
#include "render/display/scene3d/Scene3DHub.h"
#include "render/display/scene3d/StageSurface.h"

#include <QMouseEvent>

namespace corvane::display {

ProductSceneView::ProductSceneView(const ProductStage& stage, QWidget* parent)
    : PassthroughSCNView(stage, parent),
      m_stageSettings(stage),
      m_turntable(stage.target, stage.cameraPosition, stage.minElevation, stage.maxElevation),
      m_clock(&platform::Clock::steady()) {
    applyCamera();
    m_coastTimer.setInterval(16);
    connect(&m_coastTimer, &QTimer::timeout, this, &ProductSceneView::coast);
}

ProductSceneView::~ProductSceneView() = default;

bool ProductSceneView::hasStage() const { return surface() && surface()->hasStage(); }

void ProductSceneView::showProduct(SceneNode product) {
    showProduct(std::make_shared<const SceneNode>(std::move(product)));
}

void ProductSceneView::showProduct(std::shared_ptr<const SceneNode> tree) {
    if (!hasStage() || !tree) return;
    surface()->showProduct(tree);
    m_product = std::move(tree);
    Q_EMIT productChanged();
}

QObject* ProductSceneView::productObject() const { return surface() ? surface()->productObject() : nullptr; }

QObject* ProductSceneView::cameraNode() const { return surface() ? surface()->cameraNode() : nullptr; }

void ProductSceneView::applyCamera() {
    if (!hasStage()) return;
    surface()->placeCamera(m_turntable.position(), m_turntable.rotation());
    Q_EMIT cameraChanged();
}

void ProductSceneView::setClock(const platform::Clock& clock) {
    disconnect(m_clockAdvanced);
    m_clock = &clock;
    m_clockAdvanced = connect(&clock, &platform::Clock::advanced, this, [this] {
        if (m_coastTimer.isActive()) coast();
    });
}

double ProductSceneView::secondsSince(qint64& lastMs) const {
    const qint64 now = m_clock->nowMs();
    const double seconds = double(now - lastMs) / 1000;
    lastMs = now;
    return seconds;
}

std::vector<SceneHit> ProductSceneView::hitsAt(const QPointF& point) {
    return hasStage() ? surface()->hitsAt(point) : std::vector<SceneHit>();
}

void ProductSceneView::setMirrorHub(Scene3DHub* hub) {
    m_hub = hub;
    registerWithHub();
}

Scene3DHub* ProductSceneView::mirrorHub() const { return m_hub; }

void ProductSceneView::registerWithHub() {
    if (m_hub && m_hub->sourceView() != this) m_hub->setSourceView(this);
}

void ProductSceneView::setInteractionDisabled(bool disabled) {
    registerWithHub();
    setPassthrough(disabled);
    if (disabled) {
        m_dragging = false;
        m_coastTimer.stop();
        m_turntable.press();
    }
}

void ProductSceneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    m_coastTimer.stop();
    m_turntable.press();
    m_dragging = true;
    m_lastPointer = event->position();
    m_lastMoveMs = m_clock->nowMs();
    event->accept();
}

void ProductSceneView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return event->ignore();
    const QPointF delta = event->position() - m_lastPointer;
    m_lastPointer = event->position();
    m_turntable.drag(delta, secondsSince(m_lastMoveMs));
    applyCamera();
    event->accept();
}

void ProductSceneView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return event->ignore();
    m_dragging = false;
    m_turntable.release(secondsSince(m_lastMoveMs));
    if (m_turntable.isCoasting()) {
        m_lastCoastMs = m_clock->nowMs();
        m_coastTimer.start();
    }
    event->accept();
}

void ProductSceneView::coast() {
    if (!m_turntable.coast(secondsSince(m_lastCoastMs))) m_coastTimer.stop();
    applyCamera();
}

}  // namespace corvane::display
