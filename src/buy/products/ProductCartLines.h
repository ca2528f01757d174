#pragma once
// Prices, Add to Cart labels and cart lines of the album and the print box, and the one lookup of the photos
// a designer or the customer display lists: those carrying a studio tag ("Print", "Digital") and those chosen
// as digital files, all in file-name order. The prices and texts are pure functions of the settings
// and the design; the add actions append to the active customer's cart through the store, then ask the shell
// to show the cart. No action clears the design it came from. Main thread.

#include "model/AlbumDesign.h"
#include "model/CustomerOrder.h"
#include "model/FramedDesign.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"

#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <span>
#include <vector>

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

namespace corvane::buy::products {

// ---- tagged photos -------------------------------------------------------------------------------------

/// The Folio's photos in file-name order that carry the studio tag `name` of `settings` (letter case ignored;
/// tags only the Folio has do not count); none without such a tag.
std::vector<ImageItem> imagesTagged(store::PhotoLibrary& photos, const AppSettings& settings, const QString& name);

/// The Folio's photos in file-name order whose identifiers are in `selection`; identifiers of photos no
/// longer in the Folio are left out.
std::vector<ImageItem> digitalSelectionItems(store::PhotoLibrary& photos, const IdSet& selection);
/// The digital files the customer display shows: the selection's photos, else (none of them in the Folio)
/// the photos tagged "Digital", each list exactly as the digital-files designer shows it.
std::vector<ImageItem> digitalDisplayItems(store::PhotoLibrary& photos, const AppSettings& settings,
                                           const IdSet& selection);

// ---- album ---------------------------------------------------------------------------------------------

/// The size's price (the settings' album price when the size has none or there is no size) plus the prices
/// of the chosen option entries.
double albumPrice(const AppSettings& settings, const AlbumDesign& design);
/// "Add to Cart" and the price suffix of albumPrice.
QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design);
/// The album's cart line (new id, quantity 1, product), its thumbnail at `thumbnailPath` (empty: none).
CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath);
/// Draws the album's thumbnail (420 points wide, no shadows, the studio's black-and-white contrast) into the
/// cart folder, appends its line to the active cart and shows the cart. A thumbnail that cannot be written
/// leaves the line without one.
void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell);

// ---- print box -----------------------------------------------------------------------------------------

/// The size's price (0 without a size) plus the prices of the chosen option entries.
double printBoxPrice(const AppSettings& settings, const PrintBoxDesign& design);
/// The price of one loose print of each photo at the print designer's size: the first print size equal to
/// it in either orientation (within 0.01 inch) gives each photo's price; no such size gives 0.
double taggedPrintsPrice(const AppSettings& settings, std::span<const ImageItem> photos, const FlatDesign& printDesign);
/// "Add to Cart (Print Box only)" and the price suffix of printBoxPrice.
QString printBoxOnlyAddToCartText(const AppSettings& settings, const PrintBoxDesign& design);
/// "Add to Cart (Print Box + 3 prints)" and the price suffix of the box and the prints together.
QString printBoxWithPrintsAddToCartText(const AppSettings& settings, const PrintBoxDesign& design,
                                        std::span<const ImageItem> taggedPrints, const FlatDesign& printDesign);
/// The print box's cart line (new id, quantity 1, product, no photos).
CartItem printBoxCartLine(const AppSettings& settings, const PrintBoxDesign& design, const QString& thumbnailPath);
/// Draws the box's thumbnail (420 points wide, no shadows), appends its line and shows the cart.
void addPrintBoxToCart(store::OrderBook& orders, const AppSettings& settings, ImageCache& images,
                       const PrintBoxDesign& design, ui::ShellRequests& shell);
/// One borderless loose print per photo tagged "Print", at the print designer's size turned to each photo,
/// priced by the matching print size. The pictures are drawn off the main thread; the lines follow, in
/// file-name order, once all are drawn (photos that left the Folio meanwhile are skipped), and then the cart
/// is shown. Nothing happens without tagged photos (no job: none is returned).
std::shared_ptr<jobs::Job> addTaggedPrintsToCart(store::PhotoLibrary& photos, store::OrderBook& orders,
                                                 const AppSettings& settings, ImageCache& images,
                                                 const FlatDesign& printDesign, ui::ShellRequests& shell);

}  // namespace corvane::buy::products
