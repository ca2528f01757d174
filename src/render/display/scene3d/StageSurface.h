#pragma once
// What draws a product view's stage: a Qt Quick 3D scene in a widget, made by the scene3d module
// (platform/LazyModule.h), which the program opens when the first 3D view is made, so that a start loads no
// Qt Quick, QML or Qt Quick 3D. The view (PassthroughSCNView) places the widget over its whole area and keeps
// everything else itself: the user's orbit, drops, hub registration. What crosses over is plain values (the
// stage, the product tree, the camera's placement) and Qt objects the caller only looks at. The surface is the
// widget: it lives as the child of the view it was made for. Main thread.

#include "render/scene3d/DropTarget.h"
#include "render/scene3d/Mesh3D.h"
#include "render/scene3d/ProductStage.h"
#include "render/scene3d/SceneNode.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QQuaternion>
#include <QVector3D>

#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace corvane::display {

class StageSurface {
public:
    virtual ~StageSurface() = default;

    /// The widget that draws the scene; a child of the widget the surface was made for.
    virtual QWidget* widget() = 0;
    /// Whether the stage could be made (Qt Quick 3D needs a graphics platform; without one nothing draws and
    /// every call is harmless).
    virtual bool hasStage() const = 0;

    /// Builds `product`'s objects in place of the product on show. The surface keeps the tree while it is on
    /// show, since hits point into it; it must not change meanwhile.
    virtual void showProduct(std::shared_ptr<const SceneNode> product) = 0;
    /// The product's Qt Quick 3D node (a new object after every build), the camera node and the scene's root
    /// item; null before they exist.
    virtual QObject* productObject() const = 0;
    virtual QObject* cameraNode() const = 0;
    virtual QObject* rootObject() const = 0;

    /// Puts the camera at `position`, turned by `rotation`.
    virtual void placeCamera(const QVector3D& position, const QQuaternion& rotation) = 0;
    /// Every part of the product on show under `point` (widget coordinates), nearest first.
    virtual std::vector<SceneHit> hitsAt(const QPointF& point) = 0;

    /// The scene as drawn now, at the widget's size.
    virtual QImage grabFramebuffer() = 0;
    /// The colour wherever the scene draws nothing (transparent by default).
    virtual void setClearColor(const QColor& colour) = 0;
};

/// The scene3d module's entry: a surface for `stage` with `floor` as the floor's mesh, as a child of
/// `parent`. Never null.
using StageSurfaceEntry = StageSurface* (*)(const ProductStage& stage, const Mesh3D& floor, QWidget* parent);
inline constexpr char kStageSurfaceEntry[] = "corvane_scene3d_stage_surface";

}  // namespace corvane::display
