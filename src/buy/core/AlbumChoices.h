#pragma once
// How an album design resolves against the studio's catalogue: its type, size and aspect with fixed fallbacks
// (so the designer always has something to draw), its cover photo's name, whether it is complete enough for
// the cart, and the reset to a type's defaults when another type is picked. Pure functions of the settings
// and the design, read afresh on every call; nothing is cached. Any thread.

#include "buy/core/CatalogueChoices.h"
#include "model/AlbumDesign.h"
#include "model/AlbumType.h"
#include "model/ImageItem.h"

#include <QString>

#include <optional>
#include <span>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// The type of the design's `typeID`; else the first type marked default; else the first type; else a
/// fallback "Album" type (new identifier, nothing to choose, photo cover, spine, ribbon and clear box).
AlbumType currentAlbumType(const AppSettings& settings, const AlbumDesign& design);
std::optional<AlbumSize> currentAlbumSize(const AlbumType& type, const AlbumDesign& design);
double albumAspect(const AppSettings& settings, const AlbumDesign& design);

/// The cover photo's file name; none when no cover photo is set or it left the Folio.
std::optional<QString> albumCoverFilename(const AlbumDesign& design, std::span<const ImageItem> photos);

/// The cover shows a photo: the type allows a photo cover and the design chose one.
bool usesPhotoCover(const AlbumType& type, const AlbumDesign& design);
/// The photo on the album's cover as drawn: the cover photo while the cover shows one; none behind a colour
/// cover (a photo chosen and then given up for a colour is kept in the design, but not shown).
std::optional<QUuid> shownCoverPhoto(const AlbumType& type, const AlbumDesign& design);

/// Complete for the cart: a chosen photo cover has its photo, and every required wording is filled. A type
/// without sizes does not make an album incomplete.
bool canAddAlbum(const AppSettings& settings, const AlbumDesign& design);

/// The design after the customer picked its current type: first size, the type's default colours, and the
/// photo cover off when the type allows none. Options, wording, ribbon and cover photo stay.
AlbumDesign withAlbumTypeDefaults(const AppSettings& settings, AlbumDesign design);

}  // namespace corvane::buy
