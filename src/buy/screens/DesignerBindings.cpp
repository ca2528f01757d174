/*
 * Joins the Buy state's current album and print box with the store's settings, giving designers
 * the types in effect and the values to draw with.
 */
#include "buy/screens/DesignerBindings.h"

#include "buy/products/ProductResolution.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/ContentStore.h"

namespace corvane::buy {

AlbumType currentAlbumType(const BuyState& state) {
    return products::currentAlbumType(state.store().settings(), state.album());
}

PrintBoxType currentPrintBoxType(const BuyState& state) {
    return products::currentPrintBoxType(state.store().settings(), state.printBox());
}

// Only the black and white contrast comes from the settings; other fields keep their defaults.
RenderContext designerRenderContext(const BuyState& state) {
    RenderContext context;
    context.bwContrast = state.store().settings().bwContrast;
    return context;
}

}  // namespace corvane::buy
