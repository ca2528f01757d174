#include "cart/CartTexts.h"

#include "platform/Format.h"
#include "platform/Text.h"

namespace corvane::cart {

namespace {

/// A name from outside (a collection's, a line's title) in quotation marks, set apart from our sentence.
QString quoted(const QString& name) { return QStringLiteral("“") + platform::isolated(name) + QStringLiteral("”"); }

}  // namespace

QString countedNoun(std::int64_t count, const QString& noun) {
    return platform::format::lld(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

QString cartItemCountText(std::int64_t lines) { return countedNoun(lines, QStringLiteral("item")); }

QString removeSelectedButtonText(std::int64_t ticked) {
    return QStringLiteral("Remove ") + platform::format::lld(ticked) + QStringLiteral(" selected");
}

QString addCollectionMessage(const QString& name, const QString& formattedPrice) {
    return QStringLiteral("Add ") + quoted(name) + QStringLiteral(" (") + formattedPrice +
           QStringLiteral("). Zero the prices of the other items?");
}

QString removeItemMessage(const QString& title) {
    return QStringLiteral("Remove ") + (title.isEmpty() ? QStringLiteral("“this item”") : quoted(title)) +
           QStringLiteral(" from the cart?");
}

QString clearCartMessage(std::int64_t lines) {
    // "all" whatever the count: the question is about emptying the cart, and it reads the same for one line.
    return QStringLiteral("Remove all ") + countedNoun(lines, QStringLiteral("item")) +
           QStringLiteral(" and any payments from this order? The customer details and notes are kept.");
}

QString removeSelectedMessage(std::int64_t ticked) {
    return QStringLiteral("Remove the ") + countedNoun(ticked, QStringLiteral("ticked line")) +
           QStringLiteral(" from the cart?");
}

QString removeSelectedActionText(std::int64_t ticked) {
    return QStringLiteral("Remove ") + countedNoun(ticked, QStringLiteral("item"));
}

}  // namespace corvane::cart
