#include "render/scene3d/SceneNode.h"

#include <cmath>

namespace corvane {

QQuaternion eulerRotation(double x, double y, double z) {
    auto about = [](const QVector3D& axis, double radians) {
        return QQuaternion::fromAxisAndAngle(axis, float(radians * 180 / M_PI));
    };
    return about({0, 0, 1}, z) * about({0, 1, 0}, y) * about({1, 0, 0}, x);
}

QMatrix4x4 SceneNode::localTransform() const {
    QMatrix4x4 m;
    m.translate(position);
    m.rotate(rotation);
    m.scale(scale);
    return m;
}

const SceneNode* SceneNode::child(const QString& childName) const {
    for (const SceneNode& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

SceneNode& SceneNode::add(SceneNode node) {
    children.push_back(std::move(node));
    return children.back();
}

SceneNode meshNode(QString name, Mesh3D mesh, std::vector<MaterialRef> materials) {
    SceneNode node;
    node.name = std::move(name);
    node.mesh = std::make_shared<const Mesh3D>(std::move(mesh));
    node.materials = std::move(materials);
    return node;
}

SceneNode meshNode(QString name, Mesh3D mesh, const MaterialRef& material) {
    const std::size_t slots = mesh.subsets.size();
    return meshNode(std::move(name), std::move(mesh), std::vector<MaterialRef>(slots, material));
}

QMatrix4x4 NodePath::transform() const {
    QMatrix4x4 m;
    for (const SceneNode* n : nodes) m *= n->localTransform();
    return m;
}

namespace {
void collect(const SceneNode& node, std::vector<const SceneNode*>& path, std::vector<NodePath>& out) {
    path.push_back(&node);
    out.push_back({path});
    for (const SceneNode& c : node.children) collect(c, path, out);
    path.pop_back();
}
}  // namespace

std::vector<NodePath> flatten(const SceneNode& root) {
    std::vector<NodePath> out;
    std::vector<const SceneNode*> path;
    collect(root, path, out);
    return out;
}

}  // namespace corvane
