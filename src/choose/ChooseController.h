#pragma once
// The Choose screen's state and actions without a window: the filters, the comparison with its history,
// the shift-click anchor and the quick-tag panel's state, with the click rules, the culling actions, the
// quick tag and the pruning of the comparison when the shown photos change. Every photo change goes
// through the open Folio's photo library. Made when the Choose page is built and reset each time the
// section is left; owned by the page; main thread.

#include "ui/photos/PhotoFilter.h"
#include "choose/CompareSession.h"
#include "choose/ComparisonHistory.h"
#include "choose/QuickTag.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Prompter;
}

namespace corvane::choose {

/// What a click on a photo cell asked for, from the modifiers held when its button went down.
enum class ClickKind { plain, toggle, range };
/// Shift goes before Command (Control here).
ClickKind clickKind(Qt::KeyboardModifiers modifiersAtPress);

/// The ids of a shift-click range: `shown` from `anchor` to `clicked`, both included, in shown order; just
/// `clicked` when there is no anchor or either end is not shown.
std::vector<QUuid> rangeIDs(const QUuid& clicked, const std::optional<QUuid>& anchor, const std::vector<QUuid>& shown);

class ChooseController : public QObject {
    Q_OBJECT
public:
    /// Loads one display image in the background (the image cache's prefetch).
    using Prefetch = std::function<void(const QString& displayPath)>;

    /// The open Folio's parts the screen works on: its photos, its orders (what is ordered already), the
    /// studio's tags and keys, and the Folio as a whole for removing photos.
    struct FolioParts {
        store::PhotoLibrary& photos;
        store::OrderBook& orders;
        store::StudioCatalogue& catalogue;
        store::FolioActions& folio;
    };

    /// The Folio's parts and `prompter` must outlive the controller.
    ChooseController(FolioParts parts, platform::Prompter& prompter, Prefetch prefetch = {}, QObject* parent = nullptr);

    store::PhotoLibrary& photos() const { return m_parts.photos; }
    store::OrderBook& orders() const { return m_parts.orders; }
    store::StudioCatalogue& catalogue() const { return m_parts.catalogue; }
    CompareSession& compare() { return m_compare; }
    const CompareSession& compare() const { return m_compare; }

    // ---- filters ---------------------------------------------------------------------------------------
    const ui::PhotoFilter& filter() const { return m_filter; }
    void setFilter(ui::PhotoFilter filter);
    /// The photos shown now, in file-name order, computed afresh from the store.
    std::vector<ImageItem> shownPhotos() const;
    /// Their ids, kept in step with the store and the filters.
    const std::vector<QUuid>& shownIDs() const { return m_shownIDs; }

    // ---- selection -------------------------------------------------------------------------------------
    const std::optional<QUuid>& selectionAnchor() const { return m_selectionAnchor; }
    /// A single click on the cell of `id` among `shown` (the list the cell was drawn from).
    void handleStripClick(const QUuid& id, const std::vector<QUuid>& shown, ClickKind kind);
    void clearComparison();
    void selectAllShown();
    void showOnly(const QUuid& id);
    /// Drops from the comparison, the highlight and both anchors every photo that is no longer shown.
    void pruneComparisonToShown();
    /// A double-click on compared photo `id`: keeps the highlighted photos and `id` (only `id` when nothing
    /// is highlighted) in comparison order, ends the highlight and anchors on the last kept photo.
    void narrowComparison(const QUuid& id);

    // ---- comparison history ----------------------------------------------------------------------------
    const ComparisonHistory& history() const { return m_history; }
    /// Compares the newest earlier set again (nothing when there is none), anchored on its last photo.
    void goBackInComparisons();
    /// Compares the set left by the last step back again (nothing when there is none).
    void goForwardInComparisons();

    // ---- actions on the targets (taken by the caller at key time) --------------------------------------
    void applyBucketToTargets(Decision decision, const std::vector<QUuid>& targets);
    void toggleFavouriteOnTargets(const std::vector<QUuid>& targets);
    void toggleBlackAndWhiteOnTargets(const std::vector<QUuid>& targets);
    void toggleTagOnTargets(const QUuid& tagID, const std::vector<QUuid>& targets);
    /// Starts loading the display images around `index` of the shown list (+1, +2, −1, +3).
    void prefetchAround(int index);
    /// Asks before removing the compared photos from the Folio; removes them only on "Remove".
    void confirmRemovePhotos();

    // ---- quick tag -------------------------------------------------------------------------------------
    QuickTag& quickTag() { return m_quickTag; }
    bool quickTagActive() const { return m_quickTag.active(); }
    const QString& quickTagText() const { return m_quickTag.text(); }
    void setQuickTagText(const QString& text) { m_quickTag.setText(text); }
    void openQuickTag() { m_quickTag.open(); }
    void closeQuickTag() { m_quickTag.close(); }
    /// Applies the typed name (an existing tag of any letter case, else a new Folio tag) to the targets,
    /// adding it where missing and taking it off nowhere; then closes.
    void commitQuickTag() { m_quickTag.commit(); }
    /// The name with leading and trailing spaces and tabs removed ("Tag" is disabled while it is empty).
    static QString trimmedTagName(const QString& text) { return QuickTag::trimmedName(text); }
    /// "1 photo selected", "3 photos selected".
    static QString quickTagCountLine(qint64 count);

    /// Back to the state of a freshly entered section: bucket Yes, no other filter, nothing compared, no
    /// anchor, no history, quick tag closed.
    void reset();

Q_SIGNALS:
    void filterChanged();
    /// The ordered list of shown ids changed.
    void shownChanged();
    void selectionAnchorChanged();
    void quickTagChanged();
    /// Either history stack changed.
    void historyChanged();
    /// The compared list changed and the history has recorded the change.
    void comparisonChanged();

private:
    void setSelectionAnchor(std::optional<QUuid> anchor);
    /// Runs after every assignment of the compared list; records only a real change.
    void followComparedList();
    void restore(std::optional<ComparisonHistory::Set> set);
    void refreshShown();
    int shownIndexOf(const QUuid& id) const;

    FolioParts m_parts;
    platform::Prompter& m_prompter;
    Prefetch m_prefetch;
    CompareSession m_compare;
    ComparisonHistory m_history;
    /// The compared list as the history last saw it.
    std::vector<QUuid> m_comparedBefore;
    ui::PhotoFilter m_filter;
    std::vector<QUuid> m_shownIDs;
    std::optional<QUuid> m_selectionAnchor;
    QuickTag m_quickTag{m_parts.photos, [this] { return m_compare.actionTargetIDs(); }};

    friend class ChooseKeys;
};

}  // namespace corvane::choose
