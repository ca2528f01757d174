#pragma once
// The prices, Add to Cart labels and cart lines of the album and the print box, and the price of the loose
// prints of the photos tagged "Print". Pure functions of the studio's settings and the design; any thread.

#include "model/AlbumDesign.h"
#include "model/CustomerOrder.h"
#include "model/FramedDesign.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"

#include <QSizeF>
#include <QString>

#include <span>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy::products {

/// The print designer's size turned to the photo: landscape (and square) photos take the longer side across.
QSizeF printSizeFor(const ImageItem& photo, const FlatDesign& printDesign);

// ---- album ---------------------------------------------------------------------------------------------

/// The size's price (the settings' album price when the size has none or there is no size) plus the prices
/// of the chosen option entries.
double albumPrice(const AppSettings& settings, const AlbumDesign& design);
/// "Add to Cart" and the price suffix of albumPrice.
QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design);
/// The album's cart line (new id, quantity 1, product), its thumbnail at `thumbnailPath` (empty: none).
CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath);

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

}  // namespace corvane::buy::products
