#pragma once
// What the Buy screen does each time it appears, so that every product can be shown and priced at once:
// design slots without a frame, mount, album or print-box choice get the catalogue's defaults, built-in
// layouts the studio has hidden are replaced, the category is kept among the offered ones, the pane widths
// come from their preferences, and a design request left by another screen (a photo to design with) is
// taken over. Free functions over the screen's state and its store; the framed, category and layout steps
// run again when the catalogue values they read change. Main thread.

#include "model/AlbumType.h"
#include "model/PrintBoxType.h"

namespace corvane::buy {

class BuyState;

/// Steps 1 to 5 and 9 to 10 of the appearance, in order: framed, album and print-box defaults, the
/// enabled category, the pane widths, the layout defaults and the design request. (The keyboard, the
/// Designs pane and a pinned customer display are started by their owners when the screen appears.)
void restoreBuyDesigns(BuyState& state);

/// Default frame and mount colour into the single, single-on-a-layout, collage and cluster slots that have
/// none; the first time on this screen also the catalogue's mount width (0 when negative or not a number;
/// not for clusters) and double-mount choice (not for the single-on-a-layout slot).
void applyFramedDefaults(BuyState& state);
/// The album's type, first size and part colours where none is chosen; photo cover off when the type
/// forbids it.
void applyAlbumDefaults(BuyState& state);
/// The print box's type and first size where none is chosen; its colour where none is chosen, and always
/// when the type has a single colour.
void applyPrintBoxDefaults(BuyState& state);
/// The first offered category when the current one is not offered.
void ensureEnabledCategory(BuyState& state);
/// Collage, cluster and wall-art slots on a built-in layout the studio hides move to the first visible
/// one of their list, else to the first custom layout of their kind (by name); then the selected cell is
/// kept inside the design.
void applyLayoutDefaults(BuyState& state);
/// Takes over the store's design request, if any: clears it, the photo comparison, the product compare
/// and the room; switches to its category (and framed kind); puts its photo into the first empty opening
/// (else opening 0 of a single, else the selected one) and selects that opening and the photo.
void consumeDesignRequest(BuyState& state);

/// The album type a design of type `typeID` uses: that type, else the default type, else the first, else
/// a new type named "Album".
AlbumType resolvedAlbumType(const std::vector<AlbumType>& types, const std::optional<QUuid>& typeID);
/// The print-box type a design of type `typeID` uses: that type, else the default, else the first, else a
/// new type named "Print box".
PrintBoxType resolvedPrintBoxType(const std::vector<PrintBoxType>& types, const std::optional<QUuid>& typeID);

}  // namespace corvane::buy
