#pragma once
// The Designs pane's behaviour: which designs may be kept, saving, duplicating and refreshing the entry of
// the design on screen (by hand, before Add to Cart and half a second after each edit), writing the pane
// into the Folio, picking entries with the keyboard's modifiers, removal, Compare All and the size of an
// entry for the room wall. Functions of the Buy screen's state, which holds the pane
// (BuyCompareSession) and its selection; main thread.

#include "buy/state/BuyCompareSession.h"
#include "buy/state/BuyTypes.h"
#include "model/SettingsTypes.h"

#include <Qt>
#include <QSizeF>
#include <QUuid>

#include <optional>

namespace corvane::buy {

class BuyState;

/// Longest side in pixels of a Designs-pane picture.
inline constexpr double kPanePictureSide = 900;

/// The design on screen may be saved to the pane and added to the cart: its required wording is filled
/// and it is complete for its kind (a frame where one is needed, and a photo, or wording on a layout).
bool canAddDesign(const BuyState& state);
/// `currentDesignID` names an entry and the selection is exactly that entry.
bool isOnlyCurrentDesignSelected(const BuyState& state);

/// "Save new design": renders the design, writes its picture, appends a new entry priced 0, makes it the
/// one being edited and the only one selected, and writes the pane into the Folio. A render that gives no
/// picture changes nothing.
void saveDesignToPane(BuyState& state);
/// "Duplicate design": copies the entry being edited (its own new picture file) and makes the copy the one
/// being edited; saves anew when no entry is being edited.
void duplicateDesignInPane(BuyState& state);
/// Refreshes the entry being edited from the design on screen (picture, file under the same name, title,
/// size text, snapshot, outer size; the price stays), then writes the pane. Nothing without such an entry
/// or without a picture.
void updateDesignInPane(BuyState& state);
/// Before Add to Cart: saves the design as a new entry, or refreshes its entry; nothing when the design may
/// not be added.
void syncDesignInPane(BuyState& state);
/// The deferred automatic save: saves when no entry is being edited and the design may be added.
void saveDesignIfNoneCurrent(BuyState& state);
/// The automatic update after a change of the design's snapshot: the entry being edited is refreshed half
/// a second after the last change; a switch of product starts a new entry; a design without an entry is
/// saved by itself half a second after it can be.
void designSnapshotChanged(BuyState& state);

/// Adds the entry to the selection, or takes it out.
void toggleCompareSelection(BuyState& state, const QUuid& id);
/// A click on an entry. While a comparison is shown it opens the entry (and ends the photo comparison);
/// else shift selects the range from the anchor, control (the command key) toggles the entry, and a plain
/// click opens it. `modifiers`: the click's together with the keyboard's.
void selectDesignInPane(BuyState& state, const ComparedProduct& item, Qt::KeyboardModifiers modifiers);
/// Removes every entry with `id`, updates the selection and the comparison, forgets the entry being edited
/// when it is this one (its pending update too), then writes the pane. The picture file stays.
void removeDesignFromPane(BuyState& state, const QUuid& id);
/// Compares every entry: the selection empties and the comparison shows.
void compareAllDesigns(BuyState& state);

/// An entry's outer size in inches: its stored size when both sides exceed 0.1, else the first two numbers
/// of its size text read in the current display unit `units`; none when that gives no such pair.
std::optional<QSizeF> outerSizeInches(const ComparedProduct& item, LengthUnit units);
/// A design pinned on the room wall brought up to date from its entry (picture and size; place kept); none
/// for the design being edited, an entry that is gone, or one without a size.
std::optional<RoomPinnedDesign> refreshedPinnedDesign(const BuyState& state, const RoomPinnedDesign& pinned);

}  // namespace corvane::buy
