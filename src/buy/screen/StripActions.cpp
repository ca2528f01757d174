/*
 * Turns clicks and key actions on the photo strip into changes of the photo comparison, the
 * session's filters and the photo store. A click first goes through the compare gestures, and only
 * an unmodified one reaches the rule of the current category's entry. Actions on photos take their
 * targets from the comparison, or from the category's current photo while nothing is compared.
 * Nothing is kept here between calls: the strip's list is rebuilt from the store, the orders and
 * the session's filters whenever it is asked for.
 */
#include "buy/screen/StripActions.h"

#include "buy/screen/ProductEntries.h"
#include "buy/state/BuyState.h"
#include "choose/ChooseController.h"
#include "model/IdHash.h"
#include "store/PhotoLibrary.h"

#include <algorithm>

namespace corvane::buy {

namespace {

// The position of the first match, or none. Callers rely on none to tell a photo the filters hide
// from one at position 0.
std::optional<std::size_t> indexIn(const std::vector<QUuid>& list, const QUuid& id) {
    const auto it = std::find(list.begin(), list.end(), id);
    return it == list.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(it - list.begin()));
}

}  // namespace

void viewAlone(choose::CompareSession& compare, const QUuid& id) {
    compare.setIDs({id});
    compare.setHighlighted({});
    compare.setHighlightAnchor(std::nullopt);
}

ui::PhotoFilter stripFilter(const BuyState& state) {
    ui::PhotoFilter filter;
    filter.decision = state.session().photoFilter();
    filter.favoritesOnly = state.session().favouritesOnly();
    filter.notOrderedOnly = state.session().notOrderedOnly();
    filter.tagFilter = state.session().tagFilter();
    return filter;
}

// The four values are set one after another and the session signals each one that differs, so a
// listener can run while the filter is still half old and half new.
void setStripFilter(BuyState& state, const ui::PhotoFilter& filter) {
    state.session().setPhotoFilter(filter.decision);
    state.session().setFavouritesOnly(filter.favoritesOnly);
    state.session().setNotOrderedOnly(filter.notOrderedOnly);
    state.session().setTagFilter(filter.tagFilter);
}

std::vector<ImageItem> filteredBuyPhotos(const BuyState& state) {
    return ui::filteredPhotos(state.photos(), state.orders(), stripFilter(state));
}

std::vector<QUuid> filteredBuyPhotoIDs(const BuyState& state) {
    std::vector<QUuid> ids;
    for (const ImageItem& photo : filteredBuyPhotos(state)) ids.push_back(photo.id);
    return ids;
}

// Reads the category on every call, so the text has to be fetched again after the category
// changes.
QString stripCellToolTip(const BuyState& state) {
    return QString::fromUtf8(entryOf(state.design().category).strip.toolTip);
}

std::optional<QUuid> compareSeedPhotoID(const BuyState& state) {
    return entryOf(state.design().category).strip.currentPhoto(state);
}

std::vector<QUuid> actionTargetPhotoIDs(const BuyState& state) {
    const choose::CompareSession& compare = state.photoCompare();
    if (compare.ids().empty()) {
        const std::optional<QUuid> seed = compareSeedPhotoID(state);
        return seed ? std::vector<QUuid>{*seed} : std::vector<QUuid>{};
    }
    return compare.actionTargetIDs();
}

// In a list A, B, C, asking for B gives C; asking for C gives none, because 2 + 1 reaches the size
// of 3.
std::optional<QUuid> nextPhotoID(const QUuid& id, const std::vector<QUuid>& list) {
    const std::optional<std::size_t> at = indexIn(list, id);
    if (!at || *at + 1 >= list.size()) return std::nullopt;
    return list[*at + 1];
}

bool handleCompareClick(BuyState& state, const QUuid& id, const std::vector<QUuid>& strip,
                        Qt::KeyboardModifiers modifiers) {
    choose::CompareSession& compare = state.photoCompare();
    switch (choose::clickKind(modifiers)) {
        // With a strip A to E, D compared last and B clicked, the positions are 3 and 1, so B, C
        // and D replace the whole comparison. The + 1 is there because the end of a range is
        // exclusive. The result is in strip order whichever way the range was drawn, so D is the
        // last photo again and the next range starts from it.
        case choose::ClickKind::range: {
            // With nothing compared the range starts at the category's current photo, and without
            // one at the clicked photo, which gives a range of one.
            const QUuid start = !compare.ids().empty() ? compare.ids().back() : compareSeedPhotoID(state).value_or(id);
            const std::optional<std::size_t> from = indexIn(strip, start);
            const std::optional<std::size_t> to = indexIn(strip, id);
            // The start may be hidden by the filters or the clicked photo missing from the strip.
            // No range can be drawn then, so the clicked photo just joins the comparison.
            if (from && to)
                compare.setIDs(std::vector<QUuid>(strip.begin() + std::ptrdiff_t(std::min(*from, *to)),
                                                  strip.begin() + std::ptrdiff_t(std::max(*from, *to)) + 1));
            else
                compare.add(id);
            return true;
        }
        case choose::ClickKind::toggle:
            // The first such click brings the current photo in as well, so there are two photos to
            // compare. When the current photo is the clicked one it is not added beforehand, or
            // the toggle below would take it straight out again.
            if (compare.ids().empty()) {
                const std::optional<QUuid> seed = compareSeedPhotoID(state);
                if (seed && *seed != id) compare.add(*seed);
            }
            compare.toggle(id);
            return true;
        case choose::ClickKind::plain:
            break;
    }
    return false;
}

void handleStripClick(BuyState& state, const QUuid& id, const std::vector<QUuid>& strip,
                      Qt::KeyboardModifiers modifiers) {
    if (handleCompareClick(state, id, strip, modifiers)) return;
    entryOf(state.design().category).strip.click(state, id);
}

// The targets are a copy made before any store call, so changes to the comparison that follow from
// a decision cannot disturb the loop at the end.
void applyDecision(BuyState& state, Decision decision, const Prefetch& prefetch) {
    const std::vector<QUuid> targets = actionTargetPhotoIDs(state);
    if (targets.empty()) return;
    store::PhotoLibrary& library = state.photos();
    choose::CompareSession& compare = state.photoCompare();
    if (compare.ids().size() == 1 && targets == compare.ids()) {
        // Viewing large: decide, then step on through the strip as it was before the decision.
        const QUuid viewed = targets.front();
        // Read before the decision, because the decided photo may no longer pass the filter
        // afterwards and its successor could not be found.
        const std::vector<ImageItem> strip = filteredBuyPhotos(state);
        std::vector<QUuid> stripIDs;
        for (const ImageItem& photo : strip) stripIDs.push_back(photo.id);
        const std::optional<QUuid> next = nextPhotoID(viewed, stripIDs);
        library.setDecision(decision, {viewed});
        // Viewing position 4 of a strip of 7 preloads 5 and 6 and stops at the end. A viewed photo
        // that is not in the strip preloads nothing and has no successor, so the view closes.
        if (const std::optional<std::size_t> at = indexIn(stripIDs, viewed); at && prefetch)
            for (std::size_t ahead = *at + 1; ahead <= *at + 3 && ahead < strip.size(); ++ahead)
                prefetch(strip[ahead].displayPath);
        if (next)
            viewAlone(compare, *next);
        else
            compare.clear();
        return;
    }
    for (const QUuid& target : targets) library.setDecision(decision, {target});
}

void compareAllShown(BuyState& state) { state.photoCompare().setIDs(filteredBuyPhotoIDs(state)); }

void deselectAll(BuyState& state) {
    state.photoCompare().clear();
    state.setDigitalSelection({});
}

// Two grey photos and one in colour all become grey; a second call finds all three grey and turns
// them back to colour. The choice is made once for the whole set, so a mixed set ends up uniform.
void toggleBlackAndWhite(BuyState& state, const std::vector<QUuid>& ids) {
    store::PhotoLibrary& library = state.photos();
    const std::vector<ImageItem>& photos = library.items();
    // A photo missing from the store counts as in colour.
    const bool allGrey = std::all_of(ids.begin(), ids.end(), [&photos](const QUuid& id) {
        return std::any_of(photos.begin(), photos.end(),
                           [&id](const ImageItem& photo) { return photo.id == id && photo.blackAndWhite; });
    });
    library.setBlackAndWhite(!allGrey, IdSet(ids.begin(), ids.end()));
}

// Edits a copy and hands the whole album back through setAlbum, so the flip takes the same path as
// other album changes.
void toggleCoverBlackAndWhite(BuyState& state) {
    AlbumDesign album = state.album();
    album.coverPlacement.blackAndWhite = !album.coverPlacement.blackAndWhite;
    state.setAlbum(std::move(album));
}

// Each photo is toggled on its own without looking at the others, so unlike black and white a
// mixed set stays mixed.
void toggleFavourite(BuyState& state, const std::vector<QUuid>& ids) {
    for (const QUuid& id : ids) state.photos().toggleFavorite(id);
}

void toggleTag(BuyState& state, const QUuid& tagID, const std::vector<QUuid>& ids) {
    for (const QUuid& id : ids) state.photos().toggleTag(tagID, id);
}

}  // namespace corvane::buy
