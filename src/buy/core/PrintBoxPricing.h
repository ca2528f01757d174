#pragma once
// The print box's price, its two Add to Cart labels and its cart line, and the price of the loose prints of
// the photos tagged "Print" that may go with it. Pure functions of the studio's settings and the designs;
// any thread.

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

namespace corvane::buy {

/// The size's price (0 without a size) plus the prices of the chosen option entries.
double printBoxPrice(const AppSettings& settings, const PrintBoxDesign& design);
/// The print designer's size turned to the photo: landscape (and square) photos take the longer side across.
QSizeF printSizeFor(const ImageItem& photo, const FlatDesign& printDesign);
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

}  // namespace corvane::buy
