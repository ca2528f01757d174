#pragma once
// How an album or print-box design resolves against the studio's catalogue: its type, size and colours with
// fixed fallbacks (so a designer always has something to draw), the images that belong to it, the option and
// wording values its controls read and write, whether it is complete enough for the cart, and the reset to a
// type's defaults when another type is picked. Free functions over the settings and the design, read afresh
// on every call; nothing is cached. Main thread (images come through the image cache's synchronous lookup).

#include "model/AlbumDesign.h"
#include "model/AlbumType.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"
#include "model/PrintBoxType.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <span>

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane

namespace corvane::buy::products {

// ---- shared by both products ---------------------------------------------------------------------------

/// The colour of `colours` with identifier `id`; else the first colour; else the grey fallback named "—"
/// (material "Cloud Leatherette"), made new on each call and never stored.
AlbumColour albumColour(std::span<const AlbumColour> colours, const std::optional<QUuid>& id);

/// The first size of `sizes` with identifier `id`, else the first size; none for a type without sizes.
std::optional<AlbumSize> resolvedSize(std::span<const AlbumSize> sizes, const std::optional<QUuid>& id);

/// Width ÷ height of a size: 1 without a size or with a height of 0 or less (a width of 0 gives 0).
double sizeAspect(const std::optional<AlbumSize>& size);

/// The colour's texture image from the album-swatches folder; null without a texture or an unreadable file.
QImage albumColourTexture(const AlbumColour& colour, ImageCache& images);

/// The choice of option group `groupID` among `choices`: the stored text (an empty one included); else the
/// group's `defaultEntry` when `groups` holds the group; else the empty text.
QString optionChoice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices,
                     const QUuid& groupID);
/// The text kept under `id`'s key in `values` (option choices or wording), else the empty text.
QString keyedText(const std::map<QString, QString>& values, const QUuid& id);
/// Stores `text` under `id`'s key (upper-case UUID text).
void setKeyedText(std::map<QString, QString>& values, const QUuid& id, const QString& text);

/// The sum of the option groups' prices for the chosen entries (optionChoice); 0 for an unpriced entry.
double optionsPrice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices);

/// True when a required field's wording is empty after trimming spaces and tabs (line breaks count as text).
bool lacksRequiredWording(std::span<const AlbumTextField> fields, const std::map<QString, QString>& values);

// ---- album ---------------------------------------------------------------------------------------------

/// The type of the design's `typeID`; else the first type marked default; else the first type; else a
/// fallback "Album" type (new identifier, nothing to choose, photo cover, spine, ribbon and clear box).
AlbumType currentAlbumType(const AppSettings& settings, const AlbumDesign& design);
std::optional<AlbumSize> currentAlbumSize(const AlbumType& type, const AlbumDesign& design);
double albumAspect(const AppSettings& settings, const AlbumDesign& design);

/// The display copy of the cover photo when it is set and still in the Folio; else null.
QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images);
/// The cover photo's file name; none when no cover photo is set or it left the Folio.
std::optional<QString> albumCoverFilename(const AlbumDesign& design, std::span<const ImageItem> photos);

/// Complete for the cart: a chosen photo cover has its photo, and every required wording is filled. A type
/// without sizes does not make an album incomplete.
bool canAddAlbum(const AppSettings& settings, const AlbumDesign& design);

/// The design after the customer picked its current type: first size, the type's default colours, and the
/// photo cover off when the type allows none. Options, wording, ribbon and cover photo stay.
AlbumDesign withAlbumTypeDefaults(const AppSettings& settings, AlbumDesign design);

// ---- print box -----------------------------------------------------------------------------------------

/// As currentAlbumType over the print-box types; the fallback is a "Print box" type without sizes, logo,
/// options or colours (logo at half scale centred 0.42 down, engraving 0.85 down).
PrintBoxType currentPrintBoxType(const AppSettings& settings, const PrintBoxDesign& design);
std::optional<AlbumSize> currentPrintBoxSize(const PrintBoxType& type, const PrintBoxDesign& design);
double printBoxAspect(const AppSettings& settings, const PrintBoxDesign& design);
AlbumColour printBoxColour(const PrintBoxType& type, const PrintBoxDesign& design);

/// The lid logo when the type has one and the design shows it (or the type always does): the bare file name
/// of `logoPath` in the branding folder. Null otherwise or when the file cannot be read.
QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images);
/// The filled wordings, trimmed of spaces and tabs, one line per field in the type's order.
QString printBoxEngravingText(const PrintBoxType& type, const PrintBoxDesign& design);

/// Complete for the cart: the type has a size and every required wording is filled.
bool canAddPrintBox(const AppSettings& settings, const PrintBoxDesign& design);

/// The design after the customer picked its current type: first size, default colour, no options or wording,
/// and the logo off when the type has none.
PrintBoxDesign withPrintBoxTypeDefaults(const AppSettings& settings, PrintBoxDesign design);

}  // namespace corvane::buy::products
