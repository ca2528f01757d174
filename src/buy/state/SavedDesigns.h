#pragma once
// The Designs pane and the Folio's saved designs: the mapping between a pane entry (ComparedProduct, with
// its picture in memory) and the stored record (SavedDesign, with the picture's file name). The order book's
// records are the one copy of the designs; the pane's entries are what it shows of them, rebuilt when the
// records are replaced from outside the pane (a Folio opened or new). Main thread.

#include "buy/state/BuyCompareSession.h"
#include "model/SavedDesign.h"

namespace corvane::buy {

class BuyState;

/// The record of a pane entry: the same identity, texts, price, design and outer size; the picture's file
/// name or the empty text.
SavedDesign savedDesign(const ComparedProduct& item);
/// The pane entry of a record, with its picture read from the "designs" folder. When the record names no
/// picture, or the file is missing, not a file or not a picture, the design is drawn again from its
/// snapshot (on a state of its own: `state`'s design is left alone), or else shown as a plain placeholder
/// of the design's shape; the record itself, its file name included, is kept as it is.
ComparedProduct comparedProduct(const BuyState& state, const SavedDesign& record);

/// `persistSavedDesigns`: the pane's entries, in order, replace the Folio's saved designs as one edit of the
/// order book, and the Folio is saved soon.
void persistSavedDesigns(BuyState& state);
/// `loadSavedDesigns` (`syncDesignsPane`): when the Folio's saved designs and the pane's entries differ in
/// their identifiers (order counts), the pane is rebuilt from the records in one assignment, one entry per
/// record (see comparedProduct), so writing the pane back loses none of them.
void loadSavedDesigns(BuyState& state);

}  // namespace corvane::buy
