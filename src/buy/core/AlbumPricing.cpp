/*
 * Prices an album and writes its cart line. The button text and the line both take their amount
 * from albumPrice, so the customer is charged what the button showed. The line resolves the type
 * once and describes the design through it, so choices the type does not offer, such as a spine
 * colour on a type without a spine, stay out of the text.
 */
#include "buy/core/AlbumPricing.h"

#include "buy/core/AlbumChoices.h"
#include "buy/core/ProductTexts.h"
#include "model/AppSettings.h"

#include <QStringList>

namespace corvane::buy {

double albumPrice(const AppSettings& settings, const AlbumDesign& design) {
    const AlbumType type = currentAlbumType(settings, design);
    const auto size = currentAlbumSize(type, design);
    // A size's own price replaces the general album price rather than adding to it; a size priced
    // at 0, or no size, falls back to the general one. With a general price of 100, a size at 120
    // and options worth 15, the album costs 135.
    const double base = size && size->price > 0 ? size->price : settings.albumPrice;
    return base + optionsPrice(type.options, design.optionChoices);
}

QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design) {
    return QStringLiteral("Add to Cart") + priceSuffix(settings, albumPrice(settings, design));
}

CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath) {
    const AlbumType type = currentAlbumType(settings, design);
    const bool photoCover = usesPhotoCover(type, design);
    const std::optional<QUuid> coverPhoto = shownCoverPhoto(type, design);
    const auto colourName = [](std::span<const AlbumColour> colours, const std::optional<QUuid>& id) {
        return albumColour(colours, id).displayName();
    };

    // The parts are appended in the order they are read on the line. A box is named before the
    // spine and ribbon, while "no box" comes after them.
    QStringList parts;
    // The word "photo" stands in when the cover photo's identifier is unset or matches none of the
    // given photos.
    parts.append(QStringLiteral("Cover: ") + (photoCover
                                                  ? albumCoverFilename(design, photos).value_or(QStringLiteral("photo"))
                                                  : colourName(type.coverColours, design.coverColourID)));
    if (type.boxMode == AlbumBoxMode::solid)
        parts.append(QStringLiteral("Box: ") + colourName(type.boxColours, design.boxColourID));
    else if (type.boxMode == AlbumBoxMode::clear)
        parts.append(QStringLiteral("Clear box: ") + colourName(type.boxColours, design.boxColourID));
    if (type.hasSpine) parts.append(QStringLiteral("Spine: ") + colourName(type.spineColours, design.spineColourID));
    if (type.hasRibbon)
        parts.append(design.hideRibbon
                         ? QStringLiteral("no ribbon")
                         : QStringLiteral("Ribbon: ") + colourName(type.ribbonColours, design.ribbonColourID));
    if (type.boxMode == AlbumBoxMode::none) parts.append(QStringLiteral("no box"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);

    // Tested on the photo as shown, so a black-and-white setting kept behind a colour cover does
    // not mark the title.
    const bool blackAndWhite = coverPhoto && design.coverPlacement.blackAndWhite;
    const QString title = type.name + titleSizeText(currentAlbumSize(type, design)) +
                          (blackAndWhite ? QStringLiteral(" (B&W)") : QString());
    CartItem line = productLine(title, parts, 3, albumPrice(settings, design), thumbnailPath);
    // The chosen cover photo stays on the line behind a colour cover too: Make copies it with the order.
    if (design.coverImageID) line.imageIDs = {*design.coverImageID};
    return line;
}

}  // namespace corvane::buy
