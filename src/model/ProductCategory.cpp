/*
 * Maps each product category to a symbol name through one switch, with the document-and-arrow
 * symbol as the shared fallback.
 */
#include "model/ProductCategorySymbol.h"

namespace corvane {

QString productCategorySymbol(ProductCategory category) {
    switch (category) {
        case ProductCategory::framed:
            return QStringLiteral("photo.artframe");
        case ProductCategory::print:
            return QStringLiteral("photo");
        case ProductCategory::canvas:
            return QStringLiteral("rectangle.portrait");
        case ProductCategory::artPanel:
            return QStringLiteral("square.grid.2x2");
        case ProductCategory::album:
            return QStringLiteral("book.closed");
        case ProductCategory::printBox:
            return QStringLiteral("shippingbox");
        // Leaves the switch for the return below, which also serves a value outside the enum; with
        // no default label, compilers can warn about a category left out.
        case ProductCategory::digital:
            break;
    }
    return QStringLiteral("arrow.down.doc");
}

}  // namespace corvane
