#include "render/display/scene3d/Frame3DView.h"

namespace corvane::display {

Frame3DView::Frame3DView(QWidget* parent, Scene3DHub* hub) : ProductSceneView(ProductStage::framed(), parent) {
    setMirrorHub(hub);
}

Frame3DView::~Frame3DView() = default;

void Frame3DView::setDesign(const Frame3DDesign& design) {
    registerWithHub();
    const Params params = design.params();
    if (m_lastParams == params) return;
    m_lastParams = params;
    showProduct(buildFramedProduct(design));
}

void Frame3DView::setOnPhotoDrop(PhotoDropHandler handler) {
    registerWithHub();
    if (!handler) {
        setDropHandler({});
        return;
    }
    setDropHandler(
        [view = QPointer<Frame3DView>(this), handler = std::move(handler)](const QString& text, const QPointF& point) {
            if (!view) return false;
            return handler(text, view->dropTarget(point));
        });
}

Frame3DView::DropTarget Frame3DView::dropTarget(const QPointF& point) {
    const std::vector<SceneHit> hits = hitsAt(point);
    return corvane::dropTarget(hits);
}

}  // namespace corvane::display
