/*
 * Keeps the saved designs in step with the design being edited. A change of the design arrives at
 * designSnapshotChanged, which ignores it, schedules an update or first save, or starts another
 * entry when the product changed. Saving and duplicating both end in one helper that appends the
 * entry, makes it current and selected, and writes the pane. Functions that change the list copy
 * it, edit the copy and set it back, then persist, so an entry pointer taken earlier must not be
 * used after that. Current entry, selection, anchor and the comparison flag are separate pieces of
 * state that each action has to keep consistent.
 */
#include "buy/cart/DesignsPane.h"

#include "buy/cart/DesignCartLine.h"
#include "buy/preview/DesignPictures.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/state/ResolveDesign.h"
#include "buy/core/KindTraits.h"
#include "buy/state/SavedDesigns.h"
#include "model/DimensionText.h"
#include "model/IdHash.h"
#include "store/StudioCatalogue.h"
#include "store/folio/StoreFiles.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

/// The display name and size text of the design on screen.
void describeDesign(const BuyState& state, ComparedProduct& entry) {
    // Leaves id, price and picture alone, so it serves new entries and refreshed ones alike. The
    // size text is in the display unit, while outerW and outerH stay in inches and so survive a
    // change of unit.
    const AppSettings& settings = state.catalogue().settings();
    const QSizeF outer = outerSize(state);
    entry.title = settings.categoryName(state.category());
    entry.sizeText = dimensionText(settings, outer.width(), outer.height());
    entry.design = state.designSnapshot();
    entry.outerW = outer.width();
    entry.outerH = outer.height();
}

/// Appends `entry` to the pane as the one being edited and the only one selected, then writes the pane.
void appendAsCurrent(BuyState& state, ComparedProduct entry) {
    // The id is taken first because the entry is moved into the list below. The list is set before
    // the current id, so that id names an entry that is already there.
    const QUuid id = entry.id;
    auto items = state.buyCompare().items();
    items.push_back(std::move(entry));
    state.buyCompare().setItems(std::move(items));
    state.setCurrentDesignID(id);
    state.setCompareSelection({id});
    state.setCompareSelectAnchor(id);
    persistSavedDesigns(state);
}

/// The entry being edited, or null.
const ComparedProduct* currentEntry(const BuyState& state) {
    // The result can be null even with an id set, when no entry carries that id any more. Callers
    // must test the pointer, not the id.
    const auto& id = state.currentDesignID();
    return id ? state.buyCompare().item(*id) : nullptr;
}

// Loads the saved design onto the screen, then makes the entry current, the sole selection and the
// new anchor, and ends the comparison.
void openEntry(BuyState& state, const ComparedProduct& item) {
    // Copied up front, so the steps after the snapshot is applied no longer depend on the caller's
    // item.
    const QUuid id = item.id;
    state.applyDesignSnapshot(item.design);
    state.setCurrentDesignID(id);
    state.setCompareSelection({id});
    state.setCompareSelectAnchor(id);
    state.setShowCompare(false);
}

}  // namespace

bool canAddDesign(const BuyState& state) {
    return buy::canAddDesign(resolveDesign(state), state.catalogue().settings());
}

// False when nothing is current, when the selection is empty or names another entry, and when the
// current entry is one of several selected.
bool isOnlyCurrentDesignSelected(const BuyState& state) {
    const ComparedProduct* entry = currentEntry(state);
    return entry && state.compareSelection() == IdSet{entry->id};
}

void saveDesignToPane(BuyState& state) {
    const QImage picture = renderDesignSnapshot(state, kPanePictureSide);
    // Checked before the file is written and the list touched, so a failed render leaves neither a
    // stray picture nor a half-made entry.
    if (picture.isNull()) return;
    ComparedProduct entry;
    entry.image = picture;
    describeDesign(state, entry);
    entry.price = 0;
    entry.imageFile = store::saveDesignThumbnail(picture);
    appendAsCurrent(state, std::move(entry));
}

// Copies the stored entry, with its price and snapshot, and does not render the screen again.
// Edits that have not yet reached the entry are therefore not in the copy.
void duplicateDesignInPane(BuyState& state) {
    const ComparedProduct* source = currentEntry(state);
    if (!source) return saveDesignToPane(state);
    ComparedProduct copy = *source;
    // Entries are found by id, so the copy needs its own. It also gets its own picture file, or a
    // later update of one entry would overwrite the picture of the other.
    copy.id = QUuid::createUuid();
    copy.imageFile = store::saveDesignThumbnail(copy.image);
    appendAsCurrent(state, std::move(copy));
}

void updateDesignInPane(BuyState& state) {
    const ComparedProduct* entry = currentEntry(state);
    // This also runs as a delayed callback, and the entry may have been removed in the meantime.
    if (!entry) return;
    const QImage picture = renderDesignSnapshot(state, kPanePictureSide);
    if (picture.isNull()) return;
    auto items = state.buyCompare().items();
    // The search cannot miss: the entry was just found in the same list that was copied here.
    const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == entry->id; });
    it->image = picture;
    it->imageFile = store::saveDesignThumbnail(picture, it->imageFile);
    describeDesign(state, *it);
    state.buyCompare().setItems(std::move(items));
    persistSavedDesigns(state);
}

// Acts at once instead of waiting for the delayed update, so the pane already matches the design
// when it goes into the cart.
void syncDesignInPane(BuyState& state) {
    if (!canAddDesign(state)) return;
    if (currentEntry(state))
        updateDesignInPane(state);
    else
        saveDesignToPane(state);
}

void saveDesignIfNoneCurrent(BuyState& state) {
    // The state may have changed since the work was scheduled: check again now.
    if (!state.currentDesignID() && canAddDesign(state)) saveDesignToPane(state);
}

void designSnapshotChanged(BuyState& state) {
    // Every change first drops the pending work, so a run of edits ends in one update after the
    // last of them. An edit that returns to the saved design then stops at the comparison below
    // with nothing left to do.
    state.cancelAutoUpdate();
    if (const ComparedProduct* entry = currentEntry(state)) {
        const BuyDesignSnapshot snapshot = state.designSnapshot();
        if (entry->design == snapshot) return;
        if (entry->design.category != snapshot.category || entry->design.framedKind != snapshot.framedKind) {
            // Another product: it becomes an entry of its own, and the old entry keeps its design.
            if (canAddDesign(state)) {
                saveDesignToPane(state);
            } else {
                // The new product cannot be saved yet. Letting go of the old entry keeps later
                // edits from overwriting it, and they take the path for a design without an entry.
                state.setCurrentDesignID(std::nullopt);
                state.setCompareSelection({});
            }
            return;
        }
        // The callback holds the state by reference, so the state must outlive any scheduled
        // update.
        state.scheduleAutoUpdate([&state] { updateDesignInPane(state); });
        return;
    }
    if (!canAddDesign(state) || !isDesignFilled(state)) return;
    state.scheduleAutoUpdate([&state] { saveDesignIfNoneCurrent(state); });
}

void toggleCompareSelection(BuyState& state, const QUuid& id) {
    IdSet selection = state.compareSelection();
    // remove() tells whether the id was there. With A and B selected, toggling B leaves A, and
    // toggling C gives A, B and C.
    if (!selection.remove(id)) selection.insert(id);
    state.setCompareSelection(std::move(selection));
}

void selectDesignInPane(BuyState& state, const ComparedProduct& item, Qt::KeyboardModifiers modifiers) {
    if (state.showCompare() || !state.photoCompare().ids().empty()) {
        state.photoCompare().clear();
        return openEntry(state, item);
    }
    if (modifiers & Qt::ShiftModifier) {
        const auto& items = state.buyCompare().items();
        const auto position = [&](const QUuid& id) {
            return std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.id == id; });
        };
        const auto& anchor = state.compareSelectAnchor();
        // A missing anchor, or one whose entry is gone, gives end(). The shift click is then
        // handled as if shift were not held.
        const auto from = anchor ? position(*anchor) : items.end();
        const auto to = position(item.id);
        if (from != items.end() && to != items.end()) {
            IdSet range;
            // The anchor may lie on either side of the click, and both ends are included: anchor
            // at 4 and click at 1 select 1, 2, 3 and 4. The anchor stays put, so the next shift
            // click measures from the same entry.
            for (auto it = std::min(from, to); it <= std::max(from, to); ++it) range.insert(it->id);
            const bool several = range.size() > 1;
            state.setCompareSelection(std::move(range));
            state.setShowCompare(several);
            return;
        }
    }
    // The command key of the original is Control here.
    if (modifiers & Qt::ControlModifier) {
        toggleCompareSelection(state, item.id);
        state.setCompareSelectAnchor(item.id);
        // A comparison needs at least two entries, so toggling down to one closes it.
        state.setShowCompare(state.compareSelection().size() > 1);
        return;
    }
    openEntry(state, item);
}

void removeDesignFromPane(BuyState& state, const QUuid& id) {
    auto items = state.buyCompare().items();
    std::erase_if(items, [&](const ComparedProduct& i) { return i.id == id; });
    state.buyCompare().setItems(std::move(items));
    IdSet selection = state.compareSelection();
    selection.remove(id);
    const bool several = selection.size() > 1;
    state.setCompareSelection(std::move(selection));
    state.setShowCompare(several);
    // The pending update is dropped together with the current id, as the entry it was meant for no
    // longer exists.
    if (state.currentDesignID() == id) {
        state.setCurrentDesignID(std::nullopt);
        state.cancelAutoUpdate();
    }
    persistSavedDesigns(state);
}

void compareAllDesigns(BuyState& state) {
    // An empty selection with the comparison showing stands for all entries, so nothing needs
    // updating here when the list grows.
    state.setCompareSelection({});
    state.setShowCompare(true);
}

// Cuts the size text into runs of digits and points, any other character ending a run. "8.0 ×
// 10.0in" yields 8.0 and 10.0. A run that is no number, such as a lone point, is skipped, and
// numbers after the second are ignored.
std::optional<QSizeF> outerSizeInches(const ComparedProduct& item, LengthUnit units) {
    if (item.outerW && item.outerH && *item.outerW > 0.1 && *item.outerH > 0.1)
        return QSizeF(*item.outerW, *item.outerH);
    std::vector<double> numbers;
    QString piece;
    const auto take = [&] {
        bool ok = false;
        const double value = piece.toDouble(&ok);  // C locale: digits and points only
        if (ok && std::isfinite(value)) numbers.push_back(value);
        piece.clear();
    };
    for (const QChar c : item.sizeText) {
        if (c.isDigit() && c.unicode() < 128) {
            piece += c;
        } else if (c == u'.') {
            piece += c;
        } else if (!piece.isEmpty()) {
            take();
        }
    }
    if (!piece.isEmpty()) take();
    if (numbers.size() < 2) return std::nullopt;
    // The text was written in the display unit, and the factor is display units per inch, so
    // dividing leads back to inches. The stored sides above need no such step.
    const double factor = lengthFactor(units);
    const QSizeF size(numbers[0] / factor, numbers[1] / factor);
    if (!(size.width() > 0.1 && size.height() > 0.1)) return std::nullopt;
    return size;
}

std::optional<RoomPinnedDesign> refreshedPinnedDesign(const BuyState& state, const RoomPinnedDesign& pinned) {
    // The design being edited is left out, since its entry can lag behind the screen until the
    // delayed update has run.
    if (state.currentDesignID() == pinned.id) return std::nullopt;
    const ComparedProduct* entry = state.buyCompare().item(pinned.id);
    if (!entry) return std::nullopt;
    const auto size = outerSizeInches(*entry, state.catalogue().settings().units);
    if (!size) return std::nullopt;
    RoomPinnedDesign refreshed = pinned;
    refreshed.image = entry->image;
    refreshed.wInches = size->width();
    refreshed.hInches = size->height();
    return refreshed;
}

}  // namespace corvane::buy
