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
    const AlbumPreview album = albumPreview(settings, design, photos.items(), images, 420, false);
    RenderContext context;
    context.bwContrast = settings.bwContrast;
    const auto thumbnail = writeCartThumbnail(album.geometry().size, [&](QPainter& painter, const QRectF& box) {
        paintAlbumPreview(painter, box, album, context);
    });
    orders.addCartLines({albumCartLine(settings, design, photos.items(), thumbnail.value_or(QString()))});
    shell.showCart();
}

}  // namespace corvane::buy
