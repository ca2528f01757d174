#pragma once
// The Designs pane's behaviour: which designs may be kept, saving, duplicating and refreshing the saved
// design on screen (by hand, before Add to Cart and half a second after each edit), picking designs with the
// keyboard's modifiers, removal, Compare All and the size of a design for the room wall. Functions of the Buy
// screen's state; the designs are the order book's records, each change one edit of them (SavedDesigns.h),
// and the pane's selection is the state's. Main thread.

#include "buy/state/BuyTypes.h"
#include "buy/designs/SavedDesigns.h"
#include "model/SettingsTypes.h"

#include <Qt>
#include <QSizeF>
#include <QUuid>

#include <optional>

namespace corvane::buy {

class BuyState;

/// The design on screen may be saved to the pane and added to the cart: a framed or flat product is shown,
/// its required wording is filled, it is complete for its kind (a frame where one is needed, and a photo,
/// or wording on a layout) and every photo it places is one of the open Folio's.
bool canAddDesign(const BuyState& state);
/// `currentDesignID` names a saved design and the selection is exactly that design.
bool isOnlyCurrentDesignSelected(const BuyState& state);

/// "Save new design": renders the design, writes its picture, appends a new saved design priced 0 and makes
/// it the one being edited and the only one selected. A render that gives no picture changes nothing.
void saveDesignToPane(BuyState& state);
/// "Duplicate design": copies the saved design being edited (its own new picture file) and makes the copy
/// the one being edited; saves anew when none is being edited.
void duplicateDesignInPane(BuyState& state);
/// Refreshes the saved design being edited from the design on screen (picture, file under the same name,
/// title, size text, snapshot, outer size; the price stays). Nothing without such a design or without a
/// picture.
void updateDesignInPane(BuyState& state);
/// Before Add to Cart: saves the design anew, or refreshes its saved design (and drops the refresh waiting
/// for the edits); nothing when the design may not be added or draws nothing. The record changes at once;
/// its picture is drawn and written by a job of the order book's (a new design shows a plain card of its
/// shape until then).
void syncDesignInPane(BuyState& state);
/// The deferred automatic save: saves when no saved design is being edited and the design may be added.
void saveDesignIfNoneCurrent(BuyState& state);
/// The automatic update after a change of the design's snapshot: the saved design being edited is refreshed
/// half a second after the last change of the product it shows; a switch to another framed or flat product
/// takes up the saved design that shows that product as it is, else starts a new one; a design not yet saved
/// is saved by itself half a second after it can be, unless a saved design shows it already (that one is
/// taken up) or the person removed it from the pane as it stands. While an album, print box or digital files
/// are shown nothing is saved or refreshed.
void designSnapshotChanged(BuyState& state);

/// Adds the design to the selection, or takes it out.
void toggleCompareSelection(BuyState& state, const QUuid& id);
/// A click on the saved design `id`. While a comparison is shown it opens the design (and ends the photo
/// comparison); else shift selects the range from the anchor, control (the command key) toggles the design,
/// and a plain click opens it. `modifiers`: the click's together with the keyboard's. Nothing when no saved
/// design has that id.
void selectDesignInPane(BuyState& state, const QUuid& id, Qt::KeyboardModifiers modifiers);
/// Removes every saved design with `id`, updates the selection and the comparison, forgets the design being
/// edited when it is this one (its pending update too) and remembers the design for the visit, so that it is
/// not saved back by itself. The picture file stays.
void removeDesignFromPane(BuyState& state, const QUuid& id);
/// Compares every saved design: the selection empties and the comparison shows.
void compareAllDesigns(BuyState& state);

/// A saved design's outer size in inches: its stored size when both sides exceed 0.1, else the first two
/// numbers of its size text read in the current display unit `units`; none when that gives no such pair.
std::optional<QSizeF> outerSizeInches(const SavedDesign& record, LengthUnit units);
/// A design pinned on the room wall brought up to date from its saved design (picture and size; place
/// kept); none for the design being edited, a design that is gone, or one without a size.
std::optional<RoomPinnedDesign> refreshedPinnedDesign(const BuyState& state, const RoomPinnedDesign& pinned);

}  // namespace corvane::buy
