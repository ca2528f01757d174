/*
 * Turns one photo and one print size into a cart line with a drawn picture. orderQuickPrint copies
 * what it needs, tags the photo, and starts a job in two steps: the first draws and writes the
 * picture, the second adds the line and shows the notice. The title, the picture and the notice
 * all take their sides from quickPrintShape, so they agree on the orientation.
 */
#include "ui/photomenu/QuickPrint.h"

#include "jobs/Job.h"
#include "platform/Format.h"
#include "render/CartPicture.h"
#include "render/FlatProduct.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"
#include "ui/photomenu/PhotoMenu.h"
#include "ui/photomenu/PhotoMenuActions.h"
#include "ui/photomenu/PhotoTags.h"
#include "ui/section/SectionContext.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::ui {
namespace {

/// "8×10"": the sides rounded to whole inches, with the inch mark.
QString roundedSize(const QuickPrintShape& shape) {
    // A 3.5 by 5 inch size on a landscape photo reads 5×4", as 3.5 rounds up to 4.
    return platform::format::g(std::round(shape.widthInches)) + QStringLiteral("×") +
           platform::format::g(std::round(shape.heightInches)) + QLatin1Char('"');
}

}  // namespace

// The order of the preset's own sides does not matter. An 8 by 10 size gives a photo of 4000 by
// 3000 pixels a print 10 wide and 8 high, and one of 3000 by 4000 a print 8 wide and 10 high, both
// at 76 points per inch.
QuickPrintShape quickPrintShape(const ImageItem& photo, const SizePreset& size) {
    const double longer = std::max(size.widthInches, size.heightInches);
    const double shorter = std::min(size.widthInches, size.heightInches);
    const bool landscape = photo.pixelWidth >= photo.pixelHeight;
    QuickPrintShape shape;
    shape.widthInches = landscape ? longer : shorter;
    shape.heightInches = landscape ? shorter : longer;
    // The floor of 1 keeps a size of zero from dividing by zero; a longer side of half an inch
    // gets 760 points per inch and so a face 380 points long.
    shape.pointsPerInch = 760 / std::max(longer, 1.0);
    return shape;
}

CartItem quickPrintLine(const ImageItem& photo, const SizePreset& size) {
    CartItem line;
    line.title = QStringLiteral("Print · ") + roundedSize(quickPrintShape(photo, size));
    line.subtitle = QStringLiteral("Borderless");
    line.detail = QStringLiteral("Image: ") + photo.filename;
    line.price = std::max(size.price, 0.0);  // only custom lines carry a discount
    line.quantity = 1;
    line.kind = CartLineKind::product;
    line.imageIDs = {photo.id};
    return line;
}

store::CartPictureFile writeQuickPrintPicture(ImageCache& images, const ImageItem& photo, const SizePreset& size,
                                              const RenderContext& context) {
    const QuickPrintShape shape = quickPrintShape(photo, size);
    FlatProduct face;
    face.widthInches = shape.widthInches;
    face.heightInches = shape.heightInches;
    face.image = images.image(photo.displayPath);
    face.pointsPerInch = shape.pointsPerInch;
    // Borrows the local face and the caller's context, so it has to run before this function
    // returns.
    const auto paint = [&](QPainter& painter, const QRectF& box) { paintFlatProduct(painter, box, face, context); };
    return writeCartThumbnail(face.size(), paint);
}

std::shared_ptr<jobs::Job> orderQuickPrint(const PhotoMenuServices& services, QUuid photoID, const SizePreset& size) {
    store::PhotoLibrary& photos = services.photos;
    store::OrderBook& orders = services.orders;
    const ImageItem* found = findPhoto(photos.items(), photoID);
    if (!found) return nullptr;
    // A copy, because the pointer leads into the library's items, which the tagging below may
    // change, and because both steps of the job run after this function has returned.
    const ImageItem photo = *found;
    addTagNamed(photos, QStringLiteral("Print"), photo.id);

    const QuickPrintShape shape = quickPrintShape(photo, size);
    RenderContext context;
    context.bwContrast = services.catalogue.settings().bwContrast;
    // Runs off the main thread, so it holds its own photo, size and context; only the image cache
    // is borrowed and must outlive the drawing.
    auto draw = [&images = services.images, photo, size, context](jobs::Job&) {
        return writeQuickPrintPicture(images, photo, size, context);
    };
    // Borrows the library and the order book. The order book is the job's context, so the library
    // must live at least as long as the book does.
    auto deliver = [&photos, &orders, photo, size, shape,
                    shellLife = services.shell.lifetime()](store::CartPictureFile picture) {
        // A photo removed (or a Folio closed) while its picture was drawn gets no line.
        if (!findPhoto(photos.items(), photo.id)) {
            picture.discard();
            return;
        }
        orders.addCartLines({quickPrintLine(photo, size)}, {std::move(picture)});
        // The window may have closed while the picture was drawn; the line is added all the same.
        if (const auto shell = shellLife.lock())
            (*shell)->showNotice(roundedSize(shape) + QStringLiteral(" print added to ") + orders.activeCartName());
    };
    return jobs::start(&orders, std::move(draw), std::move(deliver));
}

}  // namespace corvane::ui
