#pragma once
// What each product kind, design slot and category is, as one table: whether it holds a frame and mount,
// how many openings it has, whether it shows as a 3D model or on a room's wall, whose layout it edits. The
// designers, the cart and the displays ask here instead of listing kinds of their own, so a kind's traits
// cannot differ from one screen to the next. Plain data, no widgets.

#include "model/ProductCategory.h"

#include <array>
#include <cstddef>

namespace corvane::buy {

/// The design slots of the state.
enum class DesignSlot { single, singleCustom, collage, cluster, printDesign, canvasDesign, artPanel };

struct KindTraits {
    ProductKind kind;
    /// Single, collage, cluster: a moulding and mount, the framed options and wording fields, and a frame
    /// needed before it can be saved.
    bool holdsFrame;
    /// Print and canvas: no frame, no layout of their own, no 3D model.
    bool flat;
    /// One photo fills the design (a plain single frame, a print, a canvas); the rest have cells to swap.
    bool oneOpening;
    /// Shown as a framed 3D model when the 3D view is on.
    bool showsIn3D;
    /// Has wording boxes of its own layout (a cluster, print or canvas has none).
    bool layoutWording;
    /// The kind whose stored custom layout the design edits: print and canvas use the collage's.
    ProductKind layoutKind;
};

struct SlotTraits {
    DesignSlot slot;
    /// One placement, whatever the cell: a plain single frame, a print, a canvas.
    bool oneOpening;
    /// A collage-type design with a layout's list of openings (singleCustom, collage, artPanel).
    bool layout;
};

struct CategoryTraits {
    ProductCategory category;
    /// Can be hung on a room's wall (framed, print, canvas, wall art).
    bool hangsOnWall;
};

inline constexpr std::array<KindTraits, 6> kKindTraits{{
    // kind, holdsFrame, flat, oneOpening, showsIn3D, layoutWording, layoutKind
    {ProductKind::single, true, false, true, true, true, ProductKind::single},
    {ProductKind::collage, true, false, false, true, true, ProductKind::collage},
    {ProductKind::cluster, true, false, false, true, false, ProductKind::cluster},
    {ProductKind::print, false, true, true, false, false, ProductKind::collage},
    {ProductKind::canvas, false, true, true, false, false, ProductKind::collage},
    {ProductKind::artPanel, false, false, false, true, true, ProductKind::artPanel},
}};

inline constexpr std::array<SlotTraits, 7> kSlotTraits{{
    {DesignSlot::single, true, false},
    {DesignSlot::singleCustom, false, true},
    {DesignSlot::collage, false, true},
    {DesignSlot::cluster, false, false},
    {DesignSlot::printDesign, true, false},
    {DesignSlot::canvasDesign, true, false},
    {DesignSlot::artPanel, false, true},
}};

inline constexpr std::array<CategoryTraits, 7> kCategoryTraits{{
    {ProductCategory::framed, true},
    {ProductCategory::print, true},
    {ProductCategory::canvas, true},
    {ProductCategory::artPanel, true},
    {ProductCategory::album, false},
    {ProductCategory::printBox, false},
    {ProductCategory::digital, false},
}};

namespace detail {
template <class Table>
constexpr bool inEnumOrder(const Table& table, auto key) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (std::size_t(key(table[i])) != i) return false;
    return true;
}
}  // namespace detail

// Each table lists its enum in declaration order, so a lookup is an index.
static_assert(detail::inEnumOrder(kKindTraits, [](const KindTraits& t) { return t.kind; }));
static_assert(detail::inEnumOrder(kSlotTraits, [](const SlotTraits& t) { return t.slot; }));
static_assert(detail::inEnumOrder(kCategoryTraits, [](const CategoryTraits& t) { return t.category; }));

constexpr const KindTraits& traitsOf(ProductKind kind) { return kKindTraits[std::size_t(kind)]; }
constexpr const SlotTraits& traitsOf(DesignSlot slot) { return kSlotTraits[std::size_t(slot)]; }
constexpr const CategoryTraits& traitsOf(ProductCategory category) { return kCategoryTraits[std::size_t(category)]; }

}  // namespace corvane::buy
