/*
 * Builds a cart line and a thumbnail job from the same design, hands both to the order book in one
 * call and then asks the shell to show the cart.
 */
#include "buy/album/AlbumCart.h"

#include "buy/album/AlbumPreviews.h"
#include "model/AppSettings.h"
#include "render/CartPicture.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "ui/section/SectionContext.h"

#include <QPainter>

namespace corvane::buy {

void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell) {
    // The preview is a value: the job draws it without reading the design or the settings again.
    AlbumPreview album = albumPreview(settings, design, photos.items(), images, 420, false);
    RenderContext context;
    context.bwContrast = settings.bwContrast;
    // The job owns its album and context, by move and by copy, so it does not rely on the
    // references passed in here when it runs. The thumbnail's size comes from the drawing's own
    // geometry and so follows the album's shape.
    orders.addCartLineWithPicture(
        albumCartLine(settings, design, photos.items(), QString()), [album = std::move(album), context] {
            return writeCartThumbnail(album.geometry().size, [&](QPainter& painter, const QRectF& box) {
                paintAlbumPreview(painter, box, album, context);
            });
        });
    shell.showCart();
}

}  // namespace corvane::buy
