#include "render/display/scene3d/ProductSceneView.h"

#include "platform/Clock.h"
#include "render/display/scene3d/QuickMesh.h"
#include "render/display/scene3d/Scene3DHub.h"
#include "render/scene3d/MeshBuilders.h"

#include <QJSValue>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QtDebug>

#include <algorithm>

namespace corvane::display {
namespace {

QObject* child(QObject* root, const char* name) { return root->findChild<QObject*>(QLatin1String(name)); }

void setLight(QObject* light, const StageLight& settings) {
    light->setProperty("rotation", settings.rotation);
    light->setProperty("brightness", settings.brightness);
}

}  // namespace

ProductSceneView::ProductSceneView(const ProductStage& stage, QWidget* parent)
    : PassthroughSCNView(parent),
      m_stageSettings(stage),
      m_turntable(stage.target, stage.cameraPosition, stage.minElevation, stage.maxElevation),
      m_clock(&platform::Clock::steady()) {
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setSource(QUrl(QStringLiteral("qrc:/qml/ProductScene.qml")));
    setUpStage(stage);
    m_coastTimer.setInterval(16);
    connect(&m_coastTimer, &QTimer::timeout, this, &ProductSceneView::coast);
}

ProductSceneView::~ProductSceneView() = default;

void ProductSceneView::setUpStage(const ProductStage& stage) {
    QQuickItem* root = rootObject();
    QObject* stageNode = root ? child(root, "stage") : nullptr;
    if (!stageNode) {
        QStringList errors;
        for (const QQmlError& e : this->errors()) errors << e.toString();
        qWarning().noquote() << "Corvane: 3D stage failed:" << errors.join(QStringLiteral("; "));
        return;
    }
    m_stage = qobject_cast<QQuick3DObject*>(stageNode);
    m_camera = child(root, "camera");

    QObject* key = child(root, "keyLight");
    setLight(key, stage.key);
    key->setProperty("castsShadow", stage.key.castsShadow);
    key->setProperty("shadowFactor", stage.shadowOpacity * 100);
    key->setProperty("shadowFilter", stage.shadowBlur);
    key->setProperty("shadowMapFar", 100.0);
    // Every light adds its ambient colour: the scene's even light rides on the key light.
    key->setProperty("ambientColor",
                     QColor::fromRgbF(float(stage.ambient), float(stage.ambient), float(stage.ambient)));
    setLight(child(root, "fillLight"), stage.fill);

    auto* floor = qobject_cast<QQuick3DObject*>(child(root, "floor"));
    auto* floorMeshObject = new QuickMesh(floorMesh(stage.floorSide), floor);
    floorMeshObject->setParentItem(floor);
    floor->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(floorMeshObject)));

    child(root, "target")->setProperty("position", stage.target);
    m_camera->setProperty("fieldOfView", stage.verticalFieldOfView);
    m_builder = std::make_unique<QuickSceneBuilder>(*engine());
    applyCamera();
}

void ProductSceneView::showProduct(SceneNode product) {
    showProduct(std::make_shared<const SceneNode>(std::move(product)));
}

void ProductSceneView::showProduct(std::shared_ptr<const SceneNode> tree) {
    if (!m_stage || !tree) return;
    ModelPaths paths;
    QQuick3DObject* made = m_builder->build(*tree, m_stage, paths);
    if (m_productObject) {
        m_productObject->setParentItem(nullptr);
        m_productObject->deleteLater();
    }
    m_product = std::move(tree);
    m_productObject = made;
    m_paths = std::move(paths);
    Q_EMIT productChanged();
}

QObject* ProductSceneView::productObject() const { return m_productObject; }

QObject* ProductSceneView::stageNode() const { return m_stage; }

void ProductSceneView::applyCamera() {
    if (!m_camera) return;
    m_camera->setProperty("position", m_turntable.position());
    m_camera->setProperty("rotation", m_turntable.rotation());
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
    QVariant result;
    if (!m_stage || !QMetaObject::invokeMethod(rootObject(), "partsAt", Q_RETURN_ARG(QVariant, result),
                                               Q_ARG(QVariant, point.x()), Q_ARG(QVariant, point.y())))
        return {};
    std::vector<std::pair<double, SceneHit>> found;
    for (const QVariant& entry : result.value<QJSValue>().toVariant().toList()) {
        const QVariantMap hit = entry.toMap();
        const auto path = m_paths.constFind(hit.value(QStringLiteral("model")).value<QObject*>());
        if (path == m_paths.constEnd()) continue;
        found.push_back({hit.value(QStringLiteral("distance")).toDouble(),
                         SceneHit{path.value(), hit.value(QStringLiteral("position")).value<QVector3D>()}});
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<SceneHit> hits;
    for (auto& [distance, hit] : found) hits.push_back(std::move(hit));
    return hits;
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
