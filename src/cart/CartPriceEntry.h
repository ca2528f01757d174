#pragma once
// The rules of a cart line's unit-price field: how a price is shown, how typed text is read (a decimal
// comma is accepted), what is committed while typing and when editing ends, and what the field says when
// it does not take the text as typed. Plain functions, any thread.

#include "ui/EntryRefusal.h"

#include <QString>

#include <expected>
#include <optional>

namespace corvane::cart {

/// The field's text for `price`: empty for 0 (the placeholder "0" shows), a whole number without decimals
/// ("25", "-10"), anything else with two decimals ("12.50").
QString priceDisplayText(double price);

/// Reads typed text: spaces and tabs trimmed at both ends, "," taken as ".", empty as 0, else a C-locale
/// number that takes the whole text ("-0" is 0). Refused as no number: anything else, text that starts or ends
/// with other white space (a line break), a value that is not finite; as too large: a price beyond the money
/// limit either way.
std::expected<double, ui::EntryRefusal> readPriceText(const QString& text);

/// What typing `text` commits at once: none for text that cannot be taken; a value below 0 becomes 0 unless
/// `allowNegative`.
std::optional<double> livePriceCommit(const QString& text, bool allowNegative);

/// What ending the edit does: the price committed, and the sentence the field then shows when it did not take
/// the text as typed (empty when it did).
struct FinishedPrice {
    double price = 0;
    QString notice;
};
/// As while typing, but text that cannot be taken gives back `price` and says so; a value below 0 on a line
/// that cannot go below 0 is committed as 0, and that is said too.
FinishedPrice finishPriceEntry(const QString& text, double price, bool allowNegative);
/// The price that finishPriceEntry commits.
double finishedPriceCommit(const QString& text, double price, bool allowNegative);

}  // namespace corvane::cart
