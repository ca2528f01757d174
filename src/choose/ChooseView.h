#pragma once
// The Choose section's page: the filter bar, the filmstrip on the left or at the bottom with its splitter,
// the main pane (the photo grid while nothing is compared, the comparison otherwise) and the quick-tag
// panel, or the empty state while the Folio has no photos; and the comparison's mirror on the customer
// screen. While shown it takes the keyboard through the application's key monitor and answers the
// thumbnail zoom commands; leaving the section resets the filters, the comparison with its history and
// the quick tag and takes the mirror away, while the preferences keep their values. Built once by the main
// window; main thread.

#include "choose/ChoosePreferences.h"
#include "platform/KeyMonitor.h"

#include <QWidget>

#include <memory>

class QBoxLayout;
class QLabel;
class QStackedWidget;

namespace corvane::ui {
class FilteredPhotoModel;
struct SectionContext;
class ThumbnailLoader;
}  // namespace corvane::ui
namespace corvane::platform {
class Preferences;
}

namespace corvane::choose {

class ChooseController;
class ChooseMainPane;
class ComparisonMirror;
class FilterBar;
class PhotoCellView;
class QuickTagPanel;
class StripHandle;

class ChooseView : public QWidget {
    Q_OBJECT
public:
    /// `context` must outlive the page.
    explicit ChooseView(const ui::SectionContext& context, QWidget* parent = nullptr);
    ~ChooseView() override;

    ChooseController& controller() const { return *m_choose; }
    ui::FilteredPhotoModel& photoModel() const { return *m_model; }
    FilterBar* filterBar() const { return m_filterBar; }
    PhotoCellView* strip() const { return m_strip; }
    PhotoCellView* grid() const { return m_grid; }
    ChooseMainPane* mainPane() const { return m_mainPane; }
    /// What hands the strip's and the grid's cells their pictures.
    ui::ThumbnailLoader& thumbnails() const { return *m_thumbnails; }
    /// The comparison's mirror on the customer screen.
    const ComparisonMirror& mirror() const { return *m_mirror; }
    QuickTagPanel* quickTagPanel() const { return m_quickTag; }
    StripHandle* stripHandle() const { return m_handle; }
    QLabel* stripEmptyText() const { return m_stripEmpty; }
    /// True while the Folio has no photos and the empty state fills the page.
    bool showsEmptyState() const;
    /// True while the main pane shows the photo grid (nothing compared).
    bool showsGrid() const;
    const ChoosePreferences& preferences() const { return m_prefs; }
    /// The strip's thickness laid out now (width beside, height below), live while the splitter is dragged.
    double stripSize() const;

    /// One step of the View menu's thumbnail zoom (+1 larger, −1 smaller).
    void applyThumbnailZoom(int steps);
    /// What the placement toggle does.
    void toggleStripPlacement();
    /// What the tag-row toggle does.
    void toggleTagsExpanded();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildEmptyState();
    QWidget* buildContent();
    void readPreferences();
    void layoutStrip();
    void applyStripSize();
    void followPhotos();
    void followStripRows();
    bool handleKey(const QKeyEvent& press);

    const ui::SectionContext& m_context;
    platform::Preferences& m_preferenceStore;
    ChoosePreferences m_prefs;
    std::optional<double> m_liveStripSize;
    ChooseController* m_choose = nullptr;
    ui::FilteredPhotoModel* m_model = nullptr;
    ui::ThumbnailLoader* m_thumbnails = nullptr;
    QStackedWidget* m_pages = nullptr;
    FilterBar* m_filterBar = nullptr;
    QBoxLayout* m_work = nullptr;
    QWidget* m_band = nullptr;
    QBoxLayout* m_bandLayout = nullptr;
    QWidget* m_bandDivider = nullptr;
    QStackedWidget* m_stripStack = nullptr;
    QLabel* m_stripEmpty = nullptr;
    PhotoCellView* m_strip = nullptr;
    StripHandle* m_handle = nullptr;
    ChooseMainPane* m_mainPane = nullptr;
    PhotoCellView* m_grid = nullptr;
    QuickTagPanel* m_quickTag = nullptr;
    std::unique_ptr<ComparisonMirror> m_mirror;
    platform::KeyMonitor::Token m_keys;
};

/// The section factory the main window is given for the Choose section.
QWidget* makeChooseSection(const ui::SectionContext& context);

}  // namespace corvane::choose
