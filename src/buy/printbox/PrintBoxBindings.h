#pragma once
// The print-box pieces bound to the Buy screen's state: the text bindings of its option pickers and wording
// fields, the type defaults run when the customer picks another type, the customer display's print-box view,
// and Add to Cart of the current print box. Main thread; the state (and the shell given) must outlive what is
// made here.

#include "buy/printbox/PrintBoxPreviews.h"
#include "buy/controls/ProductBindings.h"

#include <QUuid>

#include <memory>

namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

/// The print box's option choices (a group without a stored choice reads its default entry) and wording.
KeyedTextAccess printBoxOptionAccess(BuyState& state);
KeyedTextAccess printBoxWordingAccess(BuyState& state);

/// The binding of one option group's picker or one wording field.
TextBinding printBoxOptionBinding(BuyState& state, const QUuid& groupID);
TextBinding printBoxTextBinding(BuyState& state, const QUuid& fieldID);

/// Resets the print box to its current type's defaults (withPrintBoxTypeDefaults), in one write.
void applyPrintBoxTypeDefaults(BuyState& state);
/// Runs applyPrintBoxTypeDefaults whenever the print box's `typeID` changes from now on (not for the value
/// it has now). Lasts as long as the state.
void followPrintBoxTypeChanges(BuyState& state);

/// The customer display's print-box view: the current design, fitted and centred on the grey backdrop,
/// redrawn whenever the design, the catalogue or the photos change.
std::unique_ptr<FittedProductView> makePrintBoxDisplayView(BuyState& state);

/// The print-box lid of the current design at `width` points.
PrintBoxPreview printBoxPreview(const BuyState& state, double width, bool drawShadows);

/// Add to Cart of the current print box (PrintBoxCart.h).
void addPrintBoxToCart(BuyState& state, ui::ShellRequests& shell);

}  // namespace corvane::buy
