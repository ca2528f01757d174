#pragma once
// The album designer of the Buy screen: a large preview of the client's album (the flat drawing, or the 3D
// model the client can turn) with its tool column and crop bar; below a divider, the options card and the
// actions card (album size, and at its foot Add to Cart above View Cart, where every designer has them). A
// photo dropped on the preview becomes the cover. The designer
// keeps no state: it reads and writes the Buy screen's state, and answers a change of the cover photo with a
// fresh placement (a change of type gets its defaults from followAlbumTypeChanges).
// Main thread; owned by the Buy screen's product area.

#include "buy/album/AlbumCoverEditing.h"
#include "render/display/scene3d/Album3DView.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace corvane::ui {
class Button;
class ToggleTransition;
class ShellRequests;
}  // namespace corvane::ui

namespace corvane::buy {

class AlbumCropBar;
class AlbumOptionsPanel;
class AlbumToolbar;
class BuyState;
class DesignerPreviewArea;
struct DesignerServices;
class SizeSummary;

/// A surface whose drags pan the album's cover photo: from 10 points of movement on, the offsets follow the
/// drag by `pointsPerCover()` points a cover width (taken when the press starts), and the pan base takes the
/// offsets when the drag ends.
class CoverPanArea : public QWidget {
    Q_OBJECT
protected:
    CoverPanArea(BuyState& state, QWidget* parent);
    virtual double pointsPerCover() const = 0;
    /// A drag started (true) or ended (false).
    virtual void dragging(bool) {}
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    BuyState& m_state;

private:
    std::optional<QPointF> m_pressAt;
    bool m_dragging = false;
    double m_pointsPerCover = 0;
};

/// The flat drawing of the album, fitted to the area (w = max(min(aspect × (H − 90), W − 90), 160)) and
/// centred; a drag anywhere on it pans the cover photo by the drawn width.
class AlbumFlatPreview : public CoverPanArea {
    Q_OBJECT
public:
    explicit AlbumFlatPreview(BuyState& state, QWidget* parent = nullptr);
    /// The drawn album width for an area of `area`.
    static double fittedWidth(double aspect, QSizeF area);

protected:
    void paintEvent(QPaintEvent* event) override;
    double pointsPerCover() const override;
};

/// The transparent layer over the 3D model in crop mode: the open hand while hovering, the closed hand while
/// dragging, and drags pan the cover by 420 points a cover width.
class AlbumCropDragLayer : public CoverPanArea {
    Q_OBJECT
public:
    explicit AlbumCropDragLayer(BuyState& state, QWidget* parent = nullptr);

protected:
    double pointsPerCover() const override { return kModelPanPoints; }
    void dragging(bool on) override { setCursor(on ? Qt::ClosedHandCursor : Qt::OpenHandCursor); }
};

class AlbumDesigner : public QWidget {
    Q_OBJECT
public:
    explicit AlbumDesigner(const DesignerServices& services, QWidget* parent = nullptr);
    ~AlbumDesigner() override;

    AlbumOptionsPanel* options() const { return m_options; }
    AlbumToolbar* toolbar() const { return m_toolbar; }
    AlbumCropBar* cropBar() const { return m_cropBar; }
    ui::Button* addToCartButton() const { return m_addToCart; }
    ui::Button* viewCartButton() const { return m_viewCart; }
    SizeSummary* sizeSummary() const { return m_sizeSummary; }
    /// The 3D model while it is shown, else null.
    display::Album3DView* model() const { return m_model; }
    AlbumCropDragLayer* cropLayer() const { return m_cropLayer; }

protected:
    /// Drops on the preview area.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void albumChanged();
    void showPreviewMode();
    void refreshModel();
    void refreshActions();
    void refreshCropBar();

    BuyState& m_state;
    DesignerPreviewArea* m_preview;
    AlbumToolbar* m_toolbar;
    AlbumCropBar* m_cropBar;
    ui::ToggleTransition* m_cropFade;
    bool m_cropToggle = false;  ///< showAlbumCrop as last followed: a change is the crop button's, which fades
    AlbumOptionsPanel* m_options;
    SizeSummary* m_sizeSummary;
    ui::Button* m_addToCart;
    ui::Button* m_viewCart;
    ui::ShellRequests& m_shell;
    QPointer<display::Album3DView> m_model;
    QPointer<AlbumCropDragLayer> m_cropLayer;
    std::optional<QUuid> m_seenCoverID;  ///< so that only a change of the cover photo resets its placement
};

}  // namespace corvane::buy
