#pragma once
// The Buy screen's 3D model of the framed product being designed (a framed print, one wall-art block,
// several blocks, or a cluster of framed prints), which the user can orbit and drop photos onto. The Buy
// screen calls setDesign on every redraw; the model is rebuilt only when the design's Params differ from the
// last build's, so its pictures are asked for once per real change. Owned by its parent widget; main thread.
//
//   auto* view = new Frame3DView(parent, hub);      // hub: the customer display's mirror, may be null
//   view->setOnPhotoDrop([&](const QString& text, const Frame3DView::DropTarget& target) { ... });
//   view->setDesign(design);                        // again on every change; cheap when nothing changed
//   view->setInteractionDisabled(cropBarShown);

#include "render/display/scene3d/ProductSceneView.h"
#include "render/scene3d/FramedModel.h"

#include <optional>

namespace corvane::display {

class Frame3DView : public ProductSceneView {
    Q_OBJECT
public:
    using Mode = Frame3DMode;
    using Params = Frame3DParams;
    using DropTarget = Frame3DDropTarget;
    using Unit = Frame3DUnit;
    /// Takes the dragged text and what it was dropped on; returns whether a photo was placed.
    using PhotoDropHandler = std::function<bool(const QString& text, const DropTarget& target)>;

    explicit Frame3DView(QWidget* parent = nullptr, Scene3DHub* hub = nullptr);
    ~Frame3DView() override;

    /// Shows `design`, rebuilding the model only when its Params changed. Registers with the hub.
    void setDesign(const Frame3DDesign& design);
    /// The Params of the model on show; absent before the first design.
    const std::optional<Params>& lastParams() const { return m_lastParams; }

    /// The drop handler; none refuses drags. Takes effect at once. Registers with the hub.
    void setOnPhotoDrop(PhotoDropHandler handler);

    /// What lies under `point` (view coordinates).
    DropTarget dropTarget(const QPointF& point);

private:
    std::optional<Params> m_lastParams;
};

}  // namespace corvane::display
