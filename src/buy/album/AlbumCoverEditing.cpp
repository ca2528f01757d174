/*
 * Edits the cover photo's placement by copying the album out of the state, changing the copy and
 * writing it back whole. Panning and zooming finish with reclampAlbumCover, so an excessive value
 * is corrected by a second write. A pan works from a base offset kept in the state: panAlbumCover
 * adds the drag to it, endAlbumCoverPan moves it to where the cover came to rest, and
 * resetAlbumCrop clears it.
 */
#include "buy/album/AlbumCoverEditing.h"

#include "buy/controls/DesignerRows.h"
#include "buy/core/AlbumChoices.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/state/BuyState.h"
#include "model/JsonFwd.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QUuid>

namespace corvane::buy {

bool photoCoverInUse(const BuyState& state) { return usesPhotoCover(currentAlbumType(state), state.album()); }

bool coverPhotoSet(const BuyState& state) { return photoCoverInUse(state) && state.album().coverImageID.has_value(); }

void reclampAlbumCover(BuyState& state) {
    AlbumDesign album = state.album();
    // The placement must name the current photo before the clamp, which is given the placement and
    // the photo list but not coverImageID.
    album.coverPlacement.imageID = album.coverImageID;
    clampPlacement(album.coverPlacement, albumAspect(state.catalogue().settings(), album), state.photos().items());
    state.setAlbum(std::move(album));
}

void resetAlbumCoverPlacement(BuyState& state) {
    resetAlbumCrop(state);
    reclampAlbumCover(state);
}

void panAlbumCover(BuyState& state, QPointF translation, double pointsPerCover) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values,
    // before it becomes a divisor.
    if (!coverPhotoSet(state) || !(pointsPerCover > 0)) return;
    AlbumDesign album = state.album();
    // `translation` is the whole distance since the press, so it is added to the base and not to
    // the current offset, which already holds earlier steps. With base 0.1, a drag of 42 points at
    // 420 per cover gives 0.2.
    album.coverPlacement.offsetX = state.albumPanBase().x() + translation.x() / pointsPerCover;
    album.coverPlacement.offsetY = state.albumPanBase().y() + translation.y() / pointsPerCover;
    state.setAlbum(std::move(album));
    reclampAlbumCover(state);
}

void endAlbumCoverPan(BuyState& state) {
    const Placement& placement = state.album().coverPlacement;
    // Takes the offsets after clamping, so the next drag starts from where the cover is seen and
    // not from where the pointer overshot.
    state.setAlbumPanBase(QPointF(placement.offsetX, placement.offsetY));
}

double albumCoverZoom(const BuyState& state) { return state.album().coverPlacement.zoom; }

void setAlbumCoverZoom(BuyState& state, double zoom) {
    AlbumDesign album = state.album();
    album.coverPlacement.zoom = zoom;
    state.setAlbum(std::move(album));
    // A smaller zoom may leave the old offsets out of range, so they are clamped again.
    reclampAlbumCover(state);
}

void resetAlbumCrop(BuyState& state) {
    AlbumDesign album = state.album();
    album.coverPlacement.zoom = 1;
    album.coverPlacement.offsetX = 0;
    album.coverPlacement.offsetY = 0;
    state.setAlbum(std::move(album));
    state.setAlbumPanBase(QPointF(0, 0));
}

void endAlbumCrop(BuyState& state) { state.setShowAlbumCrop(false); }

void toggleAlbumCoverBlackAndWhite(BuyState& state) {
    AlbumDesign album = state.album();
    album.coverPlacement.blackAndWhite = !album.coverPlacement.blackAndWhite;
    state.setAlbum(std::move(album));
}

bool setAlbumCover(BuyState& state, const QString& photoID) {
    const std::optional<QUuid> id = json::parseUuid(photoID.toStdString());
    // Refused before any write, so text that is not a UUID leaves the album untouched.
    if (!id) return false;
    // Two writes, each of the state as it is then: the first one's handlers (a fresh cover placement) stay.
    AlbumDesign album = state.album();
    album.coverImageID = *id;
    state.setAlbum(std::move(album));
    album = state.album();
    album.usePhotoCover = true;
    state.setAlbum(std::move(album));
    return true;
}

}  // namespace corvane::buy
