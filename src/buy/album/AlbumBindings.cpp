/*
 * Ties the album's pure functions to one BuyState, so that callers need not gather settings,
 * photos and images themselves. Reads go to the state at the moment of the call, and edits go back
 * through setAlbum, which takes a whole design. The lambdas made here hold the state by reference
 * and keep no copy of the design.
 */
#include "buy/album/AlbumBindings.h"

#include "buy/core/AlbumChoices.h"
#include "buy/album/AlbumCart.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

KeyedTextAccess albumOptionAccess(BuyState& state) {
    // The type is looked up again on each read, so the choice is resolved against the options of
    // the type the album has now, even if the access was made under another one.
    return {[&state](const QUuid& id) {
                const AlbumType type = currentAlbumType(state);
                return optionChoice(type.options, state.album().optionChoices, id);
            },
            keyedSetter(state, &BuyState::album, &BuyState::setAlbum, &AlbumDesign::optionChoices)};
}

KeyedTextAccess albumWordingAccess(BuyState& state) {
    return {[&state](const QUuid& id) { return keyedText(state.album().textValues, id); },
            keyedSetter(state, &BuyState::album, &BuyState::setAlbum, &AlbumDesign::textValues)};
}

TextBinding albumOptionBinding(BuyState& state, const QUuid& groupID) {
    return bound(albumOptionAccess(state), groupID);
}
TextBinding albumTextBinding(BuyState& state, const QUuid& fieldID) {
    return bound(albumWordingAccess(state), fieldID);
}

void applyAlbumTypeDefaults(BuyState& state) {
    // The new design is computed in full from the old one before it is stored, so listeners do not
    // see a half-reset album.
    state.setAlbum(withAlbumTypeDefaults(state.catalogue().settings(), state.album()));
}

void followAlbumTypeChanges(BuyState& state) {
    followTypeID(
        state, &BuyState::albumChanged, [&state] { return state.album().typeID; },
        [&state] { applyAlbumTypeDefaults(state); });
}

AlbumPreview albumPreview(const BuyState& state, double width, bool drawShadows) {
    return albumPreview(state.catalogue().settings(), state.album(), state.photos().items(), state.images(), width,
                        drawShadows);
}

std::unique_ptr<FittedProductView> makeAlbumDisplayView(BuyState& state) {
    // The preview is rebuilt on each paint, so a redraw is enough to bring the view up to date.
    auto view = std::make_unique<FittedProductView>([&state](QPainter& painter, const QRectF& space) {
        paintAlbumFitted(painter, space, albumPreview(state, 0, true), designerRenderContext(state));
    });
    redrawOnChanges(*view, state, &BuyState::albumChanged);
    return view;
}

void addAlbumToCart(BuyState& state, ui::ShellRequests& shell) {
    // Picks the overload in AlbumCart.h by its argument list; this is not a recursive call.
    addAlbumToCart(state.photos(), state.orders(), state.catalogue().settings(), state.images(), state.album(), shell);
}

}  // namespace corvane::buy
