#pragma once
// The Choose screen's main pane: the grid of the shown photos while nothing is compared, the comparison
// otherwise, tinted and under the studio's watermark (following the "watermarkOn" preference and the
// company name at once); above them, in a row of their own at the pane's top-left, the Previous and Next
// buttons of the comparison history while there is history to move through. The pane keeps no state of its own: it
// follows the Choose controller. Owned by the Choose page; main thread.

#include "choose/compare/CompareView.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QStackedWidget;

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::display {
class WatermarkOverlay;
}
namespace corvane::ui {
class CapsuleButton;
}

namespace corvane::choose {

class ChooseController;

class ChooseMainPane : public QWidget {
    Q_OBJECT
public:
    /// Builds a comparison view of the controller's comparison, configured as given.
    using CompareViewFactory = std::function<std::unique_ptr<QWidget>(CompareViewConfig config)>;

    /// `grid` becomes the pane's; `choose`, `catalogue` and `preferences` must outlive the pane. The watermark
    /// switch is read from `preferences`.
    ChooseMainPane(ChooseController& choose, store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                   QWidget* grid, CompareViewFactory makeCompareView, QWidget* parent = nullptr);

    /// The colour behind the compared photos: the studio's coral, faint.
    static QColor compareTint();
    /// How the pane's comparison view works: highlighting but no keyboard, on the tint, a double click
    /// narrowing the comparison and a click beside the photos clearing it.
    static CompareViewConfig compareViewConfig(ChooseController& choose, double bwContrast);

    /// True while the grid is shown (nothing compared).
    bool showsGrid() const;
    QWidget* compareView() const { return m_compareView; }
    display::WatermarkOverlay* watermark() const { return m_watermark; }
    /// True while a history button shows (either stack holds a set).
    bool showsHistory() const;
    ui::CapsuleButton* backButton() const { return m_back; }
    ui::CapsuleButton* forwardButton() const { return m_forward; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Builds the comparison view under its watermark, in place of the one shown before.
    void buildCompareView();
    void followSettings();
    void followComparison();
    void followHistory();
    void placeHistoryRow();

    ChooseController& m_choose;
    store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CompareViewFactory m_makeCompareView;
    double m_bwContrast = 1;
    QStackedWidget* m_content = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_compareView = nullptr;
    display::WatermarkOverlay* m_watermark = nullptr;
    ui::CapsuleButton* m_back = nullptr;
    ui::CapsuleButton* m_forward = nullptr;
    /// Whether the back and forward buttons show, once placed.
    std::optional<std::pair<bool, bool>> m_historyShown;
};

}  // namespace corvane::choose
