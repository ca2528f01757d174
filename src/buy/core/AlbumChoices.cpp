/*
 * Turns the identifiers stored in an album design into the records they stand for, and answers
 * questions about the result. The type is resolved first, because sizes, colours, wording and the
 * permission for a photo cover all belong to it. The functions that take the settings do this
 * themselves; those that take a type expect the one currentAlbumType gave for the same design.
 */
#include "buy/core/AlbumChoices.h"

#include "model/AppSettings.h"

namespace corvane::buy {

AlbumType currentAlbumType(const AppSettings& settings, const AlbumDesign& design) {
    if (const AlbumType* type = resolvedType(settings.albumTypes, design.typeID)) return *type;
    return AlbumType{};  // "Album": photo cover, spine, ribbon and a clear box, nothing to choose
}

std::optional<AlbumSize> currentAlbumSize(const AlbumType& type, const AlbumDesign& design) {
    return resolvedSize(type.sizes, design.sizeID);
}

double albumAspect(const AppSettings& settings, const AlbumDesign& design) {
    return sizeAspect(currentAlbumSize(currentAlbumType(settings, design), design));
}

std::optional<QString> albumCoverFilename(const AlbumDesign& design, std::span<const ImageItem> photos) {
    const ImageItem* photo = imageItem(photos, design.coverImageID);
    if (!photo) return std::nullopt;
    return photo->filename;
}

// Both flags are needed: a design may still hold a photo choice that its resolved type does not
// allow.
bool usesPhotoCover(const AlbumType& type, const AlbumDesign& design) {
    return type.allowPhotoCover && design.usePhotoCover;
}

std::optional<QUuid> shownCoverPhoto(const AlbumType& type, const AlbumDesign& design) {
    return usesPhotoCover(type, design) ? design.coverImageID : std::nullopt;
}

// A missing cover photo matters only while the cover shows one, so a colour cover passes without
// it. Only the presence of the identifier is tested here, not whether the photo is still among the
// images.
bool canAddAlbum(const AppSettings& settings, const AlbumDesign& design) {
    const AlbumType type = currentAlbumType(settings, design);
    if (usesPhotoCover(type, design) && !design.coverImageID) return false;
    return !lacksRequiredWording(type.textFields, design.textValues);
}

// The new typeID must be in the design before the call, since the defaults come from the type it
// resolves to. A type without sizes clears the size. The photo cover is only ever switched off
// here, never on.
AlbumDesign withAlbumTypeDefaults(const AppSettings& settings, AlbumDesign design) {
    const AlbumType type = currentAlbumType(settings, design);
    design.sizeID = type.sizes.empty() ? std::nullopt : std::optional<QUuid>(type.sizes.front().id);
    design.coverColourID = AlbumType::resolveColourID(type.defaultCoverColourID, type.coverColours);
    design.spineColourID = AlbumType::resolveColourID(type.defaultSpineColourID, type.spineColours);
    design.ribbonColourID = AlbumType::resolveColourID(type.defaultRibbonColourID, type.ribbonColours);
    design.boxColourID = AlbumType::resolveColourID(type.defaultBoxColourID, type.boxColours);
    if (!type.allowPhotoCover) design.usePhotoCover = false;
    return design;
}

}  // namespace corvane::buy
