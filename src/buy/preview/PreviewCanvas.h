#pragma once
// The preview area of the framed and flat designer, above its panels: the current design fitted to the area
// on a light ground, or hung at true scale on the wall of a calibrated room photograph beside the saved
// designs pinned there, or its 3D model. Photos dropped on it go into the opening under the pointer, saved
// designs dropped on a room wall hang there; drags select openings, pan photos, exchange them, or move
// designs on the wall. It carries the drop hint, the highlight of the opening a photo is carried to, the
// cluster's frame numbers, the room banner, the toolbar and the crop bar. Follows the Buy screen's state;
// owned by the Buy screen; main thread.

#include "buy/drawing/CellPlacement.h"
#include "buy/preview/PreviewToolbar.h"
#include "buy/state/BuyTypes.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::display {
class Frame3DView;
}
namespace corvane::ui {
class DropOverlay;
class ToggleTransition;
}  // namespace corvane::ui

namespace corvane::buy {

class BuyState;
class CropBar;
struct DesignPictureSource;

class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    /// `state` must outlive the canvas; `host` gives the customer display's buttons for the toolbar.
    explicit PreviewCanvas(BuyState& state, PreviewToolbarHostButtons host = {}, QWidget* parent = nullptr);
    ~PreviewCanvas() override;

    PreviewToolbar* toolbar() const { return m_toolbar; }
    CropBar* cropBar() const { return m_cropBar; }
    ui::DropOverlay* dropOverlay() const { return m_dropOverlay; }
    QWidget* roomBanner() const { return m_roomBanner; }
    /// The 3D model while it is shown; null otherwise.
    display::Frame3DView* modelView() const { return m_model; }

    /// The room wall as drawn now: the photograph's box and the wall's points per real inch; none while no
    /// calibrated room whose photograph loads is chosen.
    struct Wall {
        QImage photo;
        QRectF photoRect;
        double pointsPerInch = 0;
    };
    std::optional<Wall> wall() const;
    /// The live design's box on the wall; empty while it is hidden or has no content.
    QRectF liveDesignRect(const Wall& wall) const;
    /// The pinned designs' boxes on the wall, in drawing order.
    std::vector<std::pair<QUuid, QRectF>> pinnedRects(const Wall& wall) const;

    /// Tall enough for the toolbar's whole column, a photo's buttons included; the preview asks for no more
    /// and takes whatever height the panels below leave it.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class CropLayer;
    /// What a press on the canvas started.
    struct Press {
        enum class Kind { preview, wall, pinned } kind = Kind::preview;
        QPointF start;
        QUuid pinned;
        int clicks = 1;
        QSizeF roomOffset;  ///< the live design's offset on the wall when the press began
    };

    void follow();
    void followModel();
    void relayout();
    /// What the design is drawn from, taken from the state on first use after the design, the catalogue's
    /// mouldings, layouts or product settings, or the Folio's photos changed, and kept until the next change.
    const DesignPictureSource& pictureSource();
    void paintWall(QPainter& painter, const Wall& wall);
    void paintOverlays(QPainter& painter);
    void press(const QPointF& point, int clicks);
    /// The remove button of a pinned design, and the live design's hide button.
    static QRectF removeButtonRect(const QRectF& design);
    QRectF hideButtonRect(const QRectF& design) const;

    /// Runs a step of the cell drag; a changed exchange target is drawn at once.
    void stepCellDrag(const std::function<void(CellDrag&)>& step);

    BuyState& m_state;
    CellDrag m_cellDrag;               ///< the drag over the openings in progress
    PreviewToolbar* m_toolbar = nullptr;
    CropBar* m_cropBar = nullptr;
    ui::ToggleTransition* m_cropFade = nullptr;
    /// framed3D as last followed: a change is the 3D button's, which cross-fades the drawing and the model.
    bool m_model3DToggle = false;
    QPointer<QWidget> m_switchFade;  ///< the picture of the preview before the 3D button, while it fades
    bool m_cropToggle = false;  ///< showCropBar as last followed: a change is the crop button's, which fades
    ui::DropOverlay* m_dropOverlay = nullptr;
    QWidget* m_roomBanner = nullptr;
    display::Frame3DView* m_model = nullptr;  ///< a child while the model is shown
    CropLayer* m_cropLayer = nullptr;
    int m_toolbarRoom = 0;  ///< the toolbar's height with a photo's buttons, as last laid out
    std::optional<Press> m_press;
    std::unique_ptr<const DesignPictureSource> m_source;  ///< none until drawn after a change
};

}  // namespace corvane::buy
