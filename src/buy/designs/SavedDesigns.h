#pragma once
// The saved designs as the Buy screen reads and edits them: the order book's records are the one copy, found
// by id, changed as one edit of the order book each (the Folio is then saved soon); their pictures come from
// the Buy screen's picture cache (BuyCompareSession), filled from the "designs" folder or by drawing the
// design again. Main thread.

#include "buy/state/BuyCompareSession.h"
#include "model/SavedDesign.h"

#include <functional>
#include <vector>

namespace corvane::buy {

class BuyState;

/// Longest side in pixels of a Designs-pane picture.
inline constexpr double kPanePictureSide = 900;

/// The record with `id` in the order book, or null. The pointer lasts until the next edit of the records.
const SavedDesign* savedDesign(const BuyState& state, const QUuid& id);
/// Changes the records in one edit of the order book; `change` gets a copy of them in order.
void editSavedDesigns(BuyState& state, const std::function<void(std::vector<SavedDesign>&)>& change);
/// Loads the saved design `id` into the designer and makes it the design being edited and the only one
/// selected; false, changing nothing, when there is no such design.
bool loadSavedDesign(BuyState& state, const QUuid& id);

/// The picture of `record`: the one kept for its id; else its picture read from the "designs" folder; when
/// the record names no picture, or the file is missing, not a file or not a picture, the design drawn again
/// from its snapshot (on a state of its own: `state`'s design is left alone), or else a plain placeholder of
/// the design's shape. What is found is kept for the id; the record itself, its file name included, is left
/// as it is.
QImage savedDesignPicture(const BuyState& state, const SavedDesign& record);
/// A plain card of the design's outer shape (4 by 3 when it has none), as large as a pane picture: what is
/// shown for a design whose picture is not drawn yet or cannot be drawn.
QImage placeholderDesignPicture(const SavedDesign& record);
/// What a view draws of `record`, its picture included (see savedDesignPicture).
ComparedProduct shownDesign(const BuyState& state, const SavedDesign& record);
/// Every record as a view draws it, in order.
std::vector<ComparedProduct> shownDesigns(const BuyState& state);

}  // namespace corvane::buy
