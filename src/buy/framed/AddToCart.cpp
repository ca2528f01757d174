#include "buy/framed/AddToCart.h"

#include "buy/state/DesignCartLine.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/designs/DesignsPane.h"
#include "buy/core/ProductTexts.h"
#include "buy/state/BuyState.h"
#include "buy/core/ProductDesign.h"
#include "render/CartPicture.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/section/SectionContext.h"

#include <QPainter>

namespace corvane::buy {
namespace {

/// The writer of the cart picture of the design: its drawing with the longer side 760 points long, without
/// the preview's shadow. The drawing is taken now from the design value, so the writer reads nothing else.
store::OrderBook::PictureWriter designCartPictureWriter(const DesignPictureSource& source) {
    DesignDrawing drawing = previewDrawing(source, cartThumbnailPointsPerInch(source.product.outer));
    drawing.shadow = {};
    return [drawing = std::move(drawing), context = designRenderContext(source)] {
        return writeCartThumbnail(drawing.size(), [&](QPainter& painter, const QRectF& box) {
            paintDesignDrawing(painter, box, drawing, context);
        });
    };
}

}  // namespace

void addDesignToCart(BuyState& state, ui::ShellRequests& shell) {
    const DesignPictureSource source = designPictureSource(state);
    const ProductDesign& design = source.product;
    // A line must name only photos the order can be made from.
    if (!placesOnlyFolioPhotos(design)) return;
    syncDesignInPane(state);
    const AppSettings& settings = state.catalogue().settings();
    const CartLineText text = cartLineText(design, settings);
    CartItem line;
    line.title = text.title;
    line.subtitle = text.subtitle;
    line.detail = text.detail;
    line.price = designPrice(design, settings);
    line.quantity = 1;
    line.kind = CartLineKind::product;
    line.imageIDs = placedImageIDs(design);
    state.orders().addCartLineWithPicture(std::move(line), designCartPictureWriter(source));
    shell.showCart();
}

QString addToCartText(const BuyState& state) {
    return QStringLiteral("Add to Cart") + priceSuffix(state.catalogue().settings(), designPrice(state));
}

}  // namespace corvane::buy
