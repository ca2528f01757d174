#pragma once
// The triangles of one 3D model part, built by the generators of MeshBuilders and handed to the scene views
// as they are: positions, normals and texture coordinates per vertex, and index ranges (subsets) that each
// take one material slot of the node. Texture coordinates follow the graphics convention: v = 0 is the bottom
// edge of the image and v = 1 its top. A plain value; any thread.

#include <QVector2D>
#include <QVector3D>

#include <cstdint>
#include <vector>

namespace corvane {

struct MeshVertex {
    QVector3D position;
    QVector3D normal;
    QVector2D uv;
};

/// Triangles [firstIndex, firstIndex + indexCount) of the index list; the n-th subset of a mesh is drawn with
/// the n-th material of its node.
struct MeshSubset {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// An axis-aligned box; empty() until a point is added.
struct Bounds3D {
    QVector3D min;
    QVector3D max;
    bool valid = false;

    void add(const QVector3D& point);
    QVector3D size() const { return valid ? max - min : QVector3D(); }
    QVector3D centre() const { return valid ? (min + max) / 2 : QVector3D(); }
};

struct Mesh3D {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< three per triangle, counter-clockwise seen from the front
    std::vector<MeshSubset> subsets;     ///< in material-slot order; together they cover every index

    std::size_t triangleCount() const { return indices.size() / 3; }
    Bounds3D bounds() const;
    /// The bounds of the vertices that subset `slot` uses.
    Bounds3D subsetBounds(std::size_t slot) const;
};

/// Collects the triangles of a mesh slot by slot: vertices go into one list, indices into one list per slot,
/// and mesh() concatenates the slots in order, so each subset is one contiguous range.
class MeshWriter {
public:
    explicit MeshWriter(std::size_t slots) : m_slots(slots) {}

    /// Adds a vertex and returns its index.
    std::uint32_t vertex(const QVector3D& position, const QVector3D& normal, const QVector2D& uv);
    void triangle(std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Two triangles a-b-c and a-c-d.
    void quad(std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);

    Mesh3D mesh() &&;

private:
    std::vector<MeshVertex> m_vertices;
    std::vector<std::vector<std::uint32_t>> m_slots;
};

}  // namespace corvane
