// The scene3d module's stage surface: ProductScene.qml in a Qt Quick widget, its lights, floor and camera set
// up from the view's ProductStage, and the product's Qt Quick 3D objects built from the tree the view hands
// in. Owned by the view it was made for (its parent); main thread.
#include "modules/scene3d/QuickMesh.h"
#include "modules/scene3d/QuickSceneBuilder.h"
#include "modules/scene3d/SharedGraphicsContext.h"
#include "platform/LazyModule.h"
#include "render/display/scene3d/StageSurface.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlEngine>
#include <QQuick3D>
#include <QQuick3DObject>
#include <QQuickItem>
#include <QQuickWidget>
#include <QtDebug>

#include <algorithm>
#include <type_traits>

namespace corvane::display {
namespace {

// Searches the whole tree below `root` by objectName, so how deep an object sits in the QML file
// does not matter but its name does; null when none matches.
QObject* child(QObject* root, const char* name) { return root->findChild<QObject*>(QLatin1String(name)); }

// The properties are found by name at run time: one renamed in the QML file still compiles here
// and leaves the light as that file has it.
void setLight(QObject* light, const StageLight& settings) {
    light->setProperty("rotation", settings.rotation);
    light->setProperty("brightness", settings.brightness);
}

/// `parent`, once the shared graphics context exists: it must before the widget's base makes anything.
QWidget* afterSharedContext(QWidget* parent) {
    ensureSharedGraphicsContext();
    return parent;
}

// Construction loads the scene and fills `m_stage`, `m_camera` and `m_builder`. If the scene fails
// to load they stay null, `hasStage()` says so, and the calls that need them do nothing or return
// no hits. `showProduct` records which node path each model came from, and `hitsAt` uses that to
// turn picked models back into nodes.
class QuickStage final : public QQuickWidget, public StageSurface {
public:
    QuickStage(const ProductStage& stage, const Mesh3D& floor, QWidget* parent)
        : QQuickWidget(afterSharedContext(parent)) {
        setFormat(QQuick3D::idealSurfaceFormat());
        // The view that holds the surface takes the pointer and the drags: it turns the model and lets them
        // through to what lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Needed with the transparent clear colour for the widgets beneath to show through; the
        // price is that the surface is also drawn over widgets stacked above it.
        setAttribute(Qt::WA_AlwaysStackOnTop);
        QQuickWidget::setClearColor(Qt::transparent);
        setResizeMode(QQuickWidget::SizeRootObjectToView);
        setSource(QUrl(QStringLiteral("qrc:/qml/ProductScene.qml")));
        // A qrc source loads at once, so the root object, or the list of errors, is there to read
        // by now.
        setUpStage(stage, floor);
    }

    QWidget* widget() override { return this; }
    bool hasStage() const override { return m_stage != nullptr; }

    // A null tree leaves the present product on show. The new objects are made before the old go;
    // if none can be made, the old still go and `productObject()` is null.
    void showProduct(std::shared_ptr<const SceneNode> tree) override {
        if (!m_stage || !tree) return;
        ModelPaths paths;
        QQuick3DObject* made = m_builder->build(*tree, m_stage, paths);
        if (m_productObject) {
            // Out of the scene at once: `deleteLater` alone would leave the old product beside the
            // new until the event loop runs.
            m_productObject->setParentItem(nullptr);
            m_productObject->deleteLater();
        }
        // This may free the old tree, into which `m_paths` still points until it is replaced
        // below; nothing may read the paths in between.
        m_product = std::move(tree);
        m_productObject = made;
        m_paths = std::move(paths);
    }

    QObject* productObject() const override { return m_productObject; }
    QObject* cameraNode() const override { return m_camera; }
    // The qualified name reaches the base's method; without it the override would call itself
    // endlessly. The same holds for `grabFramebuffer` and `setClearColor` below.
    QObject* rootObject() const override { return QQuickWidget::rootObject(); }

    void placeCamera(const QVector3D& position, const QQuaternion& rotation) override {
        if (!m_camera) return;
        m_camera->setProperty("position", position);
        m_camera->setProperty("rotation", rotation);
    }

    // `point` goes to the QML function unchanged: the root item is sized to the view, so widget
    // and item coordinates agree.
    std::vector<SceneHit> hitsAt(const QPointF& point) override {
        QVariant result;
        if (!m_stage ||
            !QMetaObject::invokeMethod(QQuickWidget::rootObject(), "partsAt", Q_RETURN_ARG(QVariant, result),
                                       Q_ARG(QVariant, point.x()), Q_ARG(QVariant, point.y())))
            return {};
        std::vector<std::pair<double, SceneHit>> found;
        // The QML function's array arrives as a QJSValue inside the QVariant and has to be
        // unwrapped before it reads as a list.
        for (const QVariant& entry : result.value<QJSValue>().toVariant().toList()) {
            const QVariantMap hit = entry.toMap();
            const auto path = m_paths.constFind(hit.value(QStringLiteral("model")).value<QObject*>());
            // Skips models that are not of the present product.
            if (path == m_paths.constEnd()) continue;
            found.push_back({hit.value(QStringLiteral("distance")).toDouble(),
                             SceneHit{path.value(), hit.value(QStringLiteral("position")).value<QVector3D>()}});
        }
        // Nearest first, by distance alone; equal ones keep the order QML gave: 5, 2, 5 becomes 2,
        // first 5, second 5.
        std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<SceneHit> hits;
        for (auto& [distance, hit] : found) hits.push_back(std::move(hit));
        return hits;
    }

    QImage grabFramebuffer() override { return QQuickWidget::grabFramebuffer(); }
    void setClearColor(const QColor& colour) override { QQuickWidget::setClearColor(colour); }

private:
    void setUpStage(const ProductStage& stage, const Mesh3D& floorMesh) {
        QQuickItem* root = QQuickWidget::rootObject();
        QObject* stageNode = root ? child(root, "stage") : nullptr;
        if (!stageNode) {
            QStringList messages;
            for (const QQmlError& e : errors()) messages << e.toString();
            qWarning().noquote() << "Corvane: 3D stage failed:" << messages.join(QStringLiteral("; "));
            return;
        }
        m_stage = qobject_cast<QQuick3DObject*>(stageNode);
        m_camera = child(root, "camera");

        QObject* key = child(root, "keyLight");
        setLight(key, stage.key);
        key->setProperty("castsShadow", stage.key.castsShadow);
        // From a fraction to the percentage Qt Quick 3D expects: 0.35 becomes 35.
        key->setProperty("shadowFactor", stage.shadowOpacity * 100);
        key->setProperty("shadowFilter", stage.shadowBlur);
        key->setProperty("shadowMapFar", 100.0);
        // Every light adds its ambient colour: the scene's even light rides on the key light.
        key->setProperty("ambientColor",
                         QColor::fromRgbF(float(stage.ambient), float(stage.ambient), float(stage.ambient)));
        setLight(child(root, "fillLight"), stage.fill);

        auto* floor = qobject_cast<QQuick3DObject*>(child(root, "floor"));
        auto* floorMeshObject = new QuickMesh(floorMesh, floor);
        floorMeshObject->setParentItem(floor);
        // The cast makes the variant hold the property's own pointer type, not QuickMesh's.
        floor->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(floorMeshObject)));

        child(root, "target")->setProperty("position", stage.target);
        m_camera->setProperty("fieldOfView", stage.verticalFieldOfView);
        m_builder = std::make_unique<QuickSceneBuilder>(*engine());
    }

    QQuick3DObject* m_stage = nullptr;
    QObject* m_camera = nullptr;
    // Set whenever `m_stage` is; as a member it goes before the widget base and the QML engine its
    // components use.
    std::unique_ptr<QuickSceneBuilder> m_builder;
    std::shared_ptr<const SceneNode> m_product;  ///< kept while on show: the paths point into it
    // Clears itself if the scene deletes the object first.
    QPointer<QQuick3DObject> m_productObject;
    ModelPaths m_paths;
};

}  // namespace
}  // namespace corvane::display

CORVANE_MODULE_ENTRY corvane::display::StageSurface* corvane_scene3d_stage_surface(const corvane::ProductStage& stage,
                                                                                   const corvane::Mesh3D& floor,
                                                                                   QWidget* parent) {
    return new corvane::display::QuickStage(stage, floor, parent);
}
// Changing the signature on one side only stops the build here.
static_assert(std::is_same_v<decltype(&corvane_scene3d_stage_surface), corvane::display::StageSurfaceEntry>);
