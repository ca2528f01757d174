/*
 * Turns dropped text into a change of the current design. The flat preview and the 3D model each
 * parse the text and settle on one cell index, from the opening that was hit or from a fallback,
 * and then both hand it to setPhoto and select that cell. A saved design changes nothing here: it
 * is passed on to the caller's pin function.
 */
#include "buy/preview/PreviewDrops.h"

#include "buy/drawing/CellPlacement.h"
#include "buy/drawing/PreviewGeometry.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::buy {

namespace {

/// Where a photo goes when nothing under the pointer names an opening.
int fallbackCell(const BuyState& state) {
    return currentKind(state.design()) == ProductKind::single ? 0 : state.selectedCell();
}

}  // namespace

void setPhoto(BuyState& state, const QUuid& photo, int cell) {
    const DesignSlot slot = currentSlot(state.design());
    // A negative cell is raised to 0 before the cast, since -1 as std::size_t would become the
    // largest index there is.
    const auto index = std::size_t(std::max(cell, 0));
    switch (slot) {
        case DesignSlot::single:
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign: {
            // The placement is copied, changed and written back whole, so fields not named here
            // keep their values. Zoom and offsets are reset because they framed the photo that was
            // there before.
            Placement placement = currentPlacement(state.design(), 0);
            placement.imageID = photo;
            placement.zoom = 1;
            placement.offsetX = 0;
            placement.offsetY = 0;
            setCurrentPlacement(state, 0, placement);
            break;
        }
        case DesignSlot::cluster: {
            ClusterDesign design = state.design().cluster;
            design.setImage(photo, index);
            state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = std::move(design); });
            break;
        }
        default: {
            CollageDesign design = collageDesign(state.design(), slot);
            design.setImage(photo, index);
            setCollageDesign(state, slot, std::move(design));
            break;
        }
    }
    const auto item = imageItem(state, photo);
    // Set outright for every slot, so the previous photo's flag does not carry over; a photo that
    // imageItem does not find counts as colour.
    setCellBlackAndWhite(state, item && item->blackAndWhite, cell);
}

bool handlePreviewDrop(BuyState& state, const QStringList& texts, QPointF point, QSizeF area, const PinDesign& pin) {
    if (texts.isEmpty()) return false;
    const PreviewDrop drop = parsePreviewDrop(texts.first());
    switch (drop.kind) {
        case PreviewDrop::Kind::invalid:
            return false;
        case PreviewDrop::Kind::design:
            // The order matters: without a room pin is not called, and an empty pin is tested
            // first because calling an empty std::function throws.
            return state.session().selectedRoom() && pin && pin(state, drop.id, point, area);
        case PreviewDrop::Kind::photo:
            break;
    }
    const int cell = cellAt(cellRects(state, area), point).value_or(fallbackCell(state));
    setPhoto(state, drop.id, cell);
    state.setSelectedCell(cell);
    return true;
}

std::optional<int> cellAtModelFacePoint(const BuyState& state, QPointF facePoint) {
    const DesignSlot slot = currentSlot(state.design());
    // A single frame answers 0 wherever the face was hit, while a slot without a layout answers
    // nothing, which sends the caller to its fallback.
    if (slot == DesignSlot::single) return 0;
    if (!traitsOf(slot).layout) {
        return std::nullopt;
    }
    const CollageDesign& design = collageDesign(state.design(), slot);
    const DesignGeometry g = design.outerSize(state.catalogue().customLayouts());
    return cellAtFacePoint(facePoint, {g.width, g.height}, design.mountInches, g.openings);
}

bool dropPhotoOnModel(BuyState& state, const QString& text, const Frame3DDropTarget& target) {
    const PreviewDrop drop = parsePreviewDrop(text);
    if (drop.kind != PreviewDrop::Kind::photo) return false;
    std::optional<int> candidate;
    switch (target.kind) {
        case Frame3DDropTarget::Kind::sheetPoint:
            candidate = cellAtModelFacePoint(state, target.point);
            break;
        case Frame3DDropTarget::Kind::unit: {
            const std::size_t units =
                currentKind(state.design()) == ProductKind::cluster
                    ? clusterOuterSize(state).openings.size()
                    : state.design().artPanel.outerSize(state.catalogue().customLayouts()).openings.size();
            // A unit outside the design is ignored rather than limited: with 4 units, unit 4
            // leaves the candidate empty and the fallback decides.
            if (target.unit >= 0 && std::size_t(target.unit) < units) candidate = int(target.unit);
            break;
        }
        case Frame3DDropTarget::Kind::none:
            break;
    }
    // A selected cell 5 in a design of 3 cells becomes 2. The inner max keeps the upper bound at 0
    // when there are no cells, as std::clamp needs a low bound not above the high one.
    const int cell = std::clamp(candidate.value_or(fallbackCell(state)), 0, std::max(cellCount(state) - 1, 0));
    setPhoto(state, drop.id, cell);
    state.setSelectedCell(cell);
    return true;
}

}  // namespace corvane::buy
