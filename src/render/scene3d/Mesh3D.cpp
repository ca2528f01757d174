/*
 * Measures finished meshes and assembles new ones, with MeshWriter laying out the index ranges
 * that subsetBounds reads back.
 */
#include "render/scene3d/Mesh3D.h"

#include <algorithm>

namespace corvane {

void Bounds3D::add(const QVector3D& point) {
    // The first point sets both corners; merged with the default zeros, a lone point (5, 5, 5)
    // would give a box reaching back to the origin.
    if (!valid) {
        min = max = point;
        valid = true;
        return;
    }
    min = QVector3D(std::min(min.x(), point.x()), std::min(min.y(), point.y()), std::min(min.z(), point.z()));
    max = QVector3D(std::max(max.x(), point.x()), std::max(max.y(), point.y()), std::max(max.z(), point.z()));
}

Bounds3D Mesh3D::bounds() const {
    Bounds3D b;
    for (const MeshVertex& v : vertices) b.add(v.position);
    return b;
}

Bounds3D Mesh3D::subsetBounds(std::size_t slot) const {
    Bounds3D b;
    if (slot >= subsets.size()) return b;
    const MeshSubset& s = subsets[slot];
    for (std::uint32_t i = s.firstIndex; i < s.firstIndex + s.indexCount; ++i) b.add(vertices[indices[i]].position);
    return b;
}

std::uint32_t MeshWriter::vertex(const QVector3D& position, const QVector3D& normal, const QVector2D& uv) {
    m_vertices.push_back({position, normal, uv});
    return std::uint32_t(m_vertices.size() - 1);
}

void MeshWriter::triangle(std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    m_slots[slot].insert(m_slots[slot].end(), {a, b, c});
}

void MeshWriter::quad(std::size_t slot, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(slot, a, b, c);
    triangle(slot, a, c, d);
}

Mesh3D MeshWriter::mesh() && {
    Mesh3D mesh;
    mesh.vertices = std::move(m_vertices);
    for (const auto& slot : m_slots) {
        // The start is the number of indices so far, so the range is recorded before the append:
        // slots of 6 and 3 indices give {0, 6} and {6, 3}. An empty slot still gets a range, which
        // keeps subset numbers equal to slot numbers.
        mesh.subsets.push_back({std::uint32_t(mesh.indices.size()), std::uint32_t(slot.size())});
        mesh.indices.insert(mesh.indices.end(), slot.begin(), slot.end());
    }
    return mesh;
}

}  // namespace corvane
