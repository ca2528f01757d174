// The mesh generators: sizes, vertex counts, closed outward-facing surfaces, and texture coordinates at the
// corners.
#include "SceneChecks.h"
#include "render/scene3d/MeshBuilders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

// Checks the mesh generators against sizes, counts and volumes worked out by hand. Each Generator
// row makes one mesh, which then goes through the same checks: subsets that cover the index list,
// bounds, normals that agree with the winding, and the enclosed volume from signedVolume(). The
// other tests use vertexAt() to pick a corner of one subset and compare its texture coordinates,
// and the last one examines the ellipse outline that the oval block is extruded from.
struct Generator {
    const char* name;
    std::function<Mesh3D()> make;
    std::size_t vertices;
    std::size_t triangles;
    std::size_t subsets;
    QVector3D min, max;
    double volume;  ///< the enclosed volume; 0 for an open sheet
};

// Adds up the signed tetrahedra between the origin and each triangle. For a closed mesh the parts
// outside cancel, wherever the origin lies, and triangles wound counter-clockwise seen from
// outside give a positive sum. The plane and the floor contain the origin, so each of their terms
// is 0.
double signedVolume(const Mesh3D& mesh) {
    double volume = 0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const QVector3D a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                        c = mesh.vertices[mesh.indices[i + 2]].position;
        volume += QVector3D::dotProduct(a, QVector3D::crossProduct(b, c)) / 6.0;
    }
    return volume;
}

// The outline of a bar with 45° mitred ends: the long outer edge lies on y = 0 and the inner edge
// is shorter by the width at each end. Length 12 and width 1 give an inner edge from −5 to 5 at y
// = −1.
std::vector<QPointF> trapezoid(double length, double width) {
    return {{-length / 2, 0}, {length / 2, 0}, {length / 2 - width, -width}, {-length / 2 + width, -width}};
}

// Searches through one subset's indices, because faces meeting at a corner each have their own
// vertex there, with its own normal and coordinates. The result points into the mesh and is null
// if nothing lies within 1e-5.
const MeshVertex* vertexAt(const Mesh3D& mesh, std::size_t subset, const QVector3D& position) {
    const MeshSubset& s = mesh.subsets.at(subset);
    for (std::uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; ++i) {
        const MeshVertex& v = mesh.vertices[mesh.indices[i]];
        if ((v.position - position).length() < 1e-5f) return &v;
    }
    return nullptr;
}

}  // namespace

TEST(MeshBuilders, SizesCountsAndClosedOutwardSurfaces) {
    const double r = 0.1;
    // A chamfered box loses a prism along each edge and a corner piece at each corner.
    const double chamferedBox =
        2 * 3 * 4 - r * r / 2 * 4 * ((2 - 2 * r) + (3 - 2 * r) + (4 - 2 * r)) - 8 * r * r * r * (1 - 1.0 / 6);
    // The expected bar volumes ignore the small chamfer. It takes about 0.01 off the 16.5 of the
    // first bar, which the relative tolerance of 1e-3 still allows.
    const double trapezoidArea = (12 + 10) / 2.0 * 1;
    // Vertices are not shared across hard edges. The box has 6 × 4; the chamfered one has 6 faces
    // and 12 edge strips of 4 plus 8 corners of 3, which makes 96, and 12 + 24 + 8 = 44 triangles.
    // A chamfered bar has 2 caps, 4 sides and 8 strips of 4, so 56. The round shapes use the area
    // of their polygon, n / 2 × r² × sin(2π / n), not that of the true circle.
    const Generator rows[] = {
        {"plane", [] { return planeMesh(10, 8); }, 4, 2, 1, {-5, -4, 0}, {5, 4, 0}, 0},
        {"floor", [] { return floorMesh(400); }, 4, 2, 1, {-200, 0, -200}, {200, 0, 200}, 0},
        {"box", [] { return boxMesh(2, 3, 4); }, 24, 12, 6, {-1, -1.5f, -2}, {1, 1.5f, 2}, 24},
        {"chamfered box", [r] { return boxMesh(2, 3, 4, r); }, 96, 44, 6, {-1, -1.5f, -2}, {1, 1.5f, 2}, chamferedBox},
        {"moulding bar",
         [] { return extrudedMesh(trapezoid(12, 1), 1.5, 0.02); },
         4 * 14,
         28,
         3,
         {-6, -1, -0.75f},
         {6, 0, 0.75f},
         trapezoidArea * 1.5},
        {"rim wall, outline clockwise",
         [] {
             auto t = trapezoid(10, 1.04);
             // The same kind of outline with its points in the opposite order from the row above.
             // Both expect a positive volume, so the extrusion must face outwards whichever way
             // the caller's outline turns.
             std::reverse(t.begin(), t.end());
             return extrudedMesh(t, 0.62, 0.015);
         },
         4 * 14,
         28,
         3,
         {-5, -1.04f, -0.31f},
         {5, 0, 0.31f},
         (10 + 7.92) / 2 * 1.04 * 0.62},
        {"oval block",
         [] { return extrudedMesh(ellipseOutline(1, 1, 0.005), 0.8); },
         6 * 24,
         2 * 22 + 2 * 24,
         3,
         {-0.5f, -0.5f, -0.4f},
         {0.5f, 0.5f, 0.4f},
         24 / 2.0 * 0.25 * std::sin(2 * M_PI / 24) * 0.8},
        {"spine roll",
         [] { return cylinderMesh(0.275, 8, 64); },
         4 * 65,
         64 * 2 + 2 * 64,
         3,
         {-0.275f, -4, -0.275f},
         {0.275f, 4, 0.275f},
         64 / 2.0 * 0.275 * 0.275 * std::sin(2 * M_PI / 64) * 8},
    };
    for (const Generator& row : rows) {
        SCOPED_TRACE(row.name);
        const Mesh3D mesh = row.make();
        EXPECT_EQ(mesh.vertices.size(), row.vertices);
        EXPECT_EQ(mesh.triangleCount(), row.triangles);
        ASSERT_EQ(mesh.subsets.size(), row.subsets);
        std::size_t covered = 0;
        for (const MeshSubset& s : mesh.subsets) {
            // Each subset has to start where the previous one ended. With the total below this
            // rules out gaps, overlaps and triangles that belong to no subset.
            EXPECT_EQ(s.firstIndex, covered);
            EXPECT_GT(s.indexCount, 0u);
            covered += s.indexCount;
        }
        EXPECT_EQ(covered, mesh.indices.size());
        const Bounds3D b = mesh.bounds();
        EXPECT_TRUE(near(b.min, row.min, 1e-3f));
        EXPECT_TRUE(near(b.max, row.max, 1e-3f));
        // Every triangle turns the way its vertex normals point, and the normals are unit long.
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            const MeshVertex &a = mesh.vertices[mesh.indices[i]], &bv = mesh.vertices[mesh.indices[i + 1]],
                             &c = mesh.vertices[mesh.indices[i + 2]];
            // The cross product is zero for a triangle without area, so the strict comparison
            // below rejects those as well. Only the sign counts, because normals on a curved side
            // need not match the flat triangle.
            const QVector3D facing = QVector3D::crossProduct(bv.position - a.position, c.position - a.position);
            for (const MeshVertex* v : {&a, &bv, &c}) {
                EXPECT_NEAR(v->normal.length(), 1, 1e-4);
                EXPECT_GT(QVector3D::dotProduct(facing, v->normal), 0) << "triangle " << i / 3;
            }
        }
        // A closed surface wound outwards encloses a positive volume.
        EXPECT_NEAR(signedVolume(mesh), row.volume, std::max(1e-4, row.volume * 1e-3));
    }
}

TEST(MeshBuilders, TextureCornersShowThePictureUprightFromOutside) {
    const Mesh3D plane = planeMesh(10, 8);
    struct Corner {
        const char* name;
        // Points at a mesh declared in this test, which has to stay alive while the rows are used.
        const Mesh3D* mesh;
        std::size_t subset;
        QVector3D position;
        QVector2D uv;
    };
    const Mesh3D box = boxMesh(2, 3, 4);
    // v is 1 at the picture's top. Left and right are as seen from outside each face, so the left
    // edge is at z = 2 on the right face and at x = 1 on the back.
    const Corner corners[] = {
        {"plane top-left", &plane, 0, {-5, 4, 0}, {0, 1}},
        {"plane bottom-right", &plane, 0, {5, -4, 0}, {1, 0}},
        {"front top-left", &box, std::size_t(BoxFace::front), {-1, 1.5f, 2}, {0, 1}},
        {"front bottom-right", &box, std::size_t(BoxFace::front), {1, -1.5f, 2}, {1, 0}},
        {"right top-left seen from the right", &box, std::size_t(BoxFace::right), {1, 1.5f, 2}, {0, 1}},
        {"back top-left seen from behind", &box, std::size_t(BoxFace::back), {1, 1.5f, -2}, {0, 1}},
        {"left top-left seen from the left", &box, std::size_t(BoxFace::left), {-1, 1.5f, -2}, {0, 1}},
        {"top: the picture's top edge at the far side", &box, std::size_t(BoxFace::top), {-1, 1.5f, -2}, {0, 1}},
        {"top bottom-right", &box, std::size_t(BoxFace::top), {1, 1.5f, 2}, {1, 0}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        const MeshVertex* v = vertexAt(*c.mesh, c.subset, c.position);
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->uv.x(), c.uv.x(), 1e-5);
        EXPECT_NEAR(v->uv.y(), c.uv.y(), 1e-5);
    }
    // A chamfered face keeps the coordinates of the whole face: its inset corner lies a chamfer in.
    const Mesh3D chamfered = boxMesh(2, 2, 2, 0.1);
    // The face spans −1 to 1, so the corner at −0.9 has u = 0.1 / 2 = 0.05 and, at y = 0.9, v =
    // 0.95. Stretching the picture over the inset face would give 0 and 1.
    const MeshVertex* inset = vertexAt(chamfered, std::size_t(BoxFace::front), {-0.9f, 0.9f, 1});
    ASSERT_NE(inset, nullptr);
    EXPECT_NEAR(inset->uv.x(), 0.05, 1e-5);
    EXPECT_NEAR(inset->uv.y(), 0.95, 1e-5);
}

TEST(MeshBuilders, ExtrusionCoordinatesFollowTheCallersMapping) {
    ExtrusionUV uv;
    // Hands the outline point back unchanged, so the coordinates found on the cap must equal the
    // vertex position.
    uv.cap = [](const QPointF& p) { return QVector2D(float(p.x()), float(p.y())); };
    uv.side = [](double along, double z) { return QVector2D(float(along), float(z)); };
    const Mesh3D mesh = extrudedMesh(trapezoid(12, 1), 2, 0, uv);
    const MeshVertex* frontCorner = vertexAt(mesh, 0, {-5, -1, 1});
    ASSERT_NE(frontCorner, nullptr);
    EXPECT_EQ(frontCorner->uv, QVector2D(-5, -1));
    // Without a mapping the caps span the outline's bounding box.
    const Mesh3D plain = extrudedMesh(trapezoid(12, 1), 2);
    // Depth 2 puts the front cap at z = 1. The outline spans −6…6 by −1…0, so (6, 0) is the top
    // right corner of its box.
    const MeshVertex* outer = vertexAt(plain, 0, {6, 0, 1});
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->uv, QVector2D(1, 1));
}

TEST(MeshBuilders, EllipseOutlineStaysOnTheCurveWithinItsFlatness) {
    const auto points = ellipseOutline(1, 1, 0.005);
    // With 24 points the chords leave the circle by 0.5 × (1 − cos 7.5°) ≈ 0.0043, within the
    // 0.005 asked for; 20 points would give about 0.0062.
    ASSERT_EQ(points.size(), 24u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(std::hypot(points[i].x(), points[i].y()), 0.5, 1e-9);
        // A chord of a circle is farthest from the curve at its middle. The modulo closes the
        // outline by joining the last point to the first.
        const QPointF mid = (points[i] + points[(i + 1) % points.size()]) / 2;
        EXPECT_LE(0.5 - std::hypot(mid.x(), mid.y()), 0.005);
    }
    const auto wide = ellipseOutline(4, 2, 0.005);
    // The arguments are the full width and height, so 4 × 2 has half axes 2 and 1, hence x² / 4 +
    // y² = 1.
    for (const QPointF& p : wide) EXPECT_NEAR(p.x() * p.x() / 4 + p.y() * p.y(), 1, 1e-9);
    // An ellipse without size still gets the least count of 8 points, so callers do not receive an
    // empty outline.
    EXPECT_EQ(ellipseOutline(0, 0, 0.005).size(), 8u);
}
