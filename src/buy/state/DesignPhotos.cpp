/*
 * Finds openings for incoming photos and clears outgoing ones, writing design changes through
 * editDesign. A request first switches the category and kind, and only then is an opening sought,
 * because cellCount and currentPlacement answer for the design now current. Removal goes through
 * all design slots, shown or not, and then the album cover.
 */
#include "buy/state/DesignPhotos.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "ui/section/DesignRequest.h"

#include <algorithm>

namespace corvane::buy {

namespace {

/// Empties the placements that show `imageID`.
void removeFrom(Placement& placement, const QUuid& imageID) {
    if (placement.imageID == imageID) placement.imageID.reset();
}

void removeFrom(std::vector<Placement>& placements, const QUuid& imageID) {
    // Entries are emptied but not erased, so the other photos keep their cell numbers.
    for (Placement& p : placements) removeFrom(p, imageID);
}

}  // namespace

std::optional<int> firstEmptyCell(const BuyState& state) {
    const int count = cellCount(state);
    for (int cell = 0; cell < count; ++cell)
        if (!currentPlacement(state.design(), cell).imageID) return cell;
    return std::nullopt;
}

void applyDesignRequest(BuyState& state, ui::DesignRequestInbox& inbox, const SetPhoto& setPhoto) {
    // Taking the request empties the inbox, so it is carried out once.
    const std::optional<ui::DesignRequest> request = inbox.take();
    if (!request) return;
    state.photoCompare().clear();
    state.session().setShowCompare(false);
    state.session().setSelectedRoom(std::nullopt);
    state.editDesign([&](BuyDesignSnapshot& design) {
        design.category = request->category;
        if (request->framedKind) design.framedKind = *request->framedKind;
    });

    int cell =
        firstEmptyCell(state).value_or(currentKind(state.design()) == ProductKind::single ? 0 : state.selectedCell());
    // The inner max keeps the upper bound from falling to -1 when there are no openings, as
    // std::clamp needs bounds in order. With 3 openings, a selected cell 5 becomes 2.
    cell = std::clamp(cell, 0, std::max(cellCount(state) - 1, 0));
    // Without a callback no photo is placed, yet the selection below still moves.
    if (setPhoto) setPhoto(request->imageID, cell);
    state.setSelectedCell(cell);
    state.session().setSelectedPhotoID(request->imageID);
}

void removePhotoFromDesigns(BuyState& state, const QUuid& imageID) {
    state.editDesign([&](BuyDesignSnapshot& design) {
        for (Placement* placement :
             {&design.single.placement, &design.printDesign.placement, &design.canvasDesign.placement})
            removeFrom(*placement, imageID);
        for (CollageDesign* collage : {&design.singleCustom, &design.collage, &design.artPanel})
            removeFrom(collage->placements, imageID);
        removeFrom(design.cluster.placements, imageID);
    });
    if (state.album().coverImageID == imageID) {
        AlbumDesign album = state.album();
        album.coverImageID.reset();
        state.setAlbum(std::move(album));
    }
}

}  // namespace corvane::buy
