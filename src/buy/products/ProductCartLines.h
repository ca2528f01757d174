#pragma once
// The add actions of the album, the print box and the loose prints of the photos tagged "Print", and the one
// lookup of the photos a designer or the customer display lists: those carrying a studio tag ("Print",
// "Digital") and those chosen as digital files, all in file-name order. The add actions draw the thumbnails,
// append to the active customer's cart through the store, then ask the shell to show the cart. No action
// clears the design it came from. Main thread. The prices, labels and cart lines they add are pure functions
// of the buy core, included here.

#include "buy/core/AlbumPricing.h"
#include "buy/core/PrintBoxPricing.h"
#include "model/AlbumDesign.h"
#include "model/FramedDesign.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"

#include <QSet>
#include <QString>

#include <memory>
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

/// Draws the album's thumbnail (420 points wide, no shadows, the studio's black-and-white contrast) into the
/// cart folder, appends its line to the active cart and shows the cart. A thumbnail that cannot be written
/// leaves the line without one.
void addAlbumToCart(const store::PhotoLibrary& photos, store::OrderBook& orders, const AppSettings& settings,
                    ImageCache& images, const AlbumDesign& design, ui::ShellRequests& shell);

// ---- print box -----------------------------------------------------------------------------------------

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
