#pragma once
// The album pieces bound to the Buy screen's state: the text bindings of its option pickers and wording
// fields, the type defaults run when the customer picks another type, the customer display's album view, and
// Add to Cart of the current album. Main thread; the state (and the shell given) must outlive what is made
// here.

#include "buy/album/AlbumPreviews.h"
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

/// The album's option choices: a group without a stored choice reads its default entry.
KeyedTextAccess albumOptionAccess(BuyState& state);
/// The album's wording.
KeyedTextAccess albumWordingAccess(BuyState& state);

/// The binding of one option group's picker or one wording field.
TextBinding albumOptionBinding(BuyState& state, const QUuid& groupID);
TextBinding albumTextBinding(BuyState& state, const QUuid& fieldID);

/// Resets the album to its current type's defaults (withAlbumTypeDefaults), in one write.
void applyAlbumTypeDefaults(BuyState& state);
/// Runs applyAlbumTypeDefaults whenever the album's `typeID` changes from now on (not for the value it has
/// now). Lasts as long as the state.
void followAlbumTypeChanges(BuyState& state);

/// The customer display's album view: the current design, fitted and centred on the grey backdrop, redrawn
/// whenever the design, the catalogue or the photos change.
std::unique_ptr<FittedProductView> makeAlbumDisplayView(BuyState& state);

/// The flat album of the current design at `width` points (the designer's preview and the display).
AlbumPreview albumPreview(const BuyState& state, double width, bool drawShadows);

/// Add to Cart of the current album (AlbumCart.h).
void addAlbumToCart(BuyState& state, ui::ShellRequests& shell);

}  // namespace corvane::buy
