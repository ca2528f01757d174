#pragma once
// The cart screen's own texts: the header's count and buttons and the messages of its confirmation
// dialogs. Counts are written "%lld" and the noun takes an "s" unless the count is 1. Plain functions.

#include <QString>

#include <cstdint>

namespace corvane::cart {

/// "1 item", "3 items": `count` and `noun`, with "s" appended unless the count is 1.
QString countedNoun(std::int64_t count, const QString& noun);

/// The header's count of lines (not of pieces): "2 items".
QString cartItemCountText(std::int64_t lines);
/// The header's button for the ticked lines: "Remove 3 selected" (no plural form).
QString removeSelectedButtonText(std::int64_t ticked);

/// "Add “Family” (£450.00). Zero the prices of the other items?"
QString addCollectionMessage(const QString& name, const QString& formattedPrice);
/// "Remove “Canvas” from the cart?"; an empty title reads "this item".
QString removeItemMessage(const QString& title);
/// "Remove all 2 items and any payments from this order? …"; one line: "Remove all 1 item and …"
QString clearCartMessage(std::int64_t lines);
/// "Remove the 2 ticked lines from the cart?"
QString removeSelectedMessage(std::int64_t ticked);
/// The destructive button of that dialog: "Remove 2 items".
QString removeSelectedActionText(std::int64_t ticked);

}  // namespace corvane::cart
