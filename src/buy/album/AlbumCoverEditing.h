#pragma once
// How the album designer moves the cover photo and switches its preview: the two cover conditions, the
// re-clamp after every change, panning (over the 3D model by 420 points a cover, over the flat drawing by its
// drawn width), the crop bar's zoom, Reset and Done, the black-and-white and 3D toggles, the cover drop rule
// and the reset when the cover photo changes. Free functions over the Buy screen's state; main thread.

#include <QPointF>
#include <QString>

namespace corvane::buy {

class BuyState;

/// The current album type allows a photo cover and the design uses one.
bool photoCoverInUse(const BuyState& state);
/// The photo cover is in use and a cover photo is chosen.
bool coverPhotoSet(const BuyState& state);

/// Points of drag that move the cover by one cover width over the 3D model.
inline constexpr double kModelPanPoints = 420;

/// The cover placement takes the cover photo's identifier and is clamped to the album's aspect.
void reclampAlbumCover(BuyState& state);
/// A new cover photo starts centred at zoom 1 (black and white kept); the pan base goes back to (0, 0).
void resetAlbumCoverPlacement(BuyState& state);

/// One step of a cover drag: the offsets become the pan base plus `translation` ÷ `pointsPerCover` on both
/// axes, then re-clamped. Nothing changes while no cover photo is set.
void panAlbumCover(BuyState& state, QPointF translation, double pointsPerCover);
/// The drag ended: the pan base takes the cover's offsets.
void endAlbumCoverPan(BuyState& state);

/// The crop bar's zoom slider: reads the cover's zoom; a write sets it and re-clamps (pan base untouched).
double albumCoverZoom(const BuyState& state);
void setAlbumCoverZoom(BuyState& state, double zoom);
/// Reset: zoom 1, offsets 0 in one write (not re-clamped), pan base (0, 0). Done: crop mode ends.
void resetAlbumCrop(BuyState& state);
void endAlbumCrop(BuyState& state);

/// Flips the cover photo between colour and black and white.
void toggleAlbumCoverBlackAndWhite(BuyState& state);

/// The cover drop rule: a UUID text becomes the cover photo and turns the photo cover on (the type is not
/// consulted, nor the photo looked up); any other text changes nothing. Returns whether it was taken.
bool setAlbumCover(BuyState& state, const QString& photoID);

}  // namespace corvane::buy
