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
    // The preview is a value: the job draws it without reading the design or the settings again.
    PrintBoxPreview box = printBoxPreview(settings, design, images, 420, false);
    orders.addCartLineWithPicture(printBoxCartLine(settings, design, QString()), [box = std::move(box)] {
        return writeCartThumbnail(box.geometry().size, [&](QPainter& painter, const QRectF& target) {
            paintPrintBoxPreview(painter, target, box, RenderContext{});
        });
    });
    shell.showCart();
}

}  // namespace corvane::buy
