#pragma once
// What the Buy photo strip and the Buy keyboard do to the screen's state and the store: the strip's photo
// list and its filter, the photo a comparison starts from, the photos actions apply to, the click rules
// (shift for a range, Command to add or take out, else by category: view large, album cover or digital
// selection), deciding with the walk through the strip while a photo is viewed large, and the small
// actions the keys bind. Free functions over the state; every photo change goes through the store. Main
// thread.

#include "ui/photos/PhotoFilter.h"
#include "model/ImageItem.h"

#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::choose {
class CompareSession;
}

namespace corvane::buy {

class BuyState;

// ---- the strip's photos -------------------------------------------------------------------------------
/// The strip's four filters as one value.
ui::PhotoFilter stripFilter(const BuyState& state);
void setStripFilter(BuyState& state, const ui::PhotoFilter& filter);
/// `filteredBuyPhotos`: the Folio's photos in file-name order that pass the strip's filters.
std::vector<ImageItem> filteredBuyPhotos(const BuyState& state);
std::vector<QUuid> filteredBuyPhotoIDs(const BuyState& state);
/// The cells' help text in the current category.
QString stripCellToolTip(const BuyState& state);

// ---- what actions apply to ----------------------------------------------------------------------------
/// `compareSeedPhotoID` (also the current photo), by the category's entry: a member of the digital
/// selection, the album cover, or the photo of the selected opening, else the photo of the last design
/// request.
std::optional<QUuid> compareSeedPhotoID(const BuyState& state);
/// The highlighted compared photos in comparison order; every compared photo when none is highlighted;
/// the seed photo alone when nothing is compared (empty without one).
std::vector<QUuid> actionTargetPhotoIDs(const BuyState& state);
/// The photo after `id` in `list`; none when it is absent or last.
std::optional<QUuid> nextPhotoID(const QUuid& id, const std::vector<QUuid>& list);

// ---- clicks -------------------------------------------------------------------------------------------
/// Shift (range from the last compared photo) or Command (Control here: add or take out) clicks on `id`
/// among `strip`; false, doing nothing, when neither is held.
bool handleCompareClick(BuyState& state, const QUuid& id, const std::vector<QUuid>& strip,
                        Qt::KeyboardModifiers modifiers);
/// A click on the cell of `id`: the compare gestures, else the rule of the category's entry.
void handleStripClick(BuyState& state, const QUuid& id, const std::vector<QUuid>& strip,
                      Qt::KeyboardModifiers modifiers);

// ---- actions ------------------------------------------------------------------------------------------
/// Starts loading a display image (the image cache's prefetch).
using Prefetch = std::function<void(const QString& displayPath)>;
/// Sets `decision` on the action targets. Viewing one photo large, it decides that photo, preloads the next
/// three of the strip and shows the next (or closes the view after the last); otherwise one store call per
/// target, in order, each its own undo step.
void applyDecision(BuyState& state, Decision decision, const Prefetch& prefetch);
/// Shows `id` large on its own: no highlight, no anchor.
void viewAlone(choose::CompareSession& compare, const QUuid& id);
/// Compares every photo of the strip, in strip order.
void compareAllShown(BuyState& state);
/// Clears the photo comparison and the digital selection.
void deselectAll(BuyState& state);
/// Black and white off for all of `ids` when every one of them has it, else on for all.
void toggleBlackAndWhite(BuyState& state, const std::vector<QUuid>& ids);
/// Flips the album cover's black and white.
void toggleCoverBlackAndWhite(BuyState& state);
void toggleFavourite(BuyState& state, const std::vector<QUuid>& ids);
void toggleTag(BuyState& state, const QUuid& tagID, const std::vector<QUuid>& ids);

}  // namespace corvane::buy
