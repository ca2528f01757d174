#include "render/display/scene3d/Album3DView.h"

namespace corvane::display {

Album3DView::Album3DView(QWidget* parent, Scene3DHub* hub) : ProductSceneView(ProductStage::album(), parent) {
    setMirrorHub(hub);
}

Album3DView::~Album3DView() = default;

void Album3DView::setDesign(const Album3DDesign& design) {
    registerWithHub();
    const Params params = design.params();
    if (m_lastParams == params) return;
    m_lastParams = params;
    showProduct(buildAlbumProduct(design));
}

void Album3DView::setOnPhotoDrop(PhotoDropHandler handler) {
    registerWithHub();
    if (!handler) {
        setDropHandler({});
        return;
    }
    setDropHandler([handler = std::move(handler)](const QString& text, const QPointF&) { return handler(text); });
}

}  // namespace corvane::display
