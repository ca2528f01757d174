/*
 * Converts a unit price to field text and back. The commits made while typing and at the end of an
 * edit both read through readPriceText, so they agree on what counts as a price and differ in how
 * they answer a refusal. Nothing is stored here: the caller supplies the price to fall back on.
 */
#include "cart/CartPriceEntry.h"

#include "platform/Format.h"
#include "platform/Text.h"

#include <cmath>

namespace corvane::cart {

QString priceDisplayText(double price) {
    // Negative zero compares equal to 0, so it shows as empty too.
    if (price == 0) return {};
    // Whole numbers are written from the double itself: no integer conversion that a huge value overflows.
    if (std::isfinite(price) && price == std::round(price)) return platform::format::fixed(price, 0);
    return platform::format::f2(price);
}

std::expected<double, ui::EntryRefusal> readPriceText(const QString& text) {
    const QString trimmed = platform::trimSpacesAndTabs(text);
    if (trimmed.isEmpty()) return 0.0;
    // Must follow the empty check, since front() and back() need at least one character.
    if (trimmed.front().isSpace() || trimmed.back().isSpace()) return std::unexpected(ui::EntryRefusal::notANumber);
    return ui::readAmount(trimmed, platform::NumberSyntax::decimalPointOrComma);
}

std::optional<double> livePriceCommit(const QString& text, bool allowNegative) {
    const auto value = readPriceText(text);
    if (!value) return std::nullopt;
    return (*value < 0 && !allowNegative) ? 0.0 : *value;
}

FinishedPrice finishPriceEntry(const QString& text, double price, bool allowNegative) {
    const auto value = readPriceText(text);
    if (!value) {
        const QString kept = priceDisplayText(price);
        // A kept price of 0 has empty display text, so the sentence names "0" instead.
        return {price, ui::entryRefusalText(value.error(), text, kept.isEmpty() ? QStringLiteral("0") : kept)};
    }
    if (*value < 0 && !allowNegative)
        return {0, QStringLiteral("Only a custom line can be priced below 0, so this line is priced 0.")};
    return {*value, {}};
}

double finishedPriceCommit(const QString& text, double price, bool allowNegative) {
    return finishPriceEntry(text, price, allowNegative).price;
}

}  // namespace corvane::cart
