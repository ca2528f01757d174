#pragma once
// One node of a 3D product as the builders make it: a name, a transform relative to its parent, optionally a
// mesh with one material per subset, and children. The scene views mirror the tree node for node, so tests
// check names, transforms, geometry and materials here without a GPU. Axes: x right, y up, z towards the
// viewer. A plain value; any thread.

#include "render/scene3d/Material3D.h"
#include "render/scene3d/Mesh3D.h"

#include <QMatrix4x4>
#include <QQuaternion>
#include <QString>
#include <QVector3D>

#include <memory>
#include <vector>

namespace corvane {

/// The rotation of Euler angles (radians): about z, then about the turned y, then about the twice-turned x,
/// that is qz · qy · qx (a vector is turned about x first, then y, then z, all fixed axes). The builders give
/// every node's angles in this order.
QQuaternion eulerRotation(double x, double y, double z);

struct SceneNode {
    QString name;
    QVector3D position;
    QQuaternion rotation;
    QVector3D scale{1, 1, 1};

    std::shared_ptr<const Mesh3D> mesh;  ///< null: a group node
    std::vector<MaterialRef> materials;  ///< one per subset of the mesh
    bool castsShadow = true;

    std::vector<SceneNode> children;

    /// Parent space from this node's space: translate · rotate · scale.
    QMatrix4x4 localTransform() const;
    /// The direct child named `childName`, or null.
    const SceneNode* child(const QString& childName) const;
    /// Appends `node` and returns a reference to it (valid until the next append).
    SceneNode& add(SceneNode node);
};

/// A node with a mesh and its materials.
SceneNode meshNode(QString name, Mesh3D mesh, std::vector<MaterialRef> materials);
/// A mesh node whose every subset takes `material`.
SceneNode meshNode(QString name, Mesh3D mesh, const MaterialRef& material);

/// Every node of the tree under `root` (root included), depth first, parents before children, with the
/// path from `root` to it.
struct NodePath {
    std::vector<const SceneNode*> nodes;  ///< root first, the node itself last
    const SceneNode& node() const { return *nodes.back(); }
    /// World space (the root's parent space) from the node's space.
    QMatrix4x4 transform() const;
};
std::vector<NodePath> flatten(const SceneNode& root);

}  // namespace corvane
