#pragma once
// The album's price, its Add to Cart label and its cart line. Pure functions of the studio's settings, the
// design and the Folio's photos; any thread.

#include "model/AlbumDesign.h"
#include "model/CustomerOrder.h"
#include "model/ImageItem.h"

#include <QString>

#include <span>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// The size's price (the settings' album price when the size has none or there is no size) plus the prices
/// of the chosen option entries.
double albumPrice(const AppSettings& settings, const AlbumDesign& design);
/// "Add to Cart" and the price suffix of albumPrice.
QString albumAddToCartText(const AppSettings& settings, const AlbumDesign& design);
/// The album's cart line (new id, quantity 1, product), its thumbnail at `thumbnailPath` (empty: none). Its
/// photos are the design's cover photo whenever one is chosen, whatever the cover shows.
CartItem albumCartLine(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                       const QString& thumbnailPath);

}  // namespace corvane::buy
