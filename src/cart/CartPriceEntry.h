#pragma once
// The rules of a cart line's unit-price field: how a price is shown, how typed text is read (a decimal
// comma is accepted), what is committed while typing and when editing ends. Plain functions, any thread.

#include <QString>

#include <optional>

namespace corvane::cart {

/// The field's text for `price`: empty for 0 (the placeholder "0" shows), a whole number without decimals
/// ("25", "-10"), anything else with two decimals ("12.50").
QString priceDisplayText(double price);

/// Reads typed text: spaces and tabs trimmed at both ends, "," taken as ".", empty as 0, else a C-locale
/// number that takes the whole text ("-0" is 0). None for anything else, for text that starts or ends with other white
/// space (a line break) and for a value that is not finite.
std::optional<double> readPriceText(const QString& text);

/// What typing `text` commits at once: none for unreadable text; a value below 0 becomes 0 unless
/// `allowNegative`.
std::optional<double> livePriceCommit(const QString& text, bool allowNegative);
/// What ending the edit commits: as while typing, but unreadable text gives back `price`.
double finishedPriceCommit(const QString& text, double price, bool allowNegative);

}  // namespace corvane::cart
