#pragma once
// The system symbol that stands for a product type, shared by the Buy screen's picker and the settings'
// list of product types. Pure function, any thread.

#include "model/ProductCategory.h"

#include <QString>

namespace corvane {

/// "photo.artframe", "photo", "rectangle.portrait", "square.grid.2x2", "book.closed", "shippingbox",
/// "arrow.down.doc", in the order of ProductCategory.
QString productCategorySymbol(ProductCategory category);

}  // namespace corvane
