/*
 * Measures, addresses and compares the nodes of a built scene tree. The bounds and the text
 * summary both walk the tree through flatten(); two summaries, taken before and after a change, go
 * to changedLines(). The remaining helpers compare vectors and paint a four-coloured picture. No
 * state is kept between calls.
 */
#include "SceneChecks.h"

#include <QPainter>

namespace corvane::test {

Bounds3D worldBounds(const NodePath& path) {
    Bounds3D bounds;
    for (const NodePath& inner : flatten(path.node())) {
        if (!inner.node().mesh) continue;
        QMatrix4x4 m = path.transform();
        // nodes[0] is the path's own node, whose transform m already holds, so multiplying starts
        // at 1; starting at 0 would apply it twice.
        for (std::size_t i = 1; i < inner.nodes.size(); ++i) m *= inner.nodes[i]->localTransform();
        for (const MeshVertex& v : inner.node().mesh->vertices) bounds.add(m.map(v.position));
    }
    return bounds;
}

Bounds3D boundsInParent(const SceneNode& node) { return worldBounds(NodePath{{&node}}); }

NodePath pathTo(const SceneNode& root, std::initializer_list<int> children) {
    NodePath path{{&root}};
    for (const int i : children) path.nodes.push_back(&path.node().children.at(std::size_t(i)));
    return path;
}

QStringList describeNodes(const SceneNode& root) {
    auto vec = [](const QVector3D& v) { return QStringLiteral("(%1 %2 %3)").arg(v.x()).arg(v.y()).arg(v.z()); };
    QStringList lines;
    for (const NodePath& p : flatten(root)) {
        const SceneNode& n = p.node();
        QString line = n.name + QLatin1Char(' ') + vec(n.position) + vec(n.rotation.vector()) +
                       QString::number(n.rotation.scalar()) + vec(n.scale);
        if (n.mesh) {
            const Bounds3D b = n.mesh->bounds();
            line += QStringLiteral(" mesh %1 %2%3").arg(n.mesh->vertices.size()).arg(vec(b.min), vec(b.max));
        }
        // cacheKey() stands for the image object, so an equal picture built afresh gives a
        // different line; 0 marks a material without a picture.
        for (const MaterialRef& m : n.materials)
            line += QStringLiteral(" [%1 %2 %3 %4]")
                        .arg(int(m->lighting))
                        .arg(m->diffuse.name(QColor::HexArgb))
                        .arg(m->diffuseImage.isNull() ? 0 : m->diffuseImage.cacheKey())
                        .arg(m->repeat);
        lines << line;
    }
    return lines;
}

std::vector<int> changedLines(const QStringList& before, const QStringList& after) {
    std::vector<int> changed;
    // Lines are paired by index, so an index names one node only if both trees have the same nodes
    // in the same order.
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) changed.push_back(i);
    return changed;
}

::testing::AssertionResult near(const QVector3D& actual, const QVector3D& expected, float tolerance) {
    const QVector3D d = actual - expected;
    if (std::abs(d.x()) <= tolerance && std::abs(d.y()) <= tolerance && std::abs(d.z()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x() << ", " << actual.y() << ", " << actual.z()
                                         << ") is not (" << expected.x() << ", " << expected.y() << ", " << expected.z()
                                         << ")";
}

QImage quadrantPicture(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    // Odd sizes leave no gap: width 5 gives w = 2 and a right half of 5 - 2 = 3, so the rectangles
    // cover every pixel of the uninitialised image.
    const int w = width / 2, h = height / 2;
    p.fillRect(0, 0, w, h, QColor(220, 30, 30));
    p.fillRect(w, 0, width - w, h, QColor(30, 180, 40));
    p.fillRect(0, h, w, height - h, QColor(30, 60, 220));
    p.fillRect(w, h, width - w, height - h, QColor(240, 210, 20));
    return image;
}

}  // namespace corvane::test
