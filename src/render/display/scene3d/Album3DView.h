#pragma once
// The album designer's 3D preview: the album being configured, with its cover, spine, ribbon and box, which
// the photographer can orbit and onto which a photo can be dropped to make it the cover. The designer calls
// setDesign on every redraw; the model is rebuilt only when the design's Params differ from the last
// build's. Owned by its parent widget; main thread.
//
//   auto* view = new Album3DView(parent, hub);
//   view->setOnPhotoDrop([&](const QString& text) { return designer.setCoverPhoto(text); });
//   view->setDesign(design);
//   view->setInteractionDisabled(coverCropShown);

#include "render/display/scene3d/ProductSceneView.h"
#include "render/scene3d/AlbumModel.h"

#include <optional>

namespace corvane::display {

class Album3DView : public ProductSceneView {
    Q_OBJECT
public:
    using Params = Album3DParams;
    /// Takes the dropped text (the drop point does not matter); returns whether it became the cover.
    using PhotoDropHandler = std::function<bool(const QString& text)>;

    explicit Album3DView(QWidget* parent = nullptr, Scene3DHub* hub = nullptr);
    ~Album3DView() override;

    /// Shows `design`, rebuilding the model only when its Params changed. Registers with the hub.
    void setDesign(const Album3DDesign& design);
    const std::optional<Params>& lastParams() const { return m_lastParams; }

    /// The drop handler; none refuses drags. Registers with the hub.
    void setOnPhotoDrop(PhotoDropHandler handler);

private:
    std::optional<Params> m_lastParams;
};

}  // namespace corvane::display
