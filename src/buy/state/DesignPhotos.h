#pragma once
// Photos going into and out of the Buy screen's designs as a whole: the first empty opening of the current
// design, a design request from another section carried out, and a photo taken out of every design.
// Main thread.

#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::ui {
class DesignRequestInbox;
}

namespace corvane::buy {

class BuyState;

/// `firstEmptyCell`: the first opening of the current design, in index order, whose placement has no
/// photo (a layout's openings past the end of its placements count as empty); none when every opening
/// holds a photo or the design has none.
std::optional<int> firstEmptyCell(const BuyState& state);

/// Puts photo `imageID` into opening `cell` of the current design (the preview's placing rule).
using SetPhoto = std::function<void(const QUuid& imageID, int cell)>;
/// `applyDesignRequest`: takes the inbox's pending design request, if any (the inbox is left empty); clears
/// the photo comparison, the design comparison and the room; shows the request's category (and framed kind);
/// puts the photo with `setPhoto` into the first empty opening (else opening 0 of a single frame, else the
/// selected one, kept inside the design), selects that opening and makes the photo the selected photo.
void applyDesignRequest(BuyState& state, ui::DesignRequestInbox& inbox, const SetPhoto& setPhoto);

/// `removePhotoFromDesigns`: every opening of every design slot that shows `imageID` is emptied, and the
/// album loses it as its cover.
void removePhotoFromDesigns(BuyState& state, const QUuid& imageID);

}  // namespace corvane::buy
