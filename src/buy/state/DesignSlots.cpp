/*
 * Joins the state to the design functions that work on plain values. Readers pass the state's
 * design with catalogue and photo data to the overload of the same name, or take a field of the
 * already resolved product. Writers wrap the value overload in one editDesign call, so a change
 * goes through the state and not around it. The photo queries at the end choose their source by
 * category, since an album, a print box and digital files do not keep their photos in design
 * placements.
 */
#include "buy/state/DesignSlots.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/state/BuyState.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {
namespace {

/// The catalogue's mouldings and custom layouts and the open Folio's photos, as the state's store holds them.
DesignSources designSources(const BuyState& state) {
    return {state.catalogue().frames(), state.catalogue().customLayouts(), state.photos().items()};
}

// The result is filled by position, so this list must follow the field order of
// DesignPictureSource. The image cache is passed as a plain pointer and stays owned elsewhere; it
// must outlive the drawing.
DesignPictureSource pictureSource(const BuyState& state, const BuyDesignSnapshot& design, ProductDesign product) {
    const store::StudioCatalogue& catalogue = state.catalogue();
    return {design,
            std::move(product),
            catalogue.settings().bwContrast,
            catalogue.settings().mountColours,
            catalogue.customLayouts(),
            &state.images()};
}

}  // namespace

DesignPictureSource designPictureSource(const BuyState& state) {
    return pictureSource(state, state.design(), state.product());
}

DesignPictureSource designPictureSource(const BuyState& state, const BuyDesignSnapshot& design) {
    // state.product() belongs to the current design, so another design has to be resolved afresh
    // against the same sources.
    return pictureSource(state, design, resolveDesign(design, designSources(state)));
}

// ---- writers of the current design ----------------------------------------------------------------

void setCurrentFlatDesign(BuyState& state, FlatDesign design) {
    // The argument is moved from inside the edit, so the edit function is good for one run.
    state.editDesign([&](BuyDesignSnapshot& d) { setCurrentFlatDesign(d, std::move(design)); });
}

void setCollageDesign(BuyState& state, DesignSlot slot, CollageDesign design) {
    // The slot must be one that holds a CollageDesign: singleCustom, collage or artPanel.
    state.editDesign([&](BuyDesignSnapshot& d) { collageDesign(d, slot) = std::move(design); });
}

void setCurrentPlacement(BuyState& state, int cell, const Placement& placement) {
    state.editDesign([&](BuyDesignSnapshot& d) { setCurrentPlacement(d, cell, placement); });
}

void setCurrentFrameID(BuyState& state, std::optional<QUuid> id) {
    state.editDesign([&](BuyDesignSnapshot& d) { setCurrentFrameID(d, id); });
}

void setCurrentMountColourID(BuyState& state, std::optional<QUuid> id) {
    state.editDesign([&](BuyDesignSnapshot& d) { setCurrentMountColourID(d, id); });
}

void setCurrentMountInches(BuyState& state, double inches) {
    state.editDesign([&](BuyDesignSnapshot& d) { setCurrentMountInches(d, inches); });
}

void setMountMode(BuyState& state, MountMode mode) {
    state.editDesign([&](BuyDesignSnapshot& d) { setMountMode(d, mode); });
}

void setClusterLargestPhoto(BuyState& state, double inches) {
    // Gathered before the edit begins, from the catalogue and photos and not from the design being
    // changed.
    const DesignSources sources = designSources(state);
    state.editDesign([&](BuyDesignSnapshot& d) { setClusterLargestPhoto(d, inches, sources); });
}

void clampSelectedCell(BuyState& state) {
    // Call this after a change that can reduce the openings: with 3 left, a selected cell 5
    // becomes 2.
    state.setSelectedCell(std::min(state.selectedCell(), std::max(cellCount(state) - 1, 0)));
}

// ---- the current design against the state's catalogue and photos ----------------------------------

int cellCount(const BuyState& state) { return int(state.product().openings); }

std::optional<FrameStyle> currentFrameStyle(const BuyState& state) { return state.product().frame; }

double currentFrameWidth(const BuyState& state) { return frameWidthOf(state.product().frame); }

// Returned by value, so the caller's layout stays usable after the catalogue's own entry is
// deleted or replaced.
std::optional<CustomLayout> activeCustomLayout(const BuyState& state, ProductKind kind) {
    return activeCustomLayout(state.design(), state.catalogue().customLayouts(), kind);
}

std::vector<LayoutText> layoutTextBoxes(const BuyState& state) {
    return layoutTextBoxes(state.design(), state.catalogue().customLayouts());
}

DesignGeometry clusterOuterSize(const BuyState& state) {
    return clusterOuterSize(state.design(), designSources(state));
}

QSizeF outerSize(const BuyState& state) { return state.product().outer; }

bool isDesignFilled(const BuyState& state) { return isFilled(state.product()); }

double clusterLargestPhoto(const BuyState& state) { return clusterLargestPhoto(state.design(), designSources(state)); }

std::optional<FrameStyle> defaultFrameStyle(const BuyState& state) {
    return defaultFrameStyle(state.catalogue().settings(), state.catalogue().frames());
}

std::optional<MountColour> defaultMountColour(const BuyState& state) {
    return defaultMountColour(state.catalogue().settings());
}

// ---- photos ---------------------------------------------------------------------------------------

std::optional<ImageItem> imageItem(const BuyState& state, const std::optional<QUuid>& id) {
    return entryWithID(state.photos().items(), id);
}

std::vector<QUuid> designImageIDs(const BuyState& state) {
    const ProductCategory category = state.design().category;
    if (category == ProductCategory::album)
        return state.album().coverImageID ? std::vector{*state.album().coverImageID} : std::vector<QUuid>{};
    // These two list the compared photos, in place of any placements the design may hold.
    if (category == ProductCategory::digital || category == ProductCategory::printBox)
        return state.photoCompare().ids();
    return placedImageIDs(state.design());
}

// Keyed by photo, so one placed twice gives a single entry. An id the photo store does not hold is
// left out and gets no default decision, so callers must expect fewer entries than ids.
std::map<QUuid, Decision> designPhotoDecisions(const BuyState& state) {
    std::map<QUuid, Decision> out;
    for (const QUuid& id : designImageIDs(state))
        if (auto item = imageItem(state, id)) out[id] = item->decision;
    return out;
}

bool isImageInCurrentDesign(const BuyState& state, const QUuid& id) {
    const ProductCategory category = state.design().category;
    // Digital asks for the chosen files here, while designImageIDs lists the compared ones, so the
    // two answers can differ.
    if (category == ProductCategory::digital) return state.digitalSelection().contains(id);
    // An album without a cover matches no photo, as an empty optional never equals an id.
    if (category == ProductCategory::album) return state.album().coverImageID == id;
    return placesImage(state.design(), id);
}

}  // namespace corvane::buy
