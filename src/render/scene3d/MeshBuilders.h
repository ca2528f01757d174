#pragma once
// The mesh generators of the 3D product models. Every generator centres its shape on the origin and returns
// outward normals, counter-clockwise triangles seen from outside, and texture coordinates with v = 1 at the
// top of the picture. Pure functions; any thread.

#include "render/scene3d/Mesh3D.h"

#include <QPointF>

#include <functional>
#include <vector>

namespace corvane {

/// A w by h rectangle in the xy plane facing +z; one subset. The picture's top-left corner lies at
/// (−w/2, h/2).
Mesh3D planeMesh(double w, double h);

/// A square of side `side` in the xz plane facing +y (a floor); one subset.
Mesh3D floorMesh(double side);

/// The faces of a box in the order of its subsets.
enum class BoxFace { front, right, back, left, top, bottom };

/// A box w × h × d (along x, y, z) with six subsets in BoxFace order. Each face shows its picture upright seen
/// from outside (the top face with the picture's top towards −z, the bottom with it towards +z). With a
/// chamfer r > 0 every edge is cut at 45 degrees r deep (r is held below half the smallest side); the cut
/// along an edge belongs to the face of the y axis when it meets one, else to the face of the x axis, and the
/// corner cuts to the top or bottom face. 24 vertices without a chamfer, 96 with one.
Mesh3D boxMesh(double w, double h, double d, double chamfer = 0);

/// Texture coordinates of an extruded shape: `cap` maps an outline point to the caps' coordinates (null: the
/// outline's bounding box spans 0…1), `side` maps the distance along the outline and the depth z to the
/// sides' coordinates (null: u = distance ÷ perimeter, v = (z + depth/2) ÷ depth).
struct ExtrusionUV {
    std::function<QVector2D(const QPointF&)> cap;
    std::function<QVector2D(double along, double z)> side;
};

/// A convex outline in the xy plane extruded `depth` along z, centred on z = 0, with three subsets: front cap
/// (+z), back cap, sides. With a chamfer r > 0 the caps are the outline inset by r and a 45-degree cut r deep
/// joins each cap to the sides (the cuts belong to the sides); r is held below half the depth. Corners where
/// the outline turns by less than 30 degrees share one side normal, so a curve shades smoothly. Vertices: 6 n
/// for an outline of n points, 14 n with a chamfer. The outline may run either way round.
Mesh3D extrudedMesh(std::vector<QPointF> outline, double depth, double chamfer = 0, const ExtrusionUV& uv = {});

/// An ellipse inscribed in the w by h rectangle centred on the origin, as a polygon whose chords stray at most
/// `flatness` from the curve (measured on a circle of the larger radius); a multiple of 4 points, at least 8,
/// starting on the +x axis and running counter-clockwise, so the outline touches all four sides.
std::vector<QPointF> ellipseOutline(double w, double h, double flatness);

/// A cylinder of `radius` and `height` along y, centred on the origin, with `segments` sides; three subsets:
/// side, top, bottom. 4 (segments + 1) vertices.
Mesh3D cylinderMesh(double radius, double height, int segments);

}  // namespace corvane
