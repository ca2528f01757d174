#pragma once
// The framed or flat design on the Buy screen resolved into one value (see buy/core/ProductDesign.h), so
// its price, wording and checks read the state once. Main thread.

#include "buy/core/ProductDesign.h"

namespace corvane::buy {

class BuyState;

/// The current kind and slot with a copy of the slot's design, its frame and custom layout from the
/// catalogue, its sizes and openings, its layout's wording, the framed choices and wording on screen, and
/// the Folio's records of the photos it places.
ProductDesign resolveDesign(const BuyState& state);

}  // namespace corvane::buy
