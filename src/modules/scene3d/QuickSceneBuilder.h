#pragma once
// Makes the Qt Quick 3D objects of a built product, node for node: a Node per group, a Model with its mesh
// and materials per mesh node, one material object per distinct material and one texture upload per
// distinct picture. Everything made hangs under the returned root, so deleting the root frees it all. One
// builder per view (its QML engine); main thread.

#include "render/scene3d/SceneNode.h"

#include <QHash>
#include <QQmlComponent>

#include <memory>
#include <vector>

class QQmlEngine;
class QQuick3DObject;
class QQuick3DTextureData;

namespace corvane::display {

/// The node path of every model made, by model object.
using ModelPaths = QHash<const QObject*, std::vector<const SceneNode*>>;

class QuickSceneBuilder {
public:
    explicit QuickSceneBuilder(QQmlEngine& engine);
    ~QuickSceneBuilder();

    /// The objects of `node` and its subtree as a child of `parent`; null when the engine cannot make them
    /// (the error goes to the log). `node` must outlive the objects: `paths` points into it.
    QQuick3DObject* build(const SceneNode& node, QQuick3DObject* parent, ModelPaths& paths);

    /// A picture as texture data for Qt Quick 3D: RGBA, straight alpha, rows bottom-up; transparent only
    /// when some pixel is.
    static QQuick3DTextureData* textureData(const QImage& image, QObject* parent);

private:
    struct Build;
    QQuick3DObject* make(QQmlComponent& component, QQuick3DObject* parentItem, QObject* owner);
    QQuick3DObject* node(const SceneNode& node, QQuick3DObject* parent, Build& build,
                         std::vector<const SceneNode*>& path);
    QObject* material(const MaterialRef& material, Build& build);
    QObject* texture(const QImage& image, Build& build);

    QQmlComponent m_node;
    QQmlComponent m_model;
    QQmlComponent m_material;
    QQmlComponent m_shadowCatcher;
    QQmlComponent m_texture;
};

}  // namespace corvane::display
