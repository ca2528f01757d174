/*
 * Pairs the catalogue's settings with the album or print box in the Buy state and hands both to
 * the product rules of the same name.
 */
#include "buy/controls/DesignerBindings.h"

#include "buy/core/AlbumChoices.h"
#include "buy/core/PrintBoxChoices.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

AlbumType currentAlbumType(const BuyState& state) {
    return currentAlbumType(state.catalogue().settings(), state.album());
}

PrintBoxType currentPrintBoxType(const BuyState& state) {
    return currentPrintBoxType(state.catalogue().settings(), state.printBox());
}

RenderContext designerRenderContext(const BuyState& state) {
    // Fields other than the contrast keep their defaults.
    RenderContext context;
    context.bwContrast = state.catalogue().settings().bwContrast;
    return context;
}

}  // namespace corvane::buy
