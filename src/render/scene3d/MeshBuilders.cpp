/*
 * Generates planes, boxes, extrusions and cylinders out of convex polygons. Each generator
 * computes corners, normals and texture coordinates, adds them as vertices to a Writer and passes
 * the indices to Writer::polygon, which settles the winding from an outward direction. Corners may
 * therefore be listed in either sense, but a wrong outward direction turns the surface inside out.
 * Polygons that should shade flat get vertices of their own, while rounded sides give neighbouring
 * polygons equal normals. The slot a polygon goes to decides which of the node's materials it
 * takes.
 */
#include "render/scene3d/MeshBuilders.h"

#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace corvane {
namespace {

QVector3D toVector(const QPointF& p, double z) { return QVector3D(float(p.x()), float(p.y()), float(z)); }

/// Vertices are added through the writer but read back for winding checks, so the writer keeps a copy.
class Writer {
public:
    explicit Writer(std::size_t slots) : m_out(slots) {}

    std::uint32_t vertex(const QVector3D& p, const QVector3D& n, const QVector2D& uv) {
        // Grows in step with the writer's own list, so the index returned below also finds the
        // position here.
        m_positions.push_back(p);
        return m_out.vertex(p, n, uv);
    }
    /// A convex polygon of vertex indices, fanned from its first vertex, facing `outward`.
    void polygon(std::size_t slot, const std::vector<std::uint32_t>& ids, const QVector3D& outward) {
        if (ids.size() < 3) return;
        // The first fan triangle with a usable area decides the winding for the whole polygon,
        // which holds because the polygon is flat and convex. Triangles with a near-zero cross
        // product are passed over, as its direction would be rounding noise; if all are that thin,
        // the given order stays.
        bool flip = false;
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            const QVector3D n = QVector3D::crossProduct(m_positions[ids[i]] - m_positions[ids[0]],
                                                        m_positions[ids[i + 1]] - m_positions[ids[0]]);
            if (n.lengthSquared() > 1e-14f) {
                flip = QVector3D::dotProduct(n, outward) < 0;
                break;
            }
        }
        for (std::size_t i = 1; i + 1 < ids.size(); ++i) {
            if (flip)
                m_out.triangle(slot, ids[0], ids[i + 1], ids[i]);
            else
                m_out.triangle(slot, ids[0], ids[i], ids[i + 1]);
        }
    }
    Mesh3D mesh() && { return std::move(m_out).mesh(); }

private:
    MeshWriter m_out;
    std::vector<QVector3D> m_positions;
};

// A shape with no extent along an axis gets 0 instead of a division by zero.
double fraction(double value, double min, double size) { return size > 0 ? (value - min) / size : 0; }

}  // namespace

Mesh3D planeMesh(double w, double h) {
    Writer out(1);
    const float x = float(w / 2), y = float(h / 2);
    const QVector3D n(0, 0, 1);
    out.polygon(0,
                {out.vertex({-x, -y, 0}, n, {0, 0}), out.vertex({x, -y, 0}, n, {1, 0}),
                 out.vertex({x, y, 0}, n, {1, 1}), out.vertex({-x, y, 0}, n, {0, 1})},
                n);
    return std::move(out).mesh();
}

// Lies in y = 0 facing up; the picture's bottom edge, v = 0, is on the +z side.
Mesh3D floorMesh(double side) {
    Writer out(1);
    const float s = float(side / 2);
    const QVector3D n(0, 1, 0);
    out.polygon(0,
                {out.vertex({-s, 0, s}, n, {0, 0}), out.vertex({s, 0, s}, n, {1, 0}), out.vertex({s, 0, -s}, n, {1, 1}),
                 out.vertex({-s, 0, -s}, n, {0, 1})},
                n);
    return std::move(out).mesh();
}

Mesh3D boxMesh(double w, double h, double d, double chamfer) {
    const std::array<double, 3> size{w, h, d};
    const std::array<double, 3> half{w / 2, h / 2, d / 2};
    // Just under half the smallest side, so the faces never shrink to nothing: a box 0.04 deep
    // limits a chamfer of 0.02 to 0.01996. The sides must not be negative, because std::clamp
    // needs its upper bound at or above 0.
    const double r = std::clamp(chamfer, 0.0, 0.499 * std::min({w, h, d}));
    const std::array<double, 3> inner{half[0] - r, half[1] - r, half[2] - r};

    struct Face {
        BoxFace id;
        int axis;
        int sign;
    };
    static constexpr std::array<Face, 6> faces{{{BoxFace::front, 2, 1},
                                                {BoxFace::right, 0, 1},
                                                {BoxFace::back, 2, -1},
                                                {BoxFace::left, 0, -1},
                                                {BoxFace::top, 1, 1},
                                                {BoxFace::bottom, 1, -1}}};
    // The table holds all six pairs of axis and sign, so the final return only satisfies the
    // compiler.
    auto faceOf = [](int axis, int sign) {
        for (const Face& f : faces)
            if (f.axis == axis && f.sign == sign) return f;
        return faces[0];
    };
    // Planar coordinates over the whole face, so a cut continues the picture of the face it belongs to.
    auto uv = [&](BoxFace face, const QVector3D& p) {
        const double fx = fraction(p.x(), -half[0], size[0]);
        const double fy = fraction(p.y(), -half[1], size[1]);
        const double fz = fraction(p.z(), -half[2], size[2]);
        // The reversed coordinates keep pictures unmirrored from outside. On the right face, for
        // instance, the front edge has fz = 1 and gets u = 0, as it is on the left for someone
        // looking at that side.
        switch (face) {
            case BoxFace::front:
                return QVector2D(float(fx), float(fy));
            case BoxFace::right:
                return QVector2D(float(1 - fz), float(fy));
            case BoxFace::back:
                return QVector2D(float(1 - fx), float(fy));
            case BoxFace::left:
                return QVector2D(float(fz), float(fy));
            case BoxFace::top:
                return QVector2D(float(fx), float(1 - fz));
            case BoxFace::bottom:
                return QVector2D(float(fx), float(fz));
        }
        return QVector2D();
    };
    auto point = [](double x, double y, double z) { return QVector3D(float(x), float(y), float(z)); };
    auto axisPoint = [&](int axis, double a, int b, double bv, double cv) {
        // The point whose `axis` coordinate is a, and the other two (in axis order) bv and cv.
        std::array<double, 3> c{};
        c[axis] = a;
        c[b] = bv;
        // The three axis numbers add up to 3, so this is the remaining one: axis 2 with b = 0
        // leaves 1.
        c[3 - axis - b] = cv;
        return point(c[0], c[1], c[2]);
    };

    Writer out(6);
    // Fresh vertices for every polygon: neighbours share positions but not normals, so each face
    // and cut shades flat.
    auto polygon = [&](BoxFace owner, const std::vector<QVector3D>& corners, const QVector3D& normal) {
        std::vector<std::uint32_t> ids;
        for (const QVector3D& c : corners) ids.push_back(out.vertex(c, normal, uv(owner, c)));
        out.polygon(std::size_t(owner), ids, normal);
    };

    // Each face is drawn in by r on its two other axes, leaving room for the cuts. The corner
    // order is the same for both signs, and Writer::polygon turns it for the negative ones.
    for (const Face& f : faces) {
        const int b = (f.axis + 1) % 3, c = (f.axis + 2) % 3;
        const double a = f.sign * half[f.axis];
        QVector3D normal;
        normal[f.axis] = float(f.sign);
        polygon(f.id,
                {axisPoint(f.axis, a, b, -inner[b], -inner[c]), axisPoint(f.axis, a, b, inner[b], -inner[c]),
                 axisPoint(f.axis, a, b, inner[b], inner[c]), axisPoint(f.axis, a, b, -inner[b], inner[c])},
                normal);
    }
    // Without a chamfer the faces already meet, and the cuts would have no area.
    if (r <= 0) return std::move(out).mesh();

    // The twelve edge cuts: between the faces of axes a and b, running along the third axis.
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            const int c = 3 - a - b;
            for (int sa : {-1, 1}) {
                for (int sb : {-1, 1}) {
                    // Top and bottom own the cuts they touch; only the upright edges, between axes
                    // 0 and 2, fall to the right and left faces. For axes 1 and 2 the owner axis
                    // is a, so sa picks top or bottom.
                    const int ownerAxis = (a == 1 || b == 1) ? 1 : 0;
                    const BoxFace owner = faceOf(ownerAxis, ownerAxis == a ? sa : sb).id;
                    QVector3D normal;
                    normal[a] = float(sa);
                    normal[b] = float(sb);
                    std::vector<QVector3D> corners;
                    // Two corners on the face of axis a, then two on that of axis b in the
                    // opposite direction along c, so the outline goes round without crossing
                    // itself.
                    for (const auto& [onA, cv] : std::array<std::pair<bool, double>, 4>{
                             {{true, -inner[c]}, {true, inner[c]}, {false, inner[c]}, {false, -inner[c]}}}) {
                        std::array<double, 3> p{};
                        p[a] = sa * (onA ? half[a] : inner[a]);
                        p[b] = sb * (onA ? inner[b] : half[b]);
                        p[c] = cv;
                        corners.push_back(point(p[0], p[1], p[2]));
                    }
                    polygon(owner, corners, normal.normalized());
                }
            }
        }
    }
    // The eight corner cuts.
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            for (int sz : {-1, 1}) {
                // One triangle between the nearest corners of three shrunken faces, given to top
                // or bottom like the edge cuts around it.
                polygon(sy > 0 ? BoxFace::top : BoxFace::bottom,
                        {point(sx * half[0], sy * inner[1], sz * inner[2]),
                         point(sx * inner[0], sy * half[1], sz * inner[2]),
                         point(sx * inner[0], sy * inner[1], sz * half[2])},
                        QVector3D(float(sx), float(sy), float(sz)).normalized());
            }
        }
    }
    return std::move(out).mesh();
}

// The outline must be convex, because the caps are fanned from their first point. The solid is
// centred on z = 0 and keeps the outline's own x and y.
Mesh3D extrudedMesh(std::vector<QPointF> outline, double depth, double chamfer, const ExtrusionUV& uv) {
    // Drop repeated points (a closing point equal to the first included), then make the outline
    // counter-clockwise.
    std::vector<QPointF> p;
    for (const QPointF& q : outline)
        if (p.empty() || QLineF(p.back(), q).length() > 1e-9) p.push_back(q);
    while (p.size() > 1 && QLineF(p.back(), p.front()).length() <= 1e-9) p.pop_back();
    const std::size_t n = p.size();
    // Three empty subsets, so the front, back and sides slots exist even for an outline without
    // area.
    if (n < 3) return Mesh3D{{}, {}, {{0, 0}, {0, 0}, {0, 0}}};
    // Twice the signed area, negative for a clockwise outline. The edge normals below point
    // outward only when it runs counter-clockwise. Reversing also makes the last point given the
    // start of the distance along the sides.
    double area = 0;
    for (std::size_t i = 0; i < n; ++i) area += p[i].x() * p[(i + 1) % n].y() - p[(i + 1) % n].x() * p[i].y();
    if (area < 0) std::reverse(p.begin(), p.end());

    const double hz = depth / 2;
    // Leaves a sliver of straight wall between the front and back cuts; depth must not be
    // negative.
    const double r = std::clamp(chamfer, 0.0, 0.499 * depth);

    // Outward normal of each edge, the side normal at each corner, the inset outline and the distance along.
    std::vector<QPointF> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF t = p[(i + 1) % n] - p[i];
        const double len = std::hypot(t.x(), t.y());
        // The edge direction turned a quarter clockwise: a bottom edge running along +x gets (0,
        // −1). The length is not zero, since repeated points were dropped above.
        edgeNormal[i] = QPointF(t.y() / len, -t.x() / len);
    }
    // Corners turning less than 30° are shaded as one curve: an outline of 24 equal sides turns
    // 15° at each and looks round, while a rectangle's 90° stays sharp.
    const double smoothLimit = std::cos(30 * std::numbers::pi / 180);
    std::vector<QPointF> inset(n);
    std::vector<bool> smooth(n);
    // One entry more than there are corners, so the last edge ends at the full perimeter instead
    // of falling back to 0.
    std::vector<double> along(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF a = edgeNormal[(i + n - 1) % n], b = edgeNormal[i];
        const double cosTurn = a.x() * b.x() + a.y() * b.y();
        smooth[i] = cosTurn > smoothLimit;
        // Moves the corner so that both edges shift inward by exactly r. At a square corner with
        // normals (0, −1) and (1, 0) the cosine is 0 and the point moves by (−r, +r). An outline
        // that doubles back on itself would bring the divisor to 0.
        inset[i] = p[i] - r * (a + b) / (1 + cosTurn);
        along[i + 1] = along[i] + QLineF(p[i], p[(i + 1) % n]).length();
    }
    const double perimeter = along[n];

    double minX = p[0].x(), maxX = minX, minY = p[0].y(), maxY = minY;
    for (const QPointF& q : p) {
        minX = std::min(minX, q.x()), maxX = std::max(maxX, q.x());
        minY = std::min(minY, q.y()), maxY = std::max(maxY, q.y());
    }
    // By default the picture spans the outline's bounding box. Both caps use the same coordinates,
    // so from behind it runs from right to left.
    auto capUV = [&](const QPointF& q) {
        if (uv.cap) return uv.cap(q);
        return QVector2D(float(fraction(q.x(), minX, maxX - minX)), float(fraction(q.y(), minY, maxY - minY)));
    };
    auto sideUV = [&](double s, double z) {
        if (uv.side) return uv.side(s, z);
        return QVector2D(float(fraction(s, 0, perimeter)), float(fraction(z, -hz, depth)));
    };
    // At a smooth corner both adjoining walls get the same averaged normal, which hides the seam;
    // at a sharp one each wall keeps its own.
    auto sideNormal = [&](std::size_t corner, std::size_t edge) {
        const QPointF m = smooth[corner] ? edgeNormal[(corner + n - 1) % n] + edgeNormal[corner] : edgeNormal[edge];
        return QVector3D(float(m.x()), float(m.y()), 0).normalized();
    };

    enum Slot { front, back, sides };
    Writer out(3);
    for (const int sign : {1, -1}) {
        const QVector3D normal(0, 0, float(sign));
        std::vector<std::uint32_t> cap;
        for (std::size_t i = 0; i < n; ++i)
            cap.push_back(out.vertex(toVector(inset[i], sign * hz), normal, capUV(inset[i])));
        out.polygon(sign > 0 ? front : back, cap, normal);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const QVector3D n0 = sideNormal(i, i), n1 = sideNormal(j, i);
        const double s0 = along[i], s1 = along[i + 1];
        auto quad = [&](const QVector3D& a, const QVector3D& b, const QVector3D& c, const QVector3D& d,
                        const QVector3D& na, const QVector3D& nb, const QVector2D& ua, const QVector2D& ub,
                        const QVector2D& uc, const QVector2D& ud) {
            out.polygon(sides,
                        {out.vertex(a, na, ua), out.vertex(b, nb, ub), out.vertex(c, nb, uc), out.vertex(d, na, ud)},
                        (na + nb).normalized());
        };
        // The straight wall stops r short of each cap, and the cuts below fill the gap to the
        // inset outline.
        const double top = hz - r, bottom = -hz + r;
        quad(toVector(p[i], bottom), toVector(p[j], bottom), toVector(p[j], top), toVector(p[i], top), n0, n1,
             sideUV(s0, bottom), sideUV(s1, bottom), sideUV(s1, top), sideUV(s0, top));
        if (r <= 0) continue;
        for (const int sign : {1, -1}) {
            const QVector3D tilt(0, 0, float(sign));
            const double outer = sign * (hz - r), cap = sign * hz;
            // The cuts belong to the sides slot but take cap coordinates, so a cap function's
            // picture carries on across them at the same scale.
            quad(toVector(p[i], outer), toVector(p[j], outer), toVector(inset[j], cap), toVector(inset[i], cap),
                 (n0 + tilt).normalized(), (n1 + tilt).normalized(), capUV(p[i]), capUV(p[j]), capUV(inset[j]),
                 capUV(inset[i]));
        }
    }
    return std::move(out).mesh();
}

std::vector<QPointF> ellipseOutline(double w, double h, double flatness) {
    const double radius = std::max(w, h) / 2;
    int count = 8;
    // A chord spanning an angle of 2π / count strays from the arc by radius · (1 − cos(π /
    // count)), which is solved here for the count. For a 1 × 1 outline and flatness 0.005, π /
    // acos(0.99) is 22.2, so 23, then rounded up to 24. A flatness outside the range between 0 and
    // the radius keeps 8 points.
    if (radius > 0 && flatness > 0 && flatness < radius)
        count = std::max(8, int(std::ceil(std::numbers::pi / std::acos(1 - flatness / radius))));
    // A multiple of four puts points on both axes, so the outline spans the whole rectangle.
    count = (count + 3) / 4 * 4;
    std::vector<QPointF> points;
    // Runs counter-clockwise from (w / 2, 0) and does not repeat the first point at the end.
    for (int i = 0; i < count; ++i) {
        const double t = 2 * std::numbers::pi * i / count;
        points.emplace_back(w / 2 * std::cos(t), h / 2 * std::sin(t));
    }
    return points;
}

Mesh3D cylinderMesh(double radius, double height, int segments) {
    segments = std::max(segments, 3);
    const double hy = height / 2;
    enum Slot { side, top, bottom };
    Writer out(3);
    // Angle 0 faces +z and grows towards +x, so u runs left to right for a viewer outside.
    auto ring = [&](int i) {
        const double t = 2 * std::numbers::pi * i / segments;
        return std::pair{std::sin(t), std::cos(t)};
    };
    std::vector<std::uint32_t> lower, upper;
    // One pair more than there are segments: the last lies where the first does but has u = 1.
    // Sharing the first pair would make the last of 4 strips run from 0.75 back to 0.
    for (int i = 0; i <= segments; ++i) {
        const auto [s, c] = ring(i);
        const QVector3D normal(float(s), 0, float(c));
        const float u = float(i) / float(segments);
        lower.push_back(out.vertex({float(radius * s), float(-hy), float(radius * c)}, normal, {u, 0}));
        upper.push_back(out.vertex({float(radius * s), float(hy), float(radius * c)}, normal, {u, 1}));
    }
    for (int i = 0; i < segments; ++i) {
        const auto [s, c] = ring(i);
        const auto [s1, c1] = ring(i + 1);
        // The direction midway between the two edges only settles the winding; shading comes from
        // the vertex normals, which make the wall look round.
        out.polygon(side, {lower[i], lower[i + 1], upper[i + 1], upper[i]},
                    QVector3D(float(s + s1), 0, float(c + c1)).normalized());
    }
    for (const int sign : {1, -1}) {
        const QVector3D normal(0, float(sign), 0);
        std::vector<std::uint32_t> cap{out.vertex({0, float(sign * hy), 0}, normal, {0.5f, 0.5f})};
        for (int i = 0; i < segments; ++i) {
            const auto [s, c] = ring(i);
            // The cap shows the circle inscribed in the picture. The sign flips v so that neither
            // cap is mirrored from outside: the +z side is the picture's bottom on the top cap and
            // its top on the bottom one.
            cap.push_back(out.vertex({float(radius * s), float(sign * hy), float(radius * c)}, normal,
                                     {float(0.5 + s / 2), float(0.5 - sign * c / 2)}));
        }
        // A fan from the centre: the polygon helper fans from the first point, which is the centre here, and
        // the ring closes back on its first point.
        cap.push_back(cap[1]);
        out.polygon(sign > 0 ? top : bottom, cap, normal);
    }
    return std::move(out).mesh();
}

}  // namespace corvane
