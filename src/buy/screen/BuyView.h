#pragma once
// One visit's Buy screen: the photo strip's filter row along the top; below it the photos pane, its
// divider, the Designs pane with its divider, and the product area; the quick-tag panel over everything
// while it is open. The Designs pane keeps its place while it is empty (its list shows once there are saved
// designs), so the first design saving itself moves nothing in the product area under the pointer. It owns the visit's
// state, takes the keyboard and the thumbnail zoom while it lives, and completes the designs from the catalogue when it
// is made. Made by the Buy page each time the section is shown and dropped when it is left; main thread.

#include "buy/screen/BuyPanes.h"
#include "buy/screen/SidePane.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace corvane::ui {
class FilteredPhotoModel;
class PhotoFilterRow;
class ThumbnailLoader;
}  // namespace corvane::ui
namespace corvane::choose {
class QuickTag;
class QuickTagPanel;
}  // namespace corvane::choose

namespace corvane::buy {

class BuyCompareSession;
class KeptDesignerNeeds;
class PaneDivider;
class PhotoStrip;
class ProductArea;

class BuyView : public QWidget {
    Q_OBJECT
public:
    /// `section`, `designs` (the saved designs' pictures), `thumbnails` (the strip's pictures) and `designerNeeds`
    /// (what every designer needed), all three kept from visit to visit, must outlive the view; `panes` are what it
    /// hosts.
    BuyView(const ui::SectionContext& section, BuyCompareSession& designs, ui::ThumbnailLoader& thumbnails,
            KeptDesignerNeeds& designerNeeds, const BuyPanes& panes, QWidget* parent = nullptr);
    ~BuyView() override;

    BuyState& state() const { return *m_state; }
    ui::PhotoFilterRow* stripHeader() const { return m_header; }
    PhotoStrip* photoStrip() const { return m_strip; }
    PaneDivider* photosDivider() const { return m_photosDivider; }
    QWidget* designsPane() const { return m_designsPane; }
    PaneDivider* designsDivider() const { return m_designsDivider; }
    ProductArea* productArea() const { return m_productArea; }
    choose::QuickTagPanel* quickTagPanel() const { return m_quickTagPanel; }

    /// One step of the thumbnail zoom (+1 larger, −1 smaller).
    void applyThumbnailZoom(int steps);
    /// The key handler the view installs, for tests: true when the press was taken.
    bool handleKey(const QKeyEvent& press);

private:
    QWidget* buildHeader();
    QWidget* buildPhotosPane();
    void buildDesignsPane(const PaneFactory& factory);
    void buildQuickTag();
    void connectDividers();
    void followWidths();
    void followDesignsPane();
    void followStripLook();

    const ui::SectionContext& m_section;
    std::unique_ptr<BuyState> m_state;
    std::unique_ptr<BuyPaneContext> m_context;
    ui::FilteredPhotoModel* m_model = nullptr;
    ui::ThumbnailLoader* m_thumbnails = nullptr;
    ui::PhotoFilterRow* m_header = nullptr;
    PhotoStrip* m_strip = nullptr;
    SidePane* m_photosPane = nullptr;
    PaneDivider* m_photosDivider = nullptr;
    SidePane* m_designsPane = nullptr;
    /// The Designs pane's list, shown while the Folio has saved designs.
    QWidget* m_designsList = nullptr;
    PaneDivider* m_designsDivider = nullptr;
    /// The Designs pane's width when the drag of its divider began; none between drags.
    std::optional<double> m_designsDragAnchor;
    /// The photo strip's width when the drag of its divider began; none between drags.
    std::optional<double> m_photosDragAnchor;
    ProductArea* m_productArea = nullptr;
    choose::QuickTag* m_quickTag = nullptr;
    choose::QuickTagPanel* m_quickTagPanel = nullptr;
};

}  // namespace corvane::buy
