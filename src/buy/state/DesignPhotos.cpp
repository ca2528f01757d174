#include "buy/state/DesignPhotos.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "ui/section/DesignRequest.h"

#include <algorithm>

namespace corvane::buy {

namespace {

/// Empties the placements that show `imageID`; true when there was one.
bool removeFrom(Placement& placement, const QUuid& imageID) {
    if (placement.imageID != imageID) return false;
    placement.imageID.reset();
    return true;
}

bool removeFrom(std::vector<Placement>& placements, const QUuid& imageID) {
    bool removed = false;
    for (Placement& p : placements) removed = removeFrom(p, imageID) || removed;
    return removed;
}

/// Edits a copy of one slot and stores it only when `edit` changed something.
template <class Design, class Get, class Set, class Edit>
void editSlot(BuyState& state, Get get, Set set, Edit edit) {
    Design design = (state.*get)();
    if (edit(design)) (state.*set)(std::move(design));
}

}  // namespace

std::optional<int> firstEmptyCell(const BuyState& state) {
    const int count = cellCount(state);
    for (int cell = 0; cell < count; ++cell)
        if (!currentPlacement(state, cell).imageID) return cell;
    return std::nullopt;
}

void applyDesignRequest(BuyState& state, ui::DesignRequestInbox& inbox, const SetPhoto& setPhoto) {
    const std::optional<ui::DesignRequest> request = inbox.take();
    if (!request) return;
    state.photoCompare().clear();
    state.setShowCompare(false);
    state.setSelectedRoom(std::nullopt);
    state.setCategory(request->category);
    if (request->framedKind) state.setFramedKind(*request->framedKind);

    int cell = firstEmptyCell(state).value_or(currentKind(state) == ProductKind::single ? 0 : state.selectedCell());
    cell = std::clamp(cell, 0, std::max(cellCount(state) - 1, 0));
    if (setPhoto) setPhoto(request->imageID, cell);
    state.setSelectedCell(cell);
    state.setSelectedPhotoID(request->imageID);
}

void removePhotoFromDesigns(BuyState& state, const QUuid& imageID) {
    auto placement = [&](auto& design) { return removeFrom(design.placement, imageID); };
    auto placements = [&](auto& design) { return removeFrom(design.placements, imageID); };
    editSlot<FramedDesign>(state, &BuyState::single, &BuyState::setSingle, placement);
    editSlot<CollageDesign>(state, &BuyState::singleCustom, &BuyState::setSingleCustom, placements);
    editSlot<CollageDesign>(state, &BuyState::collage, &BuyState::setCollage, placements);
    editSlot<ClusterDesign>(state, &BuyState::cluster, &BuyState::setCluster, placements);
    editSlot<FlatDesign>(state, &BuyState::printDesign, &BuyState::setPrintDesign, placement);
    editSlot<FlatDesign>(state, &BuyState::canvasDesign, &BuyState::setCanvasDesign, placement);
    editSlot<CollageDesign>(state, &BuyState::artPanel, &BuyState::setArtPanel, placements);
    editSlot<AlbumDesign>(state, &BuyState::album, &BuyState::setAlbum, [&](AlbumDesign& album) {
        if (album.coverImageID != imageID) return false;
        album.coverImageID.reset();
        return true;
    });
}

}  // namespace corvane::buy
