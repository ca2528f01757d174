#include "buy/screen/BuyCategories.h"

#include "model/AppSettings.h"
#include "model/ProductCategorySymbol.h"

#include <algorithm>

namespace corvane::buy {

std::vector<ProductCategory> enabledCategories(const AppSettings& settings) {
    const std::vector<ProductCategory> ordered = settings.orderedProductCategories();
    std::vector<ProductCategory> kept;
    for (ProductCategory category : ordered) {
        const QString raw = QString::fromLatin1(json::rawValue(category));
        if (std::find(settings.enabledProductCategories.begin(), settings.enabledProductCategories.end(), raw) !=
            settings.enabledProductCategories.end())
            kept.push_back(category);
    }
    return kept.empty() ? ordered : kept;
}

QString categorySymbol(ProductCategory category) { return productCategorySymbol(category); }

ProductCategoryPicker::ProductCategoryPicker(QWidget* parent) : ui::SegmentedControl({}, parent) {
    setAccessibleName(QStringLiteral("Product"));
    setMaximumWidth(kPickerWidest);
    // Each name is shown whole: a panel too narrow for one row of them gets a second row, and so on up to the
    // rows the options card can spare above its options; past that a name is shortened, read whole as its tooltip.
    setWrapping(true);
    setMostRows(kPickerRowsMost);
    // Little room beside each name: the grid then takes a third column (one row fewer) in the narrow options
    // card of a small window, which leaves the options under it more height.
    setCellPadding(7);
    connect(this, &ui::SegmentedControl::activated, this, [this](int index) {
        if (index >= 0 && index < int(m_offered.size())) Q_EMIT picked(m_offered[std::size_t(index)]);
    });
}

QSize ProductCategoryPicker::minimumSizeHint() const {
    // The names are the studio's: the card's width comes from its controls, and a long name shortens itself.
    return QSize(kPickerLeast, ui::SegmentedControl::minimumSizeHint().height());
}

void ProductCategoryPicker::show(const AppSettings& settings, const std::vector<ProductCategory>& offered,
                                 ProductCategory current) {
    QStringList names;
    QStringList symbols;
    for (ProductCategory category : offered) {
        names << settings.categoryName(category);
        symbols << categorySymbol(category);
    }
    m_offered = offered;
    setSegments(names);
    setSymbols(symbols);
    const auto at = std::find(offered.begin(), offered.end(), current);
    setCurrentIndex(at == offered.end() ? -1 : int(at - offered.begin()));
}

}  // namespace corvane::buy
