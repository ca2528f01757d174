#include "buy/printbox/PrintBoxCart.h"

#include "buy/printbox/PrintBoxPreviews.h"
#include "model/AppSettings.h"
#include "render/CartPicture.h"
#include "store/OrderBook.h"
#include "ui/section/SectionContext.h"

#include <QPainter>

namespace corvane::buy {

void addPrintBoxToCart(store::OrderBook& orders, const AppSettings& settings, ImageCache& images,
                       const PrintBoxDesign& design, ui::ShellRequests& shell) {
    const PrintBoxPreview box = printBoxPreview(settings, design, images, 420, false);
    const auto thumbnail = writeCartThumbnail(box.geometry().size, [&](QPainter& painter, const QRectF& target) {
        paintPrintBoxPreview(painter, target, box, RenderContext{});
    });
    orders.addCartLines({printBoxCartLine(settings, design, thumbnail.value_or(QString()))});
    shell.showCart();
}

}  // namespace corvane::buy
