#pragma once
// The cart line of the framed or flat design on the Buy screen, read from the screen's state: its wording
// (title, subtitle, detail) and its price. Each resolves the design once and asks the product core
// (buy/core/ProductDesign.h). Main thread.

#include "buy/core/ProductDesign.h"

#include <vector>

namespace corvane::buy {

class BuyState;

/// The sizes the current flat design is priced from: the canvas sizes in the canvas category, else the
/// print sizes.
const std::vector<SizePreset>& currentSizePresets(const BuyState& state);
/// The price of the current design by its kind: framed, wall art, or the size list of a print or canvas.
double designPrice(const BuyState& state);
/// Title, subtitle and detail of the current design's cart line.
CartLineText cartLineText(const BuyState& state);

}  // namespace corvane::buy
