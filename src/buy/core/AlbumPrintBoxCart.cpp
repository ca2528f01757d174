/*
 * Turns an album or print box design into a price, a button label and a cart line, all from the
 * studio's settings as they stand at the call. Each function resolves the current type and size
 * again from settings and design, so none depends on another having run first. The labels and cart
 * lines take their amounts from the same price functions, which keeps the button and the cart in
 * step. Both cart lines gather an ordered list of text parts and pass it to one builder, so the
 * order of appending decides what a customer reads first.
 */
#include "buy/core/AlbumPrintBoxCart.h"

#include "buy/core/ProductChoices.h"
#include "buy/core/ProductTexts.h"
#include "model/AppSettings.h"
#include "model/RateCard.h"
#include "platform/Text.h"

#include <QStringList>

#include <algorithm>

namespace corvane::buy::products {
namespace {

const QString kPartSeparator = QStringLiteral(" · ");

/// " · 8 × 10 in" for a size, empty without one.
QString titleSizeText(const std::optional<AlbumSize>& size) {
    return size ? kPartSeparator + sizeText(*size) : QString();
}

/// "Title: entry" for each option group whose chosen entry is not empty, in the groups' order.
void appendOptionParts(QStringList& parts, std::span<const AlbumOptionGroup> groups,
                       const std::map<QString, QString>& choices) {
    for (const AlbumOptionGroup& group : groups) {
        // A stored empty choice wins over the group's default, so such a group is left out here
        // instead of showing its default entry.
        const QString entry = optionChoice(groups, choices, group.id);
        if (!entry.isEmpty()) parts.append(group.title + QStringLiteral(": ") + entry);
    }
}

/// "Title: wording" for each filled wording (spaces and tabs trimmed), required or not, in the fields' order.
void appendWordingParts(QStringList& parts, std::span<const AlbumTextField> fields,
                        const std::map<QString, QString>& values) {
    for (const AlbumTextField& field : fields) {
        const QString wording = platform::trimSpacesAndTabs(keyedText(values, field.id));
        if (!wording.isEmpty()) parts.append(field.title + QStringLiteral(": ") + wording);
    }
}

/// A product line: the first `inSubtitle` parts in the subtitle, the rest in the detail.
CartItem productLine(const QString& title, const QStringList& parts, qsizetype inSubtitle, double price,
                     const QString& thumbnailPath) {
    // Capping the split keeps both halves in range for short lists. Five parts with a limit of 3
    // give three in the subtitle and two in the detail; two parts all go to the subtitle and leave
    // the detail empty.
    const qsizetype k = std::min(parts.size(), inSubtitle);
    CartItem line;
    line.title = title;
    line.subtitle = parts.mid(0, k).join(kPartSeparator);
    line.detail = parts.mid(k).join(kPartSeparator);
    line.thumbnailPath = thumbnailPath;
    line.price = price;
    line.quantity = 1;
    line.kind = CartLineKind::product;
    return line;
}

}  // namespace

// Only the orientation comes from the photo; its pixel count has no effect on the size. With an 8
// × 10 design, a photo of 4000 × 3000 pixels gives 10 × 8 and one of 3000 × 4000 gives 8 × 10,
// whichever way round the design stores its sides.
QSizeF printSizeFor(const ImageItem& photo, const FlatDesign& printDesign) {
    const double longer = std::max(printDesign.widthInches, printDesign.heightInches);
    const double shorter = std::min(printDesign.widthInches, printDesign.heightInches);
    return photo.pixelHeight <= photo.pixelWidth ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

// ---- album ---------------------------------------------------------------------------------------------

double albumPrice(const AppSettings& settings, const AlbumDesign& design) {
    const AlbumType type = currentAlbumType(settings, design);
    const auto size = currentAlbumSize(type, design);
    // A size price of 0 or less means "not priced" and falls back to the settings' price. With a
    // settings price of 120 and options of 15, a size at 0 gives 135, while a size at 90 gives
    // 105.
    const double base = size && size->price > 0 ? size->price : settings.albumPrice;
    return base + optionsPrice(type.options, design.optionChoices);
}

QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design) {
    return QStringLiteral("Add to Cart") + priceSuffix(settings, albumPrice(settings, design));
}

CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath) {
    const AlbumType type = currentAlbumType(settings, design);
    // Both the type and the design must agree: a design that still asks for a photo cover under a
    // type that does not allow one is described by its cover colour.
    const bool photoCover = type.allowPhotoCover && design.usePhotoCover;
    const auto colourName = [](std::span<const AlbumColour> colours, const std::optional<QUuid>& id) {
        return albumColour(colours, id).displayName();
    };

    // The order matters, because the first three parts form the subtitle. A type with a box, a
    // spine and a ribbon shows cover, box and spine there, and the ribbon opens the detail.
    QStringList parts;
    // A photo cover whose file name cannot be found is still listed, as "Cover: photo".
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
    // The missing box is named after spine and ribbon, so on a type with both of them the subtitle
    // reads cover, spine, ribbon and "no box" starts the detail.
    if (type.boxMode == AlbumBoxMode::none) parts.append(QStringLiteral("no box"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);

    // The suffix needs a chosen photo and a cover that shows it. A black and white setting left on
    // the placement does not mark an album that has a colour cover.
    const bool blackAndWhite = design.coverImageID && photoCover && design.coverPlacement.blackAndWhite;
    const QString title = type.name + titleSizeText(currentAlbumSize(type, design)) +
                          (blackAndWhite ? QStringLiteral(" (B&W)") : QString());
    CartItem line = productLine(title, parts, 3, albumPrice(settings, design), thumbnailPath);
    // The cover photo stays on the line even when the album ended with a colour cover.
    if (design.coverImageID) line.imageIDs = {*design.coverImageID};
    return line;
}

// ---- print box -----------------------------------------------------------------------------------------

double printBoxPrice(const AppSettings& settings, const PrintBoxDesign& design) {
    // Unlike the album, the box has no fallback price in the settings: a size priced 0 counts as
    // 0, and the options are added either way.
    const PrintBoxType type = currentPrintBoxType(settings, design);
    const auto size = currentPrintBoxSize(type, design);
    return (size ? size->price : 0.0) + optionsPrice(type.options, design.optionChoices);
}

double taggedPrintsPrice(const AppSettings& settings, std::span<const ImageItem> photos,
                         const FlatDesign& printDesign) {
    double sum = 0;
    // Each photo is turned on its own, so landscape and portrait photos may look up the preset
    // with swapped sides. Three photos whose size costs 5 add up to 15, and an empty span gives 0.
    for (const ImageItem& photo : photos) {
        const QSizeF size = printSizeFor(photo, printDesign);
        sum += presetPrice(settings.printSizes, size.width(), size.height());
    }
    return sum;
}

QString printBoxOnlyAddToCartText(const AppSettings& settings, const PrintBoxDesign& design) {
    return QStringLiteral("Add to Cart (Print Box only)") + priceSuffix(settings, printBoxPrice(settings, design));
}

QString printBoxWithPrintsAddToCartText(const AppSettings& settings, const PrintBoxDesign& design,
                                        std::span<const ImageItem> taggedPrints, const FlatDesign& printDesign) {
    // The count and the price come from the same span, so the label cannot name a different number
    // of prints than it charges for. A box at 60 with three prints at 5 each reads "3 prints" with
    // a price of 75; no photos reads "0 prints" with the box price alone.
    const auto count = taggedPrints.size();
    const double price = printBoxPrice(settings, design) + taggedPrintsPrice(settings, taggedPrints, printDesign);
    return QStringLiteral("Add to Cart (Print Box + ") + QString::number(count) + QStringLiteral(" print") +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(")") + priceSuffix(settings, price);
}

CartItem printBoxCartLine(const AppSettings& settings, const PrintBoxDesign& design, const QString& thumbnailPath) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    // Two parts fit the subtitle: the colour and, for a type with a logo, the logo note. Without a
    // logo the first option or wording moves up into the second place.
    QStringList parts;
    parts.append(QStringLiteral("Colour: ") + printBoxColour(type, design).displayName());
    // A type without a logo file says nothing about logos. Where the type always carries its logo,
    // the design's own switch is overruled and the line reads "With logo".
    if (type.logoPath)
        parts.append(design.showLogo || type.logoAlways ? QStringLiteral("With logo") : QStringLiteral("No logo"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);
    const QString title = type.name + titleSizeText(currentPrintBoxSize(type, design));
    return productLine(title, parts, 2, printBoxPrice(settings, design), thumbnailPath);
}

}  // namespace corvane::buy::products
