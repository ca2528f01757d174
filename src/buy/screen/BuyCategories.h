#pragma once
// The Buy screen's product categories as the studio offers them: which categories the "Product" picker
// shows and in what order, each category's symbol, and the picker itself (a segmented control of the
// offered categories that reports the one chosen). Plain functions and one widget; main thread.

#include "model/ProductCategory.h"
#include "ui/account/AccountControls.h"

#include <vector>

namespace corvane {
struct AppSettings;
}

namespace corvane::buy {

/// The "Product" picker is at most this wide.
inline constexpr int kPickerWidest = 420;
/// The "Product" picker takes at most this many rows (two columns for seven products): names too long for
/// that are shortened rather than let the picker crowd the options under it out of a small window's card.
inline constexpr int kPickerRowsMost = 4;
/// The least width the "Product" picker asks of its card, whatever the studio's names: two columns of cells
/// about as wide as the starter names need.
inline constexpr int kPickerLeast = 144;

/// The categories offered, in the studio's order: `orderedProductCategories()` kept to those whose raw value
/// `enabledProductCategories` names; every category when that keeps none. Never empty.
std::vector<ProductCategory> enabledCategories(const AppSettings& settings);

/// The system symbol of a category ("photo.artframe" for framed, …).
QString categorySymbol(ProductCategory category);

/// The "Product" picker: one segment per offered category, showing the studio's name and the symbol, left
/// aligned and at most 420 points wide; the segments stand in a grid of equal cells that runs on to a further
/// row rather than shorten a name, up to kPickerRowsMost rows. It asks its card for kPickerLeast, never for
/// more because of a name: a name too long for its cell at the width the card gives is shortened, and read
/// whole as its tooltip. It only reports a choice; the owner sets the category.
class ProductCategoryPicker : public ui::SegmentedControl {
    Q_OBJECT
public:
    explicit ProductCategoryPicker(QWidget* parent = nullptr);

    /// Shows `offered` (named from `settings`) with `current` selected (none when it is not offered).
    void show(const AppSettings& settings, const std::vector<ProductCategory>& offered, ProductCategory current);
    const std::vector<ProductCategory>& offered() const { return m_offered; }
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void picked(ProductCategory category);

private:
    using ui::SegmentedControl::show;
    std::vector<ProductCategory> m_offered;
};

}  // namespace corvane::buy
