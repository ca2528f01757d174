/*
 * Maps a design's category and kind to the slot that holds its values, then reads, compares or
 * hands out that slot. The traits tables supply the mapping; the one case decided here is a single
 * with a custom layout, which lives in a slot of its own. Nothing is remembered between calls, so
 * a changed category, kind or layout takes effect on the next call.
 */
#include "buy/core/CurrentDesign.h"

namespace corvane::buy {

ProductKind currentKind(const BuyDesignSnapshot& design) {
    return design.category == ProductCategory::framed ? design.framedKind : traitsOf(design.category).kind;
}

DesignSlot currentSlot(const BuyDesignSnapshot& design) {
    const ProductKind kind = currentKind(design);
    return kind == ProductKind::single && design.singleCustom.usesCustomLayout() ? DesignSlot::singleCustom
                                                                                 : traitsOf(kind).slot;
}

DesignSlot layoutSlot(const BuyDesignSnapshot& design) { return traitsOf(currentKind(design)).layoutSlot; }

ProductKind layoutSlotKind(const BuyDesignSnapshot& design) { return traitsOf(currentKind(design)).layoutKind; }

DesignSlot currentFlatSlot(const BuyDesignSnapshot& design) {
    return design.category == ProductCategory::canvas ? DesignSlot::canvasDesign : DesignSlot::printDesign;
}

std::optional<QUuid> customLayoutID(const BuyDesignSnapshot& design, ProductKind kind) {
    return visitSlot(design, traitsOf(kind).customLayoutSlot, [](const auto& d) -> std::optional<QUuid> {
        // The visitor is compiled for every design type a slot can hold. The compile-time branch
        // keeps `customLayoutID` from being looked up on one-opening designs.
        if constexpr (oneOpening<std::decay_t<decltype(d)>>)
            return std::nullopt;
        else
            return d.customLayoutID;
    });
}

SlotDesign slotDesign(const BuyDesignSnapshot& design, DesignSlot slot) {
    return visitSlot(design, slot, [](const auto& d) { return SlotDesign(d); });
}

bool showsSameProduct(const BuyDesignSnapshot& a, const BuyDesignSnapshot& b) {
    const ProductKind kind = currentKind(a);
    const DesignSlot slot = currentSlot(a);
    // Once these match, the kind and slot taken from `a` hold for `b` too, and the checks below
    // rely on that.
    if (a.category != b.category || kind != currentKind(b) || slot != currentSlot(b)) return false;
    if (slotDesign(a, slot) != slotDesign(b, slot)) return false;
    // Option choices and wording are stored outside the slots, so they need their own comparison;
    // for a kind without a frame, differences in them are ignored.
    return !traitsOf(kind).holdsFrame ||
           (a.framedOptionChoices == b.framedOptionChoices && a.framedTextValues == b.framedTextValues);
}

const CollageDesign& collageDesign(const BuyDesignSnapshot& design, DesignSlot slot) {
    // The slot's member pointer is used only if it points to a collage-type design; otherwise the
    // plain collage is returned, so the reference is always valid.
    const auto* member = std::get_if<CollageDesign BuyDesignSnapshot::*>(&traitsOf(slot).member);
    return design.*(member ? *member : &BuyDesignSnapshot::collage);
}

// The reference is into `design` itself, so writes change it in place. A slot of another type
// leads those writes to the collage.
CollageDesign& collageDesign(BuyDesignSnapshot& design, DesignSlot slot) {
    const auto* member = std::get_if<CollageDesign BuyDesignSnapshot::*>(&traitsOf(slot).member);
    return design.*(member ? *member : &BuyDesignSnapshot::collage);
}

}  // namespace corvane::buy
