#pragma once
// Which design of the Buy screen's design value (BuyDesignSnapshot) is current, and one slot of it read or
// edited as the design it holds: the one place that says which slot a category and kind mean. Plain
// functions over the value; any thread.

#include "buy/core/KindTraits.h"
#include "buy/core/SlotDesign.h"
#include "model/BuyDesignSnapshot.h"

#include <QUuid>

#include <optional>
#include <utility>
#include <variant>

namespace corvane::buy {

/// The mount choices, in picker order.
enum class MountMode { none, single, doubleMount };

/// The mount width put in when a mount is switched on while the design's is 0.
inline constexpr double kDefaultMountInches = 2.0;

/// framed: the framed kind; print, canvas, artPanel: the same kind; album, printBox, digital: print.
ProductKind currentKind(const BuyDesignSnapshot& design);
/// The slot of the current kind: singleCustom for single while it names a custom layout, else the kind's.
DesignSlot currentSlot(const BuyDesignSnapshot& design);
/// The collage-type slot of the current kind: singleCustom for single, artPanel for artPanel, collage
/// otherwise.
DesignSlot layoutSlot(const BuyDesignSnapshot& design);
/// The kind whose custom layout the layout slot shows: the current kind, collage for print and canvas.
ProductKind layoutSlotKind(const BuyDesignSnapshot& design);
/// `currentFlatDesignState`: canvasDesign in the canvas category, else printDesign.
DesignSlot currentFlatSlot(const BuyDesignSnapshot& design);

/// `read` of the design `slot` holds, as the value stores it.
template <class Read>
decltype(auto) visitSlot(const BuyDesignSnapshot& design, DesignSlot slot, Read&& read) {
    return std::visit([&](auto member) -> decltype(auto) { return read(design.*member); }, traitsOf(slot).member);
}
/// Runs `edit` on the design `slot` holds, in place.
template <class Edit>
void editSlot(BuyDesignSnapshot& design, DesignSlot slot, Edit&& edit) {
    std::visit([&](auto member) { edit(design.*member); }, traitsOf(slot).member);
}

/// The custom layout the design of `kind` names (for a single, its custom-layout design's); none for print
/// and canvas.
std::optional<QUuid> customLayoutID(const BuyDesignSnapshot& design, ProductKind kind);

/// A copy of the design `slot` holds.
SlotDesign slotDesign(const BuyDesignSnapshot& design, DesignSlot slot);

/// The two values show the same product: the same category, kind and slot, equal designs in that slot and,
/// for a framed kind, the same option choices and wording. What the other slots hold plays no part.
bool showsSameProduct(const BuyDesignSnapshot& a, const BuyDesignSnapshot& b);
/// singleCustom, collage or artPanel (any other slot gives collage).
const CollageDesign& collageDesign(const BuyDesignSnapshot& design, DesignSlot slot);
CollageDesign& collageDesign(BuyDesignSnapshot& design, DesignSlot slot);

}  // namespace corvane::buy
