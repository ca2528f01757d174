/*
 * Translates between the string keys of the designer menus and the design values in the Buy state.
 * The row functions build a menu, the selection functions turn the current design into a key, and
 * the choose functions parse a key and write the result. Writes change a copy of a slot's design
 * and hand it back whole, so the other fields survive. Layout and single-shape choices end by
 * clamping the selected cell, as the cell selected before may not exist in the new layout.
 */
#include "buy/controls/DesignChoices.h"

#include "buy/state/DesignCartLine.h"
#include "buy/core/CatalogueChoices.h"
#include "buy/core/FlatSizes.h"
#include "buy/controls/LayoutWording.h"
#include "buy/state/BuyState.h"
#include "buy/state/LayoutApplication.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {
namespace {

/// The layout menu's fallback key when every grid is hidden and only custom layouts are listed.
QString fallbackPresetID(ProductKind kind) {
    return kind == ProductKind::cluster ? QStringLiteral("1x3") : QStringLiteral("1x2");
}

/// The grid and custom layout named by the design of `kind`.
std::pair<QString, std::optional<QUuid>> layoutOf(const BuyState& state, ProductKind kind) {
    // Clusters have a design type of their own and are read apart; a kind that is neither cluster
    // nor artPanel is read as a collage, and setLayoutOf() branches the same way.
    if (kind == ProductKind::cluster) return {state.design().cluster.layoutID, state.design().cluster.customLayoutID};
    const CollageDesign& design = kind == ProductKind::artPanel ? state.design().artPanel : state.design().collage;
    return {design.layoutID, design.customLayoutID};
}

/// Sets the layout fields of the design of `kind` in one write.
void setLayoutOf(BuyState& state, ProductKind kind, const std::optional<QString>& layoutID,
                 const std::optional<QUuid>& customLayoutID) {
    // A generic lambda, since cluster and collage designs are different types that share these two
    // field names. No layoutID means the grid is kept, while customLayoutID is assigned in either
    // case, so passing none clears it. Choosing a custom layout over the grid "1x2" thus leaves
    // "1x2" stored beneath it.
    const auto apply = [&](auto design) {
        if (layoutID) design.layoutID = *layoutID;
        design.customLayoutID = customLayoutID;
        return design;
    };
    if (kind == ProductKind::cluster)
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = apply(state.design().cluster); });
    else if (kind == ProductKind::artPanel)
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = apply(state.design().artPanel); });
    else
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.collage = apply(state.design().collage); });
}

}  // namespace

std::span<const GridLayout> gridPresets(ProductKind kind) {
    return kind == ProductKind::cluster ? GridLayout::clusterLayouts() : GridLayout::collageLayouts();
}

std::vector<LayoutMenuRow> layoutMenuRows(const BuyState& state, ProductKind kind) {
    return layoutMenuRows(gridPresets(kind), kind, state.catalogue().settings().hiddenDefaultLayouts,
                          state.catalogue().customLayouts(kind));
}

QString layoutSelection(const BuyState& state, ProductKind kind) {
    const auto [layoutID, customLayoutID] = layoutOf(state, kind);
    // Takes the same presets, hidden list and custom layouts as layoutMenuRows(), so the key and
    // the rows are worked out from the same data.
    return layoutSelectionKey(layoutID, customLayoutID, gridPresets(kind), kind,
                              state.catalogue().settings().hiddenDefaultLayouts, state.catalogue().customLayouts(kind),
                              fallbackPresetID(kind));
}

void chooseLayout(BuyState& state, ProductKind kind, const QString& key) {
    if (const std::optional<QUuid> custom = customLayoutIDFromKey(key)) {
        setLayoutOf(state, kind, std::nullopt, custom);
        // Wall art only names the layout; a collage or cluster takes its frame and mounts too.
        if (kind != ProductKind::artPanel) applyLayout(state, *custom, kind);
    } else {
        // Whatever customLayoutIDFromKey() does not read as a custom layout is stored as a grid id
        // as it stands, so callers must pass a key taken from the menu rows.
        setLayoutOf(state, kind, key, std::nullopt);
    }
    clampSelectedCell(state);
}

std::vector<LayoutMenuRow> singleShapeRows(const BuyState& state) {
    std::vector<LayoutMenuRow> rows;
    for (const char* shape : {"square", "4x5", "2x3"}) {
        const QString key = QString::fromLatin1(shape);
        rows.push_back({shapeTitle(key), shapeKeyPrefix() + key});
    }
    const std::vector<CustomLayout> layouts = state.catalogue().customLayouts(ProductKind::single);
    // An empty row parts the shapes from the studio's layouts; it is added only when a layout
    // follows, so the menu does not end in a blank row.
    if (!layouts.empty()) rows.push_back({});
    for (const CustomLayout& layout : layouts) rows.push_back({layout.name, customLayoutKey(layout.id)});
    return rows;
}

QString singleShapeSelection(const BuyState& state) {
    // The stored identifier counts only while the catalogue still lists that layout. Once the
    // layout is gone, the menu falls back to the plain frame's shape.
    if (const auto& id = state.design().singleCustom.customLayoutID) {
        for (const CustomLayout& layout : state.catalogue().customLayouts(ProductKind::single))
            if (layout.id == *id) return customLayoutKey(*id);
    }
    return shapeKeyPrefix() + shapeKey(state.design().single.aspect);
}

void chooseSingleShape(BuyState& state, const QString& key) {
    if (const std::optional<QUuid> custom = customLayoutIDFromKey(key)) {
        CollageDesign design = state.design().singleCustom;
        design.customLayoutID = custom;
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = design; });
        carrySinglePhoto(state, true);
        applyLayout(state, *custom, ProductKind::single);
    } else if (key.startsWith(shapeKeyPrefix())) {
        // The photo is carried back before the identifier is cleared, the mirror of the branch
        // above, which sets the identifier first; singleCustom therefore names a layout at both
        // carrySinglePhoto() calls.
        carrySinglePhoto(state, false);
        // Copied only after the photo has moved: a copy taken earlier would write the values from
        // before the move back over it.
        CollageDesign design = state.design().singleCustom;
        design.customLayoutID.reset();
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = design; });
        FramedDesign single = state.design().single;
        // Cuts the prefix off, so "shape:4x5" gives "4x5".
        single.aspect = aspectOfShapeKey(key.mid(shapeKeyPrefix().size()));
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    }
    clampSelectedCell(state);
}

void rotateSingleAspect(BuyState& state) {
    FramedDesign single = state.design().single;
    single.aspect = turnedAspect(single.aspect);
    state.editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
}

void rotateLayout(BuyState& state, DesignSlot slot) {
    // A cluster is a ClusterDesign, which collageDesign() and setCollageDesign() do not handle, so
    // its slot is written directly here.
    if (slot == DesignSlot::cluster) {
        ClusterDesign cluster = state.design().cluster;
        cluster.layoutRotation = quarterTurn(cluster.layoutRotation);
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
        return;
    }
    CollageDesign design = collageDesign(state.design(), slot);
    design.layoutRotation = quarterTurn(design.layoutRotation);
    setCollageDesign(state, slot, design);
}

// No chosen key is stored: chooseFlatSize() and turnFlatSize() write only width and height, and
// the menu's key is worked out from those two on each call.
QString flatSizeSelection(const BuyState& state) {
    const FlatDesign& design = currentFlatDesign(state.design());
    return selectedSizeKey(currentSizePresets(state), design.widthInches, design.heightInches);
}

void chooseFlatSize(BuyState& state, const QString& key) {
    const std::optional<QSizeF> size = sizeForKey(key);
    if (!size) return;
    FlatDesign design = currentFlatDesign(state.design());
    design.widthInches = size->width();
    design.heightInches = size->height();
    setCurrentFlatDesign(state, design);
}

// A design 8 wide and 10 high becomes 10 wide and 8 high, and a second turn restores it.
void turnFlatSize(BuyState& state) {
    FlatDesign design = currentFlatDesign(state.design());
    std::swap(design.widthInches, design.heightInches);
    setCurrentFlatDesign(state, design);
}

QString layoutTextValue(const BuyState& state, const QUuid& id) {
    const CollageDesign& design = collageDesign(state.design(), layoutSlot(state.design()));
    return keyedText(design.textValues, id);
}

void setLayoutTextValue(BuyState& state, const QUuid& id, const QString& text) {
    // The slot is looked up once and used for both the read and the write; layoutTextValue() finds
    // it the same way, so reading and writing follow the current kind together.
    const DesignSlot slot = layoutSlot(state.design());
    CollageDesign design = collageDesign(state.design(), slot);
    setKeyedText(design.textValues, id, text);
    setCollageDesign(state, slot, design);
}

QString layoutTextLine(const BuyState& state, const QUuid& id, int line) {
    return wordingLine(layoutTextValue(state, id), line);
}

// A line has no storage of its own: the box's whole wording is read, one line is replaced, and the
// whole is stored again.
void setLayoutTextLine(BuyState& state, const QUuid& id, int line, const QString& text) {
    setLayoutTextValue(state, id, withWordingLine(layoutTextValue(state, id), text, line));
}

}  // namespace corvane::buy
