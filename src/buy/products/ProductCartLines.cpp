#include "buy/products/ProductCartLines.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/panels/FlatSizes.h"
#include "buy/products/AlbumPreviews.h"
#include "buy/products/PrintBoxPreviews.h"
#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "model/RateCard.h"
#include "render/CartPicture.h"
#include "render/FlatProduct.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/photos/ImageCache.h"
#include "ui/photomenu/QuickPrint.h"
#include "ui/section/SectionContext.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

namespace corvane::buy::products {

// ---- tagged photos -------------------------------------------------------------------------------------

std::vector<ImageItem> imagesTagged(store::PhotoLibrary& photos, const AppSettings& settings, const QString& name) {
    const auto tag = panels::tagNamed(settings.tags, name);
    if (!tag) return {};
    std::vector<ImageItem> tagged;
    for (const ImageItem& photo : photos.itemsByFilename())
        if (std::find(photo.tagIDs.begin(), photo.tagIDs.end(), tag->id) != photo.tagIDs.end()) tagged.push_back(photo);
    return tagged;
}

std::vector<ImageItem> digitalSelectionItems(store::PhotoLibrary& photos, const IdSet& selection) {
    std::vector<ImageItem> items;
    if (selection.isEmpty()) return items;
    for (const ImageItem& photo : photos.itemsByFilename())
        if (selection.contains(photo.id)) items.push_back(photo);
    return items;
}

std::vector<ImageItem> digitalDisplayItems(store::PhotoLibrary& photos, const AppSettings& settings,
                                           const IdSet& selection) {
    std::vector<ImageItem> chosen = digitalSelectionItems(photos, selection);
    return chosen.empty() ? imagesTagged(photos, settings, QStringLiteral("Digital")) : chosen;
}

// ---- album ---------------------------------------------------------------------------------------------

void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell) {
    const AlbumPreview album = albumPreview(settings, design, photos.items(), images, 420, false);
    RenderContext context;
    context.bwContrast = settings.bwContrast;
    const auto thumbnail = writeCartThumbnail(album.geometry().size, [&](QPainter& painter, const QRectF& box) {
        paintAlbumPreview(painter, box, album, context);
    });
    orders.addCartLines({albumCartLine(settings, design, photos.items(), thumbnail.value_or(QString()))});
    shell.showCart();
}

// ---- print box -----------------------------------------------------------------------------------------

void addPrintBoxToCart(store::OrderBook& orders, const AppSettings& settings, ImageCache& images,
                       const PrintBoxDesign& design, ui::ShellRequests& shell) {
    const PrintBoxPreview box = printBoxPreview(settings, design, images, 420, false);
    const auto thumbnail = writeCartThumbnail(box.geometry().size, [&](QPainter& painter, const QRectF& target) {
        paintPrintBoxPreview(painter, target, box, RenderContext{});
    });
    orders.addCartLines({printBoxCartLine(settings, design, thumbnail.value_or(QString()))});
    shell.showCart();
}

std::shared_ptr<jobs::Job> addTaggedPrintsToCart(store::PhotoLibrary& library, store::OrderBook& orders,
                                                 const AppSettings& settings, ImageCache& images,
                                                 const FlatDesign& printDesign, ui::ShellRequests& shell) {
    std::vector<ImageItem> photos = imagesTagged(library, settings, QStringLiteral("Print"));
    if (photos.empty()) return nullptr;
    std::vector<SizePreset> sizes;  // each photo's print, priced as the label priced it
    for (const ImageItem& photo : photos) {
        const QSizeF inches = printSizeFor(photo, printDesign);
        sizes.push_back(SizePreset{.widthInches = inches.width(),
                                   .heightInches = inches.height(),
                                   .price = presetPrice(settings.printSizes, inches.width(), inches.height())});
    }
    // Drawing a 1528-pixel picture per photo takes too long for the main thread with many photos.
    auto draw = [&images, photos, sizes](jobs::Job&) {
        std::vector<QString> pictures;
        for (std::size_t i = 0; i < photos.size(); ++i)
            pictures.push_back(ui::writeQuickPrintPicture(images, photos[i], sizes[i], RenderContext{}));
        return pictures;
    };
    auto deliver = [&library, &orders, &shell, photos, sizes](std::vector<QString> pictures) {
        std::vector<CartItem> lines;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            // A photo removed (or a Folio closed) while the pictures were drawn gets no line.
            if (!imageItem(library.items(), photos[i].id)) {
                if (!pictures[i].isEmpty()) QFile::remove(pictures[i]);
                continue;
            }
            lines.push_back(ui::quickPrintLine(photos[i], sizes[i], pictures[i]));
        }
        if (lines.empty()) return;
        orders.addCartLines(std::move(lines));
        shell.showCart();
    };
    // Delivered only while the photo library lives; it goes before the order book.
    return jobs::start(&library, std::move(draw), std::move(deliver));
}

}  // namespace corvane::buy::products
