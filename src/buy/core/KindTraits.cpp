/*
 * Holds one constant table each for product kinds, design slots and categories, and answers
 * lookups by using the enum value as the row index. That works only while the rows follow the
 * enums' declaration order, which the compile-time checks below enforce. Kind rows refer to slots,
 * and slot rows lead on to the snapshot member that stores the design.
 */
#include "buy/core/KindTraits.h"

#include <array>
#include <cstddef>

namespace corvane::buy {

namespace {

// Values are matched to fields by position, so a new field needs a value at the same place in each
// row; two swapped flags or slots would still compile. Single is the one row whose design slot
// differs from its custom layout slot, since a single on a custom layout is stored apart from a
// plain one.
constexpr std::array<KindTraits, 6> kKindTraits{{
    // kind, holdsFrame, flat, oneOpening, showsIn3D, layoutWording, layoutKind, word, cartTitle, slot,
    // customLayoutSlot, layoutSlot, layoutWord
    {ProductKind::single, true, false, true, true, true, ProductKind::single, "single", "Framed image",
     DesignSlot::single, DesignSlot::singleCustom, DesignSlot::singleCustom, "Single"},
    {ProductKind::collage, true, false, false, true, true, ProductKind::collage, "collage", "Framed image (Collage)",
     DesignSlot::collage, DesignSlot::collage, DesignSlot::collage, "Collage"},
    {ProductKind::cluster, true, false, false, true, false, ProductKind::cluster, "cluster", "Framed image (Cluster)",
     DesignSlot::cluster, DesignSlot::cluster, DesignSlot::collage, "Cluster"},
    {ProductKind::print, false, true, true, false, false, ProductKind::collage, "print", "Print",
     DesignSlot::printDesign, DesignSlot::printDesign, DesignSlot::collage, "Print"},
    {ProductKind::canvas, false, true, true, false, false, ProductKind::collage, "canvas", "Canvas / block",
     DesignSlot::canvasDesign, DesignSlot::canvasDesign, DesignSlot::collage, "Canvas"},
    {ProductKind::artPanel, false, false, false, true, true, ProductKind::artPanel, "artPanel", "Wall art",
     DesignSlot::artPanel, DesignSlot::artPanel, DesignSlot::artPanel, "Wall Art"},
}};

// The type of the snapshot member selects the variant's alternative, so code that reaches a design
// through it must handle each design type. The cluster has both flags false: it has several
// openings but no layout list of them.
constexpr std::array<SlotTraits, 7> kSlotTraits{{
    // slot, oneOpening, layout, member
    {DesignSlot::single, true, false, &BuyDesignSnapshot::single},
    {DesignSlot::singleCustom, false, true, &BuyDesignSnapshot::singleCustom},
    {DesignSlot::collage, false, true, &BuyDesignSnapshot::collage},
    {DesignSlot::cluster, false, false, &BuyDesignSnapshot::cluster},
    {DesignSlot::printDesign, true, false, &BuyDesignSnapshot::printDesign},
    {DesignSlot::canvasDesign, true, false, &BuyDesignSnapshot::canvasDesign},
    {DesignSlot::artPanel, false, true, &BuyDesignSnapshot::artPanel},
}};

// The two flags agree in each row but answer different questions, so callers should ask for the
// one they mean.
constexpr std::array<CategoryTraits, 7> kCategoryTraits{{
    // category, hangsOnWall, keptInDesignsPane, kind
    {ProductCategory::framed, true, true, ProductKind::single},
    {ProductCategory::print, true, true, ProductKind::print},
    {ProductCategory::canvas, true, true, ProductKind::canvas},
    {ProductCategory::artPanel, true, true, ProductKind::artPanel},
    {ProductCategory::album, false, false, ProductKind::print},
    {ProductCategory::printBox, false, false, ProductKind::print},
    {ProductCategory::digital, false, false, ProductKind::print},
}};

// Compares each row's key with its index, so a swapped row stops the build. It walks the rows and
// not the enum, so a value added at the end of an enum needs its row added by hand.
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

// The index is not range-checked, so the argument must be a declared enumerator. The tables are
// static, so the returned reference stays valid for the life of the program.
const KindTraits& traitsOf(ProductKind kind) { return kKindTraits[std::size_t(kind)]; }
const SlotTraits& traitsOf(DesignSlot slot) { return kSlotTraits[std::size_t(slot)]; }
const CategoryTraits& traitsOf(ProductCategory category) { return kCategoryTraits[std::size_t(category)]; }

}  // namespace corvane::buy
