#pragma once
// How the product designers word a size and a price: the number text of a length, the dimension text of a
// catalogue size and the price suffix of an Add to Cart label. Pure functions; any thread.

#include "model/AlbumType.h"

#include <QString>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy::products {

/// A length as a size shows it: the whole number when it is one ("12"), else one decimal ("11.5").
QString sizeNumberText(double inches);
/// " · " and the price in the studio's currency when the price is above 0; otherwise the empty text.
QString priceSuffix(const AppSettings& settings, double price);
/// The dimension text of a product size: "8 × 10 in" (sizeNumberText of each side, inches).
QString sizeText(const AlbumSize& size);

}  // namespace corvane::buy::products
