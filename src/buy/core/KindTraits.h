#pragma once
// What each product kind, design slot and category is, from one table: whether it holds a frame and mount,
// how many openings it has, whether it shows as a 3D model or on a room's wall, whose layout it edits. The
// designers, the cart and the displays ask here instead of listing kinds of their own, so a kind's traits
// cannot differ from one screen to the next. Plain data, no widgets.

#include "model/BuyDesignSnapshot.h"
#include "model/ProductCategory.h"

#include <variant>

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
    /// The kind's name in stored keys (a hidden layout preset's key starts with it), so it never changes.
    const char* word;
    /// The title of its cart line, before " (B&W)".
    const char* cartTitle;
    /// The slot that holds its design (a single on a custom layout is held by singleCustom instead).
    DesignSlot slot;
    /// The slot whose design names its custom layout (print and canvas name none).
    DesignSlot customLayoutSlot;
    /// The collage-type slot whose openings and wording its layout controls show: singleCustom for a single,
    /// artPanel for wall art, collage for the rest.
    DesignSlot layoutSlot;
    /// The kind as the layout menus name it ("New custom collage…").
    const char* layoutWord;
};

/// Where the design value keeps a slot's design.
using SlotMember = std::variant<FramedDesign BuyDesignSnapshot::*, CollageDesign BuyDesignSnapshot::*,
                                ClusterDesign BuyDesignSnapshot::*, FlatDesign BuyDesignSnapshot::*>;

struct SlotTraits {
    DesignSlot slot;
    /// One placement, whatever the cell: a plain single frame, a print, a canvas.
    bool oneOpening;
    /// A collage-type design with a layout's list of openings (singleCustom, collage, artPanel).
    bool layout;
    SlotMember member;
};

struct CategoryTraits {
    ProductCategory category;
    /// Can be hung on a room's wall (framed, print, canvas, wall art).
    bool hangsOnWall;
    /// Designed in the framed and flat designer (framed, print, canvas, wall art): the products whose designs
    /// the Designs pane keeps. An album, print box or digital files are designed elsewhere and kept nowhere.
    bool keptInDesignsPane;
    /// The kind designed in it: print for an album, print box or digital files, whose screens show the print
    /// design's kind (the framed category designs the framed kind chosen, not this one).
    ProductKind kind;
};

const KindTraits& traitsOf(ProductKind kind);
const SlotTraits& traitsOf(DesignSlot slot);
const CategoryTraits& traitsOf(ProductCategory category);

}  // namespace corvane::buy
