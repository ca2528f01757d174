#include "buy/flat/TaggedPrints.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/state/BuyState.h"
#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "model/RateCard.h"
#include "render/FlatProduct.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/photomenu/QuickPrint.h"
#include "ui/section/SectionContext.h"


namespace corvane::buy {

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
        std::vector<store::CartPictureFile> pictures;
        for (std::size_t i = 0; i < photos.size(); ++i)
            pictures.push_back(ui::writeQuickPrintPicture(images, photos[i], sizes[i], RenderContext{}));
        return pictures;
    };
    auto deliver = [&library, &orders, &shell, photos, sizes](std::vector<store::CartPictureFile> pictures) {
        std::vector<CartItem> lines;
        std::vector<store::CartPictureFile> kept;
        for (std::size_t i = 0; i < photos.size(); ++i) {
            // A photo removed (or a Folio closed) while the pictures were drawn gets no line.
            if (!imageItem(library.items(), photos[i].id)) {
                pictures[i].discard();
                continue;
            }
            lines.push_back(ui::quickPrintLine(photos[i], sizes[i]));
            kept.push_back(std::move(pictures[i]));
        }
        if (lines.empty()) return;
        orders.addCartLines(std::move(lines), std::move(kept));
        shell.showCart();
    };
    // Delivered only while the photo library lives; it goes before the order book.
    return jobs::start(&library, std::move(draw), std::move(deliver));
}

std::shared_ptr<jobs::Job> addTaggedPrintsToCart(BuyState& state, ui::ShellRequests& shell) {
    return addTaggedPrintsToCart(state.photos(), state.orders(), state.catalogue().settings(), state.images(),
                                 state.design().printDesign, shell);
}

}  // namespace corvane::buy
