/*
 * Ties the print box held in the Buy screen's state to the shared pickers, wording fields,
 * customer display and cart. Reads go to the state at the moment of use and edits go back through
 * setPrintBox, whose printBoxChanged signal drives the redraws and the type defaults.
 */
#include "buy/printbox/PrintBoxBindings.h"

#include "buy/core/PrintBoxChoices.h"
#include "buy/printbox/PrintBoxCart.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

KeyedTextAccess printBoxOptionAccess(BuyState& state) {
    return {[&state](const QUuid& id) {
                // The type is looked up at each read, because the default for a group without a
                // choice depends on the type selected at that time.
                const PrintBoxType type = currentPrintBoxType(state);
                return optionChoice(type.options, state.printBox().optionChoices, id);
            },
            keyedSetter(state, &BuyState::printBox, &BuyState::setPrintBox, &PrintBoxDesign::optionChoices)};
}

KeyedTextAccess printBoxWordingAccess(BuyState& state) {
    return {[&state](const QUuid& id) { return keyedText(state.printBox().textValues, id); },
            keyedSetter(state, &BuyState::printBox, &BuyState::setPrintBox, &PrintBoxDesign::textValues)};
}

TextBinding printBoxOptionBinding(BuyState& state, const QUuid& groupID) {
    return bound(printBoxOptionAccess(state), groupID);
}
TextBinding printBoxTextBinding(BuyState& state, const QUuid& fieldID) {
    return bound(printBoxWordingAccess(state), fieldID);
}

void applyPrintBoxTypeDefaults(BuyState& state) {
    state.setPrintBox(withPrintBoxTypeDefaults(state.catalogue().settings(), state.printBox()));
}

void followPrintBoxTypeChanges(BuyState& state) {
    // printBoxChanged also reports edits that leave the type alone, so the type id is compared to
    // keep those from resetting the customer's choices.
    followTypeID(
        state, &BuyState::printBoxChanged, [&state] { return state.printBox().typeID; },
        [&state] { applyPrintBoxTypeDefaults(state); });
}

PrintBoxPreview printBoxPreview(const BuyState& state, double width, bool drawShadows) {
    // The longer argument list selects another overload, so this is not a recursive call; the same
    // holds for addPrintBoxToCart below.
    return printBoxPreview(state.catalogue().settings(), state.printBox(), state.images(), width, drawShadows);
}

std::unique_ptr<FittedProductView> makePrintBoxDisplayView(BuyState& state) {
    auto view = std::make_unique<FittedProductView>([&state](QPainter& painter, const QRectF& space) {
        paintPrintBoxFitted(painter, space, printBoxPreview(state, 0, true), designerRenderContext(state));
    });
    redrawOnChanges(*view, state, &BuyState::printBoxChanged);
    return view;
}

void addPrintBoxToCart(BuyState& state, ui::ShellRequests& shell) {
    addPrintBoxToCart(state.orders(), state.catalogue().settings(), state.images(), state.printBox(), shell);
}

}  // namespace corvane::buy
