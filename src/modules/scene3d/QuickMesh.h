#pragma once
// A built mesh handed to Qt Quick 3D: interleaved positions, normals and texture coordinates, 32-bit indices
// and one subset per material slot. Owned by the model that shows it; main thread.

#include "render/scene3d/Mesh3D.h"

#include <QQuick3DGeometry>

namespace corvane::display {

class QuickMesh : public QQuick3DGeometry {
    Q_OBJECT
public:
    explicit QuickMesh(const Mesh3D& mesh, QQuick3DObject* parent = nullptr);
};

}  // namespace corvane::display
