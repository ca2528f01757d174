#pragma once
// Add to Cart of the print box: its line appended to the active customer's cart through the store, its
// thumbnail drawn into the cart folder behind it, then the cart shown. The design stays as it is. Main
// thread. The price, labels and cart line it adds are pure functions of the buy core, included here.

#include "buy/core/PrintBoxPricing.h"
#include "model/PrintBoxDesign.h"

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane
namespace corvane::store {
class OrderBook;
}
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {

/// Appends the box's line and shows the cart; its thumbnail (420 points wide, no shadows) is drawn by a job
/// and reaches the line when written.
void addPrintBoxToCart(store::OrderBook& orders, const AppSettings& settings, ImageCache& images,
                       const PrintBoxDesign& design, ui::ShellRequests& shell);

}  // namespace corvane::buy
