#pragma once
// Checks shared by the 3D model tests: world-space bounds of built nodes, node lookup by path, and a summary
// of every node of a product that shows which nodes a change of the design touched.

#include "render/scene3d/SceneNode.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace corvane::test {

/// The children of a framed piece's group, in the order the model builds them.
enum FramedChild { top, bottom, right, left, sheet, glass, sheen, backing };

/// The bounds of every mesh under `path`'s node, in the space of the path's root's parent.
Bounds3D worldBounds(const NodePath& path);
/// The bounds of `node`'s meshes in its parent's space.
Bounds3D boundsInParent(const SceneNode& node);

/// The path to the node reached from `root` by child indices.
NodePath pathTo(const SceneNode& root, std::initializer_list<int> children);

/// One line per node of the tree: its name, transform, mesh bounds and vertex count, and each material's
/// lighting, colour, picture identity and repeat. Equal lines: the node looks the same.
QStringList describeNodes(const SceneNode& root);
/// The indices of the lines that differ (both lists must be as long).
std::vector<int> changedLines(const QStringList& before, const QStringList& after);

/// Whether two vectors agree within `tolerance` in every component.
::testing::AssertionResult near(const QVector3D& actual, const QVector3D& expected, float tolerance = 1e-4f);

/// A picture whose four quadrants differ (red top-left, green top-right, blue bottom-left, yellow
/// bottom-right), so that any turn or flip of it shows.
QImage quadrantPicture(int width, int height);

}  // namespace corvane::test
