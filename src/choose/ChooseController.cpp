/*
 * Keeps the list of photos that pass the filter and steers which of them are compared. Changes in
 * the photo library, the orders or the filter lead to refreshShown, which renews the list and
 * takes photos no longer in it out of the comparison. Clicks and commands assign the compared list
 * in the compare session, and the session's signal leads to followComparedList, which alone
 * records history steps, so callers need not. The selection anchor is the fixed end of a Shift
 * range and is moved along by the methods that change the comparison. The remaining commands act
 * on the target photos they are given or on the compared ones.
 */
#include "choose/ChooseController.h"

#include "model/IdHash.h"
#include "platform/Prompter.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"

#include <algorithm>
#include <utility>

namespace corvane::choose {

// Shift is tested first, so Shift and Ctrl together select a range.
ClickKind clickKind(Qt::KeyboardModifiers modifiersAtPress) {
    if (modifiersAtPress.testFlag(Qt::ShiftModifier)) return ClickKind::range;
    if (modifiersAtPress.testFlag(Qt::ControlModifier)) return ClickKind::toggle;
    return ClickKind::plain;
}

// With A B C D shown, the anchor D and a click on B, the result is B C D: the order is that of the
// list, whichever end was clicked. Without an anchor, or when either photo is not in the list, the
// clicked photo stands alone.
std::vector<QUuid> rangeIDs(const QUuid& clicked, const std::optional<QUuid>& anchor, const std::vector<QUuid>& shown) {
    const auto j = std::find(shown.begin(), shown.end(), clicked);
    if (j == shown.end() || !anchor) return {clicked};
    const auto i = std::find(shown.begin(), shown.end(), *anchor);
    if (i == shown.end()) return {clicked};
    const auto [first, last] = std::minmax(i, j);
    // The end of an iterator range is exclusive, hence the step past the last photo. Both ends
    // were found above, so this never goes beyond the end of the list.
    return {first, last + 1};
}

ChooseController::ChooseController(FolioParts parts, platform::Prompter& prompter, Prefetch prefetch, QObject* parent)
    : QObject(parent), m_parts(parts), m_prompter(prompter), m_prefetch(std::move(prefetch)) {
    connect(&m_quickTag, &QuickTag::changed, this, &ChooseController::quickTagChanged);
    // A decision, a favourite, a tag or a cart line can move a photo in or out of the shown list.
    connect(&parts.photos, &store::PhotoLibrary::itemsChanged, this, &ChooseController::refreshShown);
    connect(&parts.orders, &store::OrderBook::ordersChanged, this, &ChooseController::refreshShown);
    connect(&m_compare, &CompareSession::idsChanged, this, &ChooseController::followComparedList);
    refreshShown();
}

// Listeners to filterChanged run before the list is renewed and still find the old one;
// shownChanged follows only if the new filter gives another list.
void ChooseController::setFilter(ui::PhotoFilter filter) {
    if (filter == m_filter) return;
    m_filter = std::move(filter);
    Q_EMIT filterChanged();
    refreshShown();
}

std::vector<ImageItem> ChooseController::shownPhotos() const {
    return ui::filteredPhotos(m_parts.photos, m_parts.orders, m_filter);
}

// The new list is stored before pruning, which reads it, and announced after pruning, so that
// listeners find a comparison that already fits it. The same photos in another order count as a
// change; a change in the stores that leaves the list as it was ends here silently.
void ChooseController::refreshShown() {
    std::vector<QUuid> ids;
    const IdSet ordered = m_parts.orders.orderedImageIDs();
    for (const ImageItem& photo : m_parts.photos.itemsByFilename())
        if (m_filter.passes(photo, ordered)) ids.push_back(photo.id);
    if (ids == m_shownIDs) return;
    m_shownIDs = std::move(ids);
    pruneComparisonToShown();
    Q_EMIT shownChanged();
}

int ChooseController::shownIndexOf(const QUuid& id) const {
    const auto it = std::find(m_shownIDs.begin(), m_shownIDs.end(), id);
    return it == m_shownIDs.end() ? -1 : static_cast<int>(it - m_shownIDs.begin());
}

void ChooseController::setSelectionAnchor(std::optional<QUuid> anchor) {
    if (anchor == m_selectionAnchor) return;
    m_selectionAnchor = anchor;
    Q_EMIT selectionAnchorChanged();
}

// A range leaves the anchor in place, so the next Shift click starts from the same photo: with A B
// C D shown and the anchor B, Shift on D compares B C D, and Shift on A then compares A B.
void ChooseController::handleStripClick(const QUuid& id, const std::vector<QUuid>& shown, ClickKind kind) {
    switch (kind) {
        case ClickKind::range:
            m_compare.setIDs(rangeIDs(id, m_selectionAnchor, shown));
            return;
        case ClickKind::toggle:
            m_compare.toggle(id);
            // The anchor moves only to a photo that the toggle left in the comparison; one just
            // taken out is no starting point for a range.
            if (m_compare.positionOf(id)) setSelectionAnchor(id);
            return;
        case ClickKind::plain:
            // A plain click on the photo already compared alone still returns to the whole picture.
            m_compare.resetZoomAndPan();
            m_compare.setIDs({id});
            setSelectionAnchor(id);
            return;
    }
}

void ChooseController::clearComparison() {
    m_compare.clear();
    setSelectionAnchor(std::nullopt);
}

// The anchor becomes the first photo, so a Shift click afterwards keeps everything from the top
// down to the clicked one.
void ChooseController::selectAllShown() {
    m_compare.setIDs(m_shownIDs);
    setSelectionAnchor(m_shownIDs.empty() ? std::nullopt : std::optional<QUuid>(m_shownIDs.front()));
}

void ChooseController::showOnly(const QUuid& id) {
    m_compare.setIDs({id});
    setSelectionAnchor(id);
}

// Relies on m_shownIDs being up to date. The compared photos, the highlighted ones and both
// anchors are each cut down to what is shown, and each is assigned only when it changes.
void ChooseController::pruneComparisonToShown() {
    const IdSet shown(m_shownIDs.begin(), m_shownIDs.end());
    std::vector<QUuid> kept;
    for (const QUuid& id : m_compare.ids())
        if (shown.contains(id)) kept.push_back(id);
    // Photos are only left out, never reordered, so an equal size means an unchanged list.
    if (kept.size() != m_compare.ids().size()) m_compare.setIDs(std::move(kept));
    const IdSet highlighted = m_compare.highlighted() & shown;
    if (highlighted != m_compare.highlighted()) m_compare.setHighlighted(highlighted);
    // A lost highlight anchor passes to one of the photos still highlighted, whichever the
    // unordered set gives first, or to none.
    if (const auto& anchor = m_compare.highlightAnchor(); anchor && !shown.contains(*anchor))
        m_compare.setHighlightAnchor(highlighted.isEmpty() ? std::nullopt
                                                           : std::optional<QUuid>(*highlighted.cbegin()));
    // Without an anchor the next Shift click compares just the clicked photo.
    if (m_selectionAnchor && !shown.contains(*m_selectionAnchor)) setSelectionAnchor(std::nullopt);
}

// With A B C D compared, B highlighted and D given, B and D stay, in the order they were compared,
// and D becomes the anchor. The highlights are used up by this and cleared.
void ChooseController::narrowComparison(const QUuid& id) {
    IdSet wanted = m_compare.highlighted();
    wanted.insert(id);
    std::vector<QUuid> kept;
    for (const QUuid& compared : m_compare.ids())
        if (wanted.contains(compared)) kept.push_back(compared);
    m_compare.setHighlighted({});
    m_compare.setHighlightAnchor(std::nullopt);
    // Reached when neither the given photo nor a highlighted one is in the comparison: the given
    // photo is then compared alone.
    if (kept.empty()) kept = {id};
    m_compare.setIDs(std::move(kept));
    // Read back from the session, because the local list has been moved away.
    const auto& ids = m_compare.ids();
    setSelectionAnchor(ids.empty() ? std::nullopt : std::optional<QUuid>(ids.back()));
}

void ChooseController::followComparedList() {
    // The session announces every assignment; only a real change of the list is a step of the history.
    if (m_compare.ids() == m_comparedBefore) return;
    // The history gets the list being left, while the new one is stored as the basis for the next
    // change. Both happen before the signals, so listeners see the finished step.
    m_history.recordComparison(std::exchange(m_comparedBefore, m_compare.ids()));
    Q_EMIT historyChanged();
    Q_EMIT comparisonChanged();
}

// Shared by going back and forward; without a set to return to, nothing changes and nothing is
// announced.
void ChooseController::restore(std::optional<ComparisonHistory::Set> set) {
    if (!set) return;
    Q_EMIT historyChanged();
    // This assignment comes back through followComparedList like any other, so the history may be
    // told that restoring has ended only after it.
    m_compare.setIDs(*set);
    // Restoring the set compared already changes nothing the history would see.
    m_history.endRestoring();
    // Needs a set of at least one photo, as the last one becomes the anchor.
    setSelectionAnchor(set->back());
}

void ChooseController::goBackInComparisons() { restore(m_history.goBackInComparisons(m_compare.ids())); }

void ChooseController::goForwardInComparisons() { restore(m_history.goForwardInComparisons(m_compare.ids())); }

void ChooseController::applyBucketToTargets(Decision decision, const std::vector<QUuid>& targets) {
    m_parts.photos.setDecision(decision, targets);
}

namespace {

// The pointer leads into the library's own list, so it should not be kept across a change to the
// library; the toggles below look each photo up afresh.
const ImageItem* findPhoto(const store::PhotoLibrary& photos, const QUuid& id) {
    const auto& items = photos.items();
    const auto it = std::find_if(items.begin(), items.end(), [&id](const ImageItem& p) { return p.id == id; });
    return it == items.end() ? nullptr : &*it;
}

// A photo that was not found counts as one without the tag.
bool carries(const ImageItem* photo, const QUuid& tagID) {
    return photo && std::find(photo->tagIDs.begin(), photo->tagIDs.end(), tagID) != photo->tagIDs.end();
}

}  // namespace

// A mixed choice is first made uniform: with A a favourite and B not, only B is switched, and the
// next call switches both off. Without targets nothing happens.
void ChooseController::toggleFavouriteOnTargets(const std::vector<QUuid>& targets) {
    const bool wanted = !std::all_of(targets.begin(), targets.end(), [this](const QUuid& id) {
        const ImageItem* photo = findPhoto(m_parts.photos, id);
        return photo && photo->isFavorite;
    });
    for (const QUuid& id : targets) {
        const ImageItem* photo = findPhoto(m_parts.photos, id);
        // The library call flips the mark, so photos that already have the wanted state must be
        // left out.
        if ((photo && photo->isFavorite) != wanted) m_parts.photos.toggleFavorite(id);
    }
}

void ChooseController::toggleBlackAndWhiteOnTargets(const std::vector<QUuid>& targets) {
    const bool wanted = !std::all_of(targets.begin(), targets.end(), [this](const QUuid& id) {
        const ImageItem* photo = findPhoto(m_parts.photos, id);
        return photo && photo->blackAndWhite;
    });
    // Unlike the favourite, this call takes the wanted state itself, so the targets can go in one
    // call without comparing each first.
    m_parts.photos.setBlackAndWhite(wanted, IdSet(targets.begin(), targets.end()));
}

// Follows the favourite's rule: the tag goes on wherever it is missing, and comes off only when
// each target carries it.
void ChooseController::toggleTagOnTargets(const QUuid& tagID, const std::vector<QUuid>& targets) {
    const bool wanted = !std::all_of(targets.begin(), targets.end(),
                                     [&](const QUuid& id) { return carries(findPhoto(m_parts.photos, id), tagID); });
    for (const QUuid& id : targets)
        if (carries(findPhoto(m_parts.photos, id), tagID) != wanted) m_parts.photos.toggleTag(tagID, id);
}

void ChooseController::prefetchAround(int index) {
    if (!m_prefetch) return;
    // Asked for in this order: the next two photos, the previous one, then the third ahead. Places
    // outside the list are skipped: at index 4 of five photos only index 3 is left.
    for (int offset : {1, 2, -1, 3}) {
        const int k = index + offset;
        if (k < 0 || k >= static_cast<int>(m_shownIDs.size())) continue;
        if (const ImageItem* photo = findPhoto(m_parts.photos, m_shownIDs[static_cast<std::size_t>(k)]))
            m_prefetch(photo->displayPath);
    }
}

void ChooseController::confirmRemovePhotos() {
    // A copy, because removing the photos can shorten the compared list through refreshShown while
    // the removal is still under way.
    const IdSet photos(m_compare.ids().begin(), m_compare.ids().end());
    if (photos.isEmpty()) return;
    const QString message = photos.size() == 1 ? QStringLiteral("Remove this photo from the folio?")
                                               : QStringLiteral("Remove ") + QString::number(photos.size()) +
                                                     QStringLiteral(" photos from the folio?");
    const bool remove = m_prompter.confirm(
        message,
        QStringLiteral("They'll be removed from Choose, Show and the cart. Your original files are not deleted."),
        QStringLiteral("Remove"), true);
    if (!remove) return;
    m_parts.folio.removeItems(photos);
    m_compare.clear();
    setSelectionAnchor(std::nullopt);
}

QString ChooseController::quickTagCountLine(qint64 count) {
    return QString::number(count) + QStringLiteral(" photo") + (count == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" selected");
}

// The history is emptied after the filter and the comparison, since resetting those can itself
// change the compared list and so record a step that would otherwise remain.
void ChooseController::reset() {
    setFilter({});
    clearComparison();
    if (!m_history.isEmpty()) {
        m_history.clear();
        Q_EMIT historyChanged();
    }
    if (m_quickTag.active()) m_quickTag.close();
}

}  // namespace corvane::choose
