#pragma once
// Add to Cart of the album: its line appended to the active customer's cart through the store, its
// thumbnail drawn into the cart folder behind it, then the cart shown. The design stays as it is. Main thread. The
// price, label and cart line it adds are pure functions of the buy core, included here.

#include "buy/core/AlbumPricing.h"
#include "model/AlbumDesign.h"

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane
namespace corvane::store {
class OrderBook;
class PhotoLibrary;
}  // namespace corvane::store
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {

/// Appends the album's line to the active cart and shows the cart; its thumbnail (420 points wide, no
/// shadows, the studio's black-and-white contrast) is drawn into the cart folder by a job and reaches the
/// line when written. A thumbnail that cannot be written leaves the line without one.
void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell);

}  // namespace corvane::buy
