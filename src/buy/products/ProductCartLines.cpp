/*
 * Prices albums, print boxes and tagged prints and turns them into cart lines. Each line is built
 * from the type and size that the design resolves to, with its details gathered as a list of parts
 * and split between subtitle and detail. Albums and print boxes are drawn and added at once, while
 * tagged prints are drawn in a job whose result is turned into lines afterwards. The button texts
 * use the same price functions as the lines, so both show one price for the same input.
 */
#include "buy/products/ProductCartLines.h"

#include "buy/products/DesignerRows.h"
#include "buy/products/AlbumPreviews.h"
#include "buy/products/PrintBoxPreviews.h"
#include "buy/products/AlbumResolution.h"
#include "buy/products/PrintBoxResolution.h"
#include "buy/panels/FlatSizes.h"
#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "model/RateCard.h"
#include "platform/Text.h"
#include "render/CartPicture.h"
#include "render/FlatProduct.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/photos/ImageCache.h"
#include "ui/photomenu/QuickPrint.h"
#include "ui/section/SectionContext.h"

#include <QFile>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace corvane::buy::products {
namespace {

const QString kPartSeparator = QStringLiteral(" · ");

/// " · 8 × 10 in" for a size, empty without one.
QString titleSizeText(const std::optional<AlbumSize>& size) {
    // The separator belongs to the size, so a product without one has a title with nothing
    // trailing.
    return size ? kPartSeparator + sizeText(*size) : QString();
}

/// "Title: entry" for each option group whose chosen entry is not empty, in the groups' order.
void appendOptionParts(QStringList& parts, std::span<const AlbumOptionGroup> groups,
                       const std::map<QString, QString>& choices) {
    // The loop goes through the type's groups and not the stored choices, so a choice left over
    // from another type does not reach the line.
    for (const AlbumOptionGroup& group : groups) {
        const QString entry = optionChoice(groups, choices, group.id);
        if (!entry.isEmpty()) parts.append(group.title + QStringLiteral(": ") + entry);
    }
}

/// "Title: wording" for each filled wording (spaces and tabs trimmed), required or not, in the fields' order.
void appendWordingParts(QStringList& parts, std::span<const AlbumTextField> fields,
                        const std::map<QString, QString>& values) {
    for (const AlbumTextField& field : fields) {
        // Trimming comes before the test, so a wording of spaces alone counts as not filled.
        const QString wording = platform::trimSpacesAndTabs(keyedText(values, field.id));
        if (!wording.isEmpty()) parts.append(field.title + QStringLiteral(": ") + wording);
    }
}

/// A product line: the first `inSubtitle` parts in the subtitle, the rest in the detail.
CartItem productLine(const QString& title, const QStringList& parts, qsizetype inSubtitle, double price,
                     const QString& thumbnailPath) {
    // With five parts and three for the subtitle, the other two go to the detail. With only two
    // parts k is 2 and the detail is empty.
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

/// The print designer's size turned to the photo: landscape (and square) photos take the longer side across.
QSizeF printSizeFor(const ImageItem& photo, const FlatDesign& printDesign) {
    // The order in which the designer holds the two lengths does not matter. From 8 × 10, a photo
    // of 6000 × 4000 pixels gets 10 × 8, one of 4000 × 6000 gets 8 × 10, and a square one gets 10
    // × 8.
    const double longer = std::max(printDesign.widthInches, printDesign.heightInches);
    const double shorter = std::min(printDesign.widthInches, printDesign.heightInches);
    return photo.pixelHeight <= photo.pixelWidth ? QSizeF(longer, shorter) : QSizeF(shorter, longer);
}

}  // namespace

// ---- tagged photos -------------------------------------------------------------------------------------

std::vector<ImageItem> imagesTagged(store::PhotoLibrary& photos, const AppSettings& settings, const QString& name) {
    const auto tag = panels::tagNamed(settings.tags, name);
    // A studio without a tag of this name simply has no tagged photos.
    if (!tag) return {};
    std::vector<ImageItem> tagged;
    // The result holds copies in the order of itemsByFilename(), and a photo comes once even if
    // its tag list repeats the tag.
    for (const ImageItem& photo : photos.itemsByFilename())
        if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag->id) != photo.tagIDs.end()) tagged.push_back(photo);
    return tagged;
}

std::vector<ImageItem> digitalSelectionItems(store::PhotoLibrary& photos, const IdSet& selection) {
    std::vector<ImageItem> items;
    // An empty selection is answered without asking the library for its list.
    if (selection.isEmpty()) return items;
    for (const ImageItem& photo : photos.itemsByFilename())
        if (selection.contains(photo.id)) items.push_back(photo);
    return items;
}

std::vector<ImageItem> digitalDisplayItems(store::PhotoLibrary& photos, const AppSettings& settings,
                                           const IdSet& selection) {
    std::vector<ImageItem> chosen = digitalSelectionItems(photos, selection);
    // The tag "Digital" stands in when nothing is selected, and also when none of the selected
    // photos is in the library any longer.
    return chosen.empty() ? imagesTagged(photos, settings, QStringLiteral("Digital")) : chosen;
}

// ---- album ---------------------------------------------------------------------------------------------

double albumPrice(const AppSettings& settings, const AlbumDesign& design) {
    const AlbumType type = currentAlbumType(settings, design);
    const auto size = currentAlbumSize(type, design);
    // A size without a price of its own takes the general album price: with a size price of 0, an
    // album price of 450 and options of 30, the result is 480. The options are added in either
    // case.
    const double base = size && size->price > 0 ? size->price : settings.albumPrice;
    return base + optionsPrice(type.options, design.optionChoices);
}

QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design) {
    return QStringLiteral("Add to Cart") + priceSuffix(settings, albumPrice(settings, design));
}

CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath) {
    const AlbumType type = currentAlbumType(settings, design);
    // The design can still ask for a photo cover after a change to a type that has none, so both
    // must agree.
    const bool photoCover = type.allowPhotoCover && design.usePhotoCover;
    const auto colourName = [](std::span<const AlbumColour> colours, const std::optional<QUuid>& id) {
        return albumColour(colours, id).displayName();
    };

    // The order of the parts matters, since the first three form the subtitle. An album with a
    // solid box, spine and ribbon has cover, box and spine there, and its ribbon, options and
    // wording in the detail.
    QStringList parts;
    // A photo cover is named by its file, or by the plain word "photo" when no file name is found.
    parts.append(QStringLiteral("Cover: ") + (photoCover
                                                  ? albumCoverFilename(design, photos).value_or(QStringLiteral("photo"))
                                                  : colourName(type.coverColours, design.coverColourID)));
    if (type.boxMode == AlbumBoxMode::solid)
        parts.append(QStringLiteral("Box: ") + colourName(type.boxColours, design.boxColourID));
    else if (type.boxMode == AlbumBoxMode::clear)
        parts.append(QStringLiteral("Clear box: ") + colourName(type.boxColours, design.boxColourID));
    if (type.hasSpine) parts.append(QStringLiteral("Spine: ") + colourName(type.spineColours, design.spineColourID));
    // A hidden ribbon is stated in words, whereas a type that has no ribbon adds no part at all.
    if (type.hasRibbon)
        parts.append(design.hideRibbon
                         ? QStringLiteral("no ribbon")
                         : QStringLiteral("Ribbon: ") + colourName(type.ribbonColours, design.ribbonColourID));
    // Added after spine and ribbon, so these come into the subtitle first when the type has no
    // box.
    if (type.boxMode == AlbumBoxMode::none) parts.append(QStringLiteral("no box"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);

    // The placement can keep its black-and-white mark while a colour cover is in use, so the title
    // shows it only with a photo cover that has a photo.
    const bool blackAndWhite = design.coverImageID && photoCover && design.coverPlacement.blackAndWhite;
    const QString title = type.name + titleSizeText(currentAlbumSize(type, design)) +
                          (blackAndWhite ? QStringLiteral(" (B&W)") : QString());
    CartItem line = productLine(title, parts, 3, albumPrice(settings, design), thumbnailPath);
    // The cover photo stays on the line even when the album ended with a colour cover.
    if (design.coverImageID) line.imageIDs = {*design.coverImageID};
    return line;
}

// The picture is written first because the line stores its path, and the cart is shown last so
// that it already holds the line.
void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell) {
    const AlbumPreview album = albumPreview(settings, design, photos.items(), images, 420, false);
    RenderContext context;
    context.bwContrast = settings.bwContrast;
    const auto thumbnail = writeCartThumbnail(album.geometry().size, [&](QPainter& painter, const QRectF& box) {
        paintAlbumPreview(painter, box, album, context);
    });
    // If the picture could not be written, the line is added all the same with an empty path.
    orders.addCartLines({albumCartLine(settings, design, photos.items(), thumbnail.value_or(QString()))});
    shell.showCart();
}

// ---- print box -----------------------------------------------------------------------------------------

double printBoxPrice(const AppSettings& settings, const PrintBoxDesign& design) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    const auto size = currentPrintBoxSize(type, design);
    // Unlike the album, a print box has no general price to fall back on: without a size, only its
    // options are charged.
    return (size ? size->price : 0.0) + optionsPrice(type.options, design.optionChoices);
}

double taggedPrintsPrice(const AppSettings& settings, std::span<const ImageItem> photos,
                         const FlatDesign& printDesign) {
    double sum = 0;
    for (const ImageItem& photo : photos) {
        // Each photo is priced at its own orientation. For an 8 × 10 design, two landscape photos
        // and one portrait look up 10 × 8 twice and 8 × 10 once.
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
    const auto count = taggedPrints.size();
    // The label shows the sum, but the cart gets the box and the prints separately, through
    // addPrintBoxToCart() and addTaggedPrintsToCart().
    const double price = printBoxPrice(settings, design) + taggedPrintsPrice(settings, taggedPrints, printDesign);
    // Only a count of one drops the "s": "1 print", but "0 prints" and "3 prints".
    return QStringLiteral("Add to Cart (Print Box + ") + QString::number(count) + QStringLiteral(" print") +
           (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(")") + priceSuffix(settings, price);
}

CartItem printBoxCartLine(const AppSettings& settings, const PrintBoxDesign& design, const QString& thumbnailPath) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    QStringList parts;
    parts.append(QStringLiteral("Colour: ") + printBoxColour(type, design).displayName());
    // The logo is mentioned only for a type that has one. Without it, the first option or wording
    // moves up beside the colour in the subtitle.
    if (type.logoPath)
        parts.append(design.showLogo || type.logoAlways ? QStringLiteral("With logo") : QStringLiteral("No logo"));
    appendOptionParts(parts, type.options, design.optionChoices);
    appendWordingParts(parts, type.textFields, design.textValues);
    const QString title = type.name + titleSizeText(currentPrintBoxSize(type, design));
    return productLine(title, parts, 2, printBoxPrice(settings, design), thumbnailPath);
}

void addPrintBoxToCart(store::OrderBook& orders, const AppSettings& settings, ImageCache& images,
                       const PrintBoxDesign& design, ui::ShellRequests& shell) {
    // The lid is drawn 420 wide and without its shadow, and the picture takes its size from the
    // preview's own geometry.
    const PrintBoxPreview box = printBoxPreview(settings, design, images, 420, false);
    const auto thumbnail = writeCartThumbnail(box.geometry().size, [&](QPainter& painter, const QRectF& target) {
        paintPrintBoxPreview(painter, target, box, RenderContext{});
    });
    // A failed picture does not hold up the sale: value_or() leaves the path empty and the line is
    // still added.
    orders.addCartLines({printBoxCartLine(settings, design, thumbnail.value_or(QString()))});
    shell.showCart();
}

// Works in two steps: the photos and their sizes are fixed now, on the caller's side, and the
// lines are made when the pictures are ready. Later changes to tags, prices or the print design
// therefore do not alter a request already started.
std::shared_ptr<jobs::Job> addTaggedPrintsToCart(store::PhotoLibrary& library, store::OrderBook& orders,
                                                 const AppSettings& settings, ImageCache& images,
                                                 const FlatDesign& printDesign, ui::ShellRequests& shell) {
    std::vector<ImageItem> photos = imagesTagged(library, settings, QStringLiteral("Print"));
    // A null result means that no job was started and the cart stays as it was.
    if (photos.empty()) return nullptr;
    // Runs parallel to `photos`: the same index must mean the same photo in both lists and in the
    // pictures drawn from them.
    std::vector<SizePreset> sizes;  // each photo's print, priced as the label priced it
    for (const ImageItem& photo : photos) {
        const QSizeF inches = printSizeFor(photo, printDesign);
        sizes.push_back(SizePreset{.widthInches = inches.width(),
                                   .heightInches = inches.height(),
                                   .price = presetPrice(settings.printSizes, inches.width(), inches.height())});
    }
    // Drawing a 1528-pixel picture per photo takes too long for the main thread with many photos.
    auto draw = [&images, photos, sizes](jobs::Job&) {
        // The lambda has its own copies of photos and sizes, as the calling function returns
        // before the job is done. The image cache is held by reference and must outlive the
        // drawing. Each photo adds one path, whatever the outcome, so the indexes stay in step.
        std::vector<QString> pictures;
        for (std::size_t i = 0; i < photos.size(); ++i)
            pictures.push_back(ui::writeQuickPrintPicture(images, photos[i], sizes[i], RenderContext{}));
        return pictures;
    };
    // Takes its own copies of the lists too, and reads the library, order book and shell by
    // reference at the time of delivery.
    auto deliver = [&library, &orders, &shell, photos, sizes](std::vector<QString> pictures) {
        std::vector<CartItem> lines;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            // A photo removed (or a Folio closed) while the pictures were drawn gets no line.
            if (!imageItem(library.items(), photos[i].id)) {
                // No line will refer to this picture, so its file would stay behind unused. An
                // empty path has no file to remove.
                if (!pictures[i].isEmpty()) QFile::remove(pictures[i]);
                continue;
            }
            lines.push_back(ui::quickPrintLine(photos[i], sizes[i], pictures[i]));
        }
        // When every photo has gone meanwhile, the cart is neither changed nor brought to the
        // front.
        if (lines.empty()) return;
        // All lines go in with one call, after the loop, in the order of the photos.
        orders.addCartLines(std::move(lines));
        shell.showCart();
    };
    // Delivered only while the photo library lives; it goes before the order book.
    return jobs::start(&library, std::move(draw), std::move(deliver));
}

}  // namespace corvane::buy::products
