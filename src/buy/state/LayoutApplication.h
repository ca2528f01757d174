#pragma once
// Taking a custom layout into use on the Buy screen's designs: the photo of the single frame carried
// between its plain shape and its custom layout, a layout's defaults (moulding, mount, per-opening mounts)
// put into the design of its kind, and the two together when a layout is chosen. They change the state's
// design slots directly and report nothing; main thread.

#include "model/CustomLayout.h"
#include "model/ProductCategory.h"

#include <QUuid>

namespace corvane::buy {

class BuyState;

/// `carrySinglePhoto(toCustom:)`. Towards the layout (true): the plain frame's photo goes into opening 0
/// of `singleCustom`, centred at zoom 1 with the frame's black and white, unless the layout design shows
/// any photo already. Back (false): the plain frame, when empty, takes the layout design's first photo,
/// centred at zoom 1.
void carrySinglePhoto(BuyState& state, bool toCustom);

/// `applyLayout`: the stored layout `layoutID`'s default frame (when the store still has that frame) and
/// default mount go into the design of `kind`; a cluster also takes the layout's per-opening mounts (none
/// when no opening has one). Print, canvas and an unknown layout change nothing; wall art takes no frame.
void applyLayout(BuyState& state, const QUuid& layoutID, ProductKind kind);

/// `useCustomLayout` / `applyCustomLayout`: names `layout` in the design of its kind (for a single frame
/// the photo is carried over), applies its defaults and keeps the selected opening inside the current
/// design. The category on screen is not changed.
void useCustomLayout(BuyState& state, const CustomLayout& layout);

}  // namespace corvane::buy
