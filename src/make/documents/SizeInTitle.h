#pragma once
// The first "W x H" size written in a product title ("Print 8 x 10", "Framed 20X30", "Canvas 7.5×5"): the two
// numbers as typed, in the order typed. Digits and spaces of any script count; "x", "X" and "×" separate.
// Pure function, any thread.

#include <QString>

#include <optional>
#include <utility>

namespace corvane::make {

/// The texts of the first and the second number of the first size in `title`, or none.
std::optional<std::pair<QString, QString>> sizeInTitle(const QString& title);

}  // namespace corvane::make
