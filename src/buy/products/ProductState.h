#pragma once
// The album, print-box and digital pieces bound to the Buy screen's state: the text bindings of the option
// pickers and wording fields, the type defaults run when the customer picks another type, the customer-display
// views of the album and the print box, and the Add to Cart actions on the current designs. Main thread; the
// state (and the store and shell given) must outlive what is made here.

#include "buy/products/DesignerRows.h"
#include "buy/products/ProductPreviews.h"

#include <QUuid>

#include <memory>

class QWidget;

namespace corvane::jobs {
class Job;
}
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy::products {

/// Reading and writing one keyed text of a design (an option choice or a wording) in the live state; what
/// wordingFieldBlock and textBinding take.
struct KeyedTextAccess {
    TextGetter get;
    TextSetter set;
};

/// The album's option choices: a group without a stored choice reads its default entry.
KeyedTextAccess albumOptionAccess(BuyState& state);
/// The album's wording.
KeyedTextAccess albumWordingAccess(BuyState& state);
/// The print box's option choices and wording, likewise.
KeyedTextAccess printBoxOptionAccess(BuyState& state);
KeyedTextAccess printBoxWordingAccess(BuyState& state);

/// The binding of one option group's picker or one wording field.
TextBinding albumOptionBinding(BuyState& state, const QUuid& groupID);
TextBinding albumTextBinding(BuyState& state, const QUuid& fieldID);
TextBinding printBoxOptionBinding(BuyState& state, const QUuid& groupID);
TextBinding printBoxTextBinding(BuyState& state, const QUuid& fieldID);

/// Resets the album (print box) to its current type's defaults (withAlbumTypeDefaults), in one write.
void applyAlbumTypeDefaults(BuyState& state);
void applyPrintBoxTypeDefaults(BuyState& state);
/// Runs the type defaults whenever the album's or print box's `typeID` changes from now on (not for the
/// value it has now). Lasts as long as the state.
void followTypeChanges(BuyState& state);

/// The customer display's album and print-box views: the current design, fitted and centred on the grey
/// backdrop, redrawn whenever the design, the catalogue or the photos change.
std::unique_ptr<FittedProductView> makeAlbumDisplayView(BuyState& state);
std::unique_ptr<FittedProductView> makePrintBoxDisplayView(BuyState& state);

/// The flat album of the current design at `width` points (the designer's preview and the display).
AlbumPreview albumPreview(const BuyState& state, double width, bool drawShadows);
/// The print-box lid of the current design at `width` points.
PrintBoxPreview printBoxPreview(const BuyState& state, double width, bool drawShadows);

/// Add to Cart of the current album, print box and tagged prints (ProductCartLines.h).
void addAlbumToCart(BuyState& state, ui::ShellRequests& shell);
void addPrintBoxToCart(BuyState& state, ui::ShellRequests& shell);
std::shared_ptr<jobs::Job> addTaggedPrintsToCart(BuyState& state, ui::ShellRequests& shell);

/// Keeps the state's `rowWidth` at the width of `row` (readRowWidth).
void readRowWidth(QWidget& row, BuyState& state);

}  // namespace corvane::buy::products
