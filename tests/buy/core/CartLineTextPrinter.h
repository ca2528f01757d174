#pragma once
// Prints a cart line's three texts in a failed expectation.

#include "buy/core/CartLineWording.h"

#include <ostream>

namespace corvane::buy {
inline void PrintTo(const CartLineText& text, std::ostream* out) {
    *out << '"' << text.title.toStdString() << "\" / \"" << text.subtitle.toStdString() << "\" / \""
         << text.detail.toStdString() << '"';
}
}  // namespace corvane::buy
