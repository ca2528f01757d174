#pragma once
// One entry per product category, all registered in one table: the designer pane the category is made in,
// how the customer display shows it, and what the photo strip and its keys do in it. The product area, the
// strip, the keys and the customer display read the entry instead of listing categories of their own, so a
// new category is one entry here. Plain data over function pointers; main thread. The header names only
// the shapes, so that whatever reads an entry needs none of the panes' or the display's headers.

#include "model/ProductCategory.h"

#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class QWidget;

namespace corvane::buy {

class BuyState;
struct BuyPaneContext;
struct DisplayPictures;

/// What the product area shows: a comparison, or the designer of the current category (framed, print, canvas
/// and wall art share the framed pane).
enum class ProductPane { photoCompare, productCompare, digital, album, printBox, framed };

/// What the photo strip and its keys do in a category.
struct StripRules {
    /// The cells' help text.
    const char* toolTip;
    /// The photo the design stands on (a comparison starts from it, the keys act on it while nothing is
    /// compared); none when it has none.
    std::optional<QUuid> (*currentPhoto)(const BuyState& state);
    /// A plain click on the cell of `id` (no compare gesture held).
    void (*click)(BuyState& state, const QUuid& id);
    /// V while nothing is compared: the change to make, or an empty function when there is nothing to
    /// switch.
    std::function<void()> (*blackAndWhite)(BuyState& state);
};

struct ProductEntry {
    ProductCategory category;
    /// The pane the category's designer fills (framed, print, canvas and wall art share the framed pane),
    /// and the designer's factory.
    ProductPane pane;
    QWidget* (*designer)(const BuyPaneContext& context, QWidget* parent);
    /// Whether the customer display shows the 3D model now.
    bool (*in3D)(const BuyState& state);
    /// The customer display's own view of the category; null: the design's picture.
    std::unique_ptr<QWidget> (*displayView)(BuyState& state);
    StripRules strip;
};

/// The entry of `category`; every category has one.
const ProductEntry& entryOf(ProductCategory category);
/// Every entry, in the order of ProductCategory.
std::span<const ProductEntry> productEntries();

/// What the customer display shows, from the entries: the current design's cached picture, and per
/// category its 3D rule and its own view.
DisplayPictures designerPictures(BuyState& state);

}  // namespace corvane::buy
