#include "cart/CartPriceEntry.h"

#include "platform/Format.h"
#include "platform/Text.h"

#include <cmath>

namespace corvane::cart {

QString priceDisplayText(double price) {
    if (price == 0) return {};
    // Whole numbers are written from the double itself: no integer conversion that a huge value overflows.
    if (std::isfinite(price) && price == std::round(price)) return platform::format::fixed(price, 0);
    return platform::format::f2(price);
}

std::optional<double> readPriceText(const QString& text) {
    QString trimmed = platform::trimSpacesAndTabs(text);
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (trimmed.isEmpty()) return 0.0;
    if (trimmed.front().isSpace() || trimmed.back().isSpace()) return std::nullopt;
    double value = 0;
    if (!platform::format::parseDouble(trimmed, value)) return std::nullopt;
    return value;
}

std::optional<double> livePriceCommit(const QString& text, bool allowNegative) {
    const auto value = readPriceText(text);
    if (!value) return std::nullopt;
    return (*value < 0 && !allowNegative) ? 0.0 : *value;
}

double finishedPriceCommit(const QString& text, double price, bool allowNegative) {
    return livePriceCommit(text, allowNegative).value_or(price);
}

}  // namespace corvane::cart
