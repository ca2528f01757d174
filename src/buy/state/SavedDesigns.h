#pragma once
// The Designs pane and the Folio's saved designs: the mapping between a pane entry (ComparedProduct, with
// its picture in memory) and the stored record (SavedDesign, with the picture's file name), and the two
// directions of keeping them in step. Main thread.

#include "buy/state/BuyCompareSession.h"
#include "model/SavedDesign.h"

#include <optional>

namespace corvane::buy {

class BuyState;

/// The record of a pane entry: the same identity, texts, price, design and outer size; the picture's file
/// name or the empty text.
SavedDesign savedDesign(const ComparedProduct& item);
/// The pane entry of a record, with its picture read from the "designs" folder; none when the record names
/// no picture or the picture cannot be read.
std::optional<ComparedProduct> comparedProduct(const SavedDesign& record);

/// `persistSavedDesigns`: the pane's entries, in order, replace the Folio's saved designs, and the Folio is
/// saved soon.
void persistSavedDesigns(BuyState& state);
/// `loadSavedDesigns` (`syncDesignsPane`): when the Folio's saved designs and the pane's entries differ in
/// their identifiers (order counts), the pane is rebuilt from the records in one assignment; records
/// without a readable picture stay in the Folio but are not shown.
void loadSavedDesigns(BuyState& state);

}  // namespace corvane::buy
