#pragma once
// What the framed and the album 3D views and the mirror share: the stage set up from a ProductStage, the one
// product tree that every rebuild replaces (the stage and the camera stay, so the user's orbit survives), the
// user's turntable orbit with inertia, picking of the product's parts under a point, and registration with
// the customer display's mirror hub. The scene is drawn by the surface the view hosts (PassthroughSCNView.h).
// Owned by its parent widget; main thread.

#include "render/display/scene3d/PassthroughSCNView.h"
#include "render/scene3d/DropTarget.h"
#include "render/scene3d/ProductStage.h"
#include "render/scene3d/TurntableCamera.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace corvane::platform {
class Clock;
}

namespace corvane::display {

class Scene3DHub;

class ProductSceneView : public PassthroughSCNView {
    Q_OBJECT
public:
    ProductSceneView(const ProductStage& stage, QWidget* parent = nullptr);
    ~ProductSceneView() override;

    /// Whether the stage could be made (the scene3d module and a graphics platform are needed; without them
    /// the view shows nothing and every call is harmless).
    bool hasStage() const;

    /// The stage the view was made with.
    const ProductStage& stage() const { return m_stageSettings; }

    /// Puts `product` in place of the product on show. The tree is never changed afterwards, so views may
    /// share it.
    void showProduct(std::shared_ptr<const SceneNode> product);
    void showProduct(SceneNode product);
    /// The product on show (a tree named "product"), or null before the first.
    const SceneNode* product() const { return m_product.get(); }
    const std::shared_ptr<const SceneNode>& productTree() const { return m_product; }
    /// The product's Qt Quick 3D node; a new object after every rebuild.
    QObject* productObject() const;

    /// The camera node.
    QObject* cameraNode() const;
    /// The user's orbit. After changing it directly, applyCamera() puts it on screen.
    TurntableCamera& turntable() { return m_turntable; }
    void applyCamera();

    /// The time the orbit's inertia runs on: the steady clock unless a test hands in one it moves by hand
    /// (which must outlive the view). The turn after a release advances whenever that clock does.
    void setClock(const platform::Clock& clock);

    /// Every part of the product under `point` (view coordinates), nearest first.
    std::vector<SceneHit> hitsAt(const QPointF& point);

    /// The hub of the customer display's mirror; this view becomes its source now and on every update.
    void setMirrorHub(Scene3DHub* hub);
    Scene3DHub* mirrorHub() const;
    /// While disabled, mouse events fall through to what lies beneath and the model cannot be turned.
    /// Registers with the hub; takes effect at once, without a rebuild.
    void setInteractionDisabled(bool disabled);

Q_SIGNALS:
    /// Another product is on show (after every rebuild).
    void productChanged();
    /// The camera moved (a drag, the turn after it, or applyCamera).
    void cameraChanged();

protected:
    /// Makes this view the hub's source unless it already is.
    void registerWithHub();

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double secondsSince(qint64& lastMs) const;
    void coast();

    ProductStage m_stageSettings;
    std::shared_ptr<const SceneNode> m_product;

    TurntableCamera m_turntable;
    QPointF m_lastPointer;
    const platform::Clock* m_clock;
    QMetaObject::Connection m_clockAdvanced;
    qint64 m_lastMoveMs = 0;
    qint64 m_lastCoastMs = 0;
    QTimer m_coastTimer;
    bool m_dragging = false;

    QPointer<Scene3DHub> m_hub;
};

}  // namespace corvane::display
