/*
 * Feeds the state's design and settings to the product core and returns its answers, keeping
 * nothing itself.
 */
#include "buy/state/DesignCartLine.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/ProductDesign.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {
namespace {

const AppSettings& settingsOf(const BuyState& state) { return state.catalogue().settings(); }

}  // namespace

const std::vector<SizePreset>& currentSizePresets(const BuyState& state) {
    return sizePresetsFor(settingsOf(state), currentKind(state.design()));
}

// The two arguments select the core's overload, so this does not call itself; cartLineText works
// the same way.
double designPrice(const BuyState& state) { return designPrice(state.product(), settingsOf(state)); }

CartLineText cartLineText(const BuyState& state) { return cartLineText(state.product(), settingsOf(state)); }

}  // namespace corvane::buy
