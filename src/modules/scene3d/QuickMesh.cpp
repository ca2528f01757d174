/*
 * Copies a Mesh3D into the byte buffers that Qt Quick 3D draws from. Everything happens once, in
 * the constructor, so later changes to the mesh do not show. The vertex layout, the stride and the
 * attribute offsets describe the same bytes and have to change together.
 */
#include "modules/scene3d/QuickMesh.h"

#include <cstring>

namespace corvane::display {
namespace {

// Eight floats without padding, 32 bytes a vertex, handed over as raw memory.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

}  // namespace

QuickMesh::QuickMesh(const Mesh3D& mesh, QQuick3DObject* parent) : QQuick3DGeometry(parent) {
    // Left uninitialized because the loop below writes every vertex.
    QByteArray vertices(qsizetype(mesh.vertices.size() * sizeof(PackedVertex)), Qt::Uninitialized);
    auto* out = reinterpret_cast<PackedVertex*>(vertices.data());
    for (const MeshVertex& v : mesh.vertices) {
        *out++ = {{v.position.x(), v.position.y(), v.position.z()},
                  {v.normal.x(), v.normal.y(), v.normal.z()},
                  {v.uv.x(), v.uv.y()}};
    }
    QByteArray indices(qsizetype(mesh.indices.size() * sizeof(std::uint32_t)), Qt::Uninitialized);
    std::memcpy(indices.data(), mesh.indices.data(), size_t(indices.size()));

    setVertexData(vertices);
    setIndexData(indices);
    setStride(sizeof(PackedVertex));
    setPrimitiveType(PrimitiveType::Triangles);
    addAttribute(Attribute::PositionSemantic, offsetof(PackedVertex, position), Attribute::F32Type);
    addAttribute(Attribute::NormalSemantic, offsetof(PackedVertex, normal), Attribute::F32Type);
    addAttribute(Attribute::TexCoord0Semantic, offsetof(PackedVertex, uv), Attribute::F32Type);
    addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
    const Bounds3D bounds = mesh.bounds();
    setBounds(bounds.min, bounds.max);
    // Subsets are added in slot order, which is how Qt Quick 3D pairs them with a model's
    // materials.
    for (std::size_t slot = 0; slot < mesh.subsets.size(); ++slot) {
        const Bounds3D b = mesh.subsetBounds(slot);
        addSubset(int(mesh.subsets[slot].firstIndex), int(mesh.subsets[slot].indexCount), b.min, b.max);
    }
}

}  // namespace corvane::display
