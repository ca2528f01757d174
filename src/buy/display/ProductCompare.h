#pragma once
// The product compare of the Buy screen: which saved designs are compared, whether the compare shows in
// place of the designer, and a click on a compared design loading it back into the designer. Plain
// functions over the Buy screen's state, reading the order book's records; main thread.

#include "buy/display/ProductCompareView.h"
#include "model/IdHash.h"

#include <QSet>
#include <QUuid>

#include <vector>

namespace corvane::buy {

class BuyState;

/// The designs of `items` selected in `selection`, in pane order, when that is more than one; otherwise
/// every design.
std::vector<ComparedProduct> comparedProducts(const std::vector<ComparedProduct>& items, const IdSet& selection);
std::vector<ComparedProduct> comparedProducts(const BuyState& state);
/// Whether the product compare is requested and at least two designs are compared, whether or not photos are.
bool comparesSavedDesigns(const BuyState& state);
/// Whether the product area shows the product compare: comparesSavedDesigns and no photos are compared (the
/// photo comparison comes first).
bool showsProductCompare(const BuyState& state);

/// Loads the saved design `id` into the designer and closes the compare, leaving it the only one selected.
/// Nothing when there is no such design.
void openComparedProduct(BuyState& state, const QUuid& id);

/// The compare in the Buy screen: clickable, closed by its close button, a click opening the design.
ProductCompareView::Config inlineCompareConfig(BuyState& state);
/// The client's copy on the customer display: no hint, no close button, no clicks.
ProductCompareView::Config customerCompareConfig(const BuyState& state);

}  // namespace corvane::buy
