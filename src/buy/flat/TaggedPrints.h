#pragma once
// Add to Cart of the loose prints of the photos tagged "Print", at the print designer's size: offered by the
// framed and flat designer and by the print box. Main thread. Their price is a pure function of the buy core,
// included here.

#include "buy/core/PrintBoxPricing.h"
#include "model/FramedDesign.h"

#include <memory>

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane
namespace corvane::jobs {
class Job;
}
namespace corvane::store {
class OrderBook;
class PhotoLibrary;
}  // namespace corvane::store
namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

/// One borderless loose print per photo tagged "Print", at the print designer's size turned to each photo,
/// priced by the matching print size. The pictures are drawn off the main thread; the lines follow, in
/// file-name order, once all are drawn (photos that left the Folio meanwhile are skipped), and then the cart
/// is shown. Nothing happens without tagged photos (no job: none is returned).
std::shared_ptr<jobs::Job> addTaggedPrintsToCart(store::PhotoLibrary& photos, store::OrderBook& orders,
                                                 const AppSettings& settings, ImageCache& images,
                                                 const FlatDesign& printDesign, ui::ShellRequests& shell);

/// The same for the state's photos and print design.
std::shared_ptr<jobs::Job> addTaggedPrintsToCart(BuyState& state, ui::ShellRequests& shell);

}  // namespace corvane::buy
