#include "buy/core/KindTraits.h"

#include <array>
#include <cstddef>

namespace corvane::buy {

namespace {

constexpr std::array<KindTraits, 6> kKindTraits{{
    // kind, holdsFrame, flat, oneOpening, showsIn3D, layoutWording, layoutKind, word, cartTitle, slot,
    // customLayoutSlot
    {ProductKind::single, true, false, true, true, true, ProductKind::single, "single", "Framed image",
     DesignSlot::single, DesignSlot::singleCustom},
    {ProductKind::collage, true, false, false, true, true, ProductKind::collage, "collage", "Framed image (Collage)",
     DesignSlot::collage, DesignSlot::collage},
    {ProductKind::cluster, true, false, false, true, false, ProductKind::cluster, "cluster", "Framed image (Cluster)",
     DesignSlot::cluster, DesignSlot::cluster},
    {ProductKind::print, false, true, true, false, false, ProductKind::collage, "print", "Print",
     DesignSlot::printDesign, DesignSlot::printDesign},
    {ProductKind::canvas, false, true, true, false, false, ProductKind::collage, "canvas", "Canvas / block",
     DesignSlot::canvasDesign, DesignSlot::canvasDesign},
    {ProductKind::artPanel, false, false, false, true, true, ProductKind::artPanel, "artPanel", "Wall art",
     DesignSlot::artPanel, DesignSlot::artPanel},
}};

constexpr std::array<SlotTraits, 7> kSlotTraits{{
    {DesignSlot::single, true, false},
    {DesignSlot::singleCustom, false, true},
    {DesignSlot::collage, false, true},
    {DesignSlot::cluster, false, false},
    {DesignSlot::printDesign, true, false},
    {DesignSlot::canvasDesign, true, false},
    {DesignSlot::artPanel, false, true},
}};

constexpr std::array<CategoryTraits, 7> kCategoryTraits{{
    // category, hangsOnWall, keptInDesignsPane
    {ProductCategory::framed, true, true},
    {ProductCategory::print, true, true},
    {ProductCategory::canvas, true, true},
    {ProductCategory::artPanel, true, true},
    {ProductCategory::album, false, false},
    {ProductCategory::printBox, false, false},
    {ProductCategory::digital, false, false},
}};

template <class Table>
constexpr bool inEnumOrder(const Table& table, auto key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::size_t(key(table[i])) != i) return false;
    return true;
}

// Each table lists its enum in declaration order, so a lookup is an index.
static_assert(inEnumOrder(kKindTraits, [](const KindTraits& t) { return t.kind; }));
static_assert(inEnumOrder(kSlotTraits, [](const SlotTraits& t) { return t.slot; }));
static_assert(inEnumOrder(kCategoryTraits, [](const CategoryTraits& t) { return t.category; }));

}  // namespace

const KindTraits& traitsOf(ProductKind kind) { return kKindTraits[std::size_t(kind)]; }
const SlotTraits& traitsOf(DesignSlot slot) { return kSlotTraits[std::size_t(slot)]; }
const CategoryTraits& traitsOf(ProductCategory category) { return kCategoryTraits[std::size_t(category)]; }

}  // namespace corvane::buy
