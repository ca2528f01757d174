#include "render/display/scene3d/Scene3DHub.h"

#include "render/display/scene3d/ProductSceneView.h"

namespace corvane::display {

Scene3DHub::Scene3DHub(QObject* parent) : QObject(parent) {}

Scene3DHub::~Scene3DHub() = default;

ProductSceneView* Scene3DHub::sourceView() const { return m_sourceView; }

void Scene3DHub::setSourceView(ProductSceneView* view) {
    if (m_sourceView == view) return;
    m_sourceView = view;
    Q_EMIT sourceViewChanged(view);
}

}  // namespace corvane::display
