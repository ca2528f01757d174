#pragma once
// What an order handed to the studio's CRM may hold: the bounds the hosted deployment sets on the rows of
// "incoming_orders" that signed-in accounts add (backend/postgres/migrations/0002_row_security.sql states
// them in SQL; a change here is made there too). The hand-off checks an order against them before it sends
// anything, and the stand-in (backend/core/OrderBounds) takes only what they allow, so that neither can drift
// from the other: constants and the two measures, Qt Core alone, which the stand-in reads without linking the
// application's libraries. Any thread.

#include <QByteArrayView>
#include <QJsonDocument>

namespace corvane::services {

/// The most characters of the texts a person types: the customer's name and e-mail address, the order notes.
inline constexpr qsizetype kCrmMostNameCharacters = 1000;
inline constexpr qsizetype kCrmMostEmailCharacters = 320;
inline constexpr qsizetype kCrmMostNotesCharacters = 100'000;
/// The most characters of what grows with the order: its Light Blue XML, and its cart lines as compact JSON.
inline constexpr qsizetype kCrmMostGrowingCharacters = 8 * 1024 * 1024;
/// The most characters of the order's totals as compact JSON.
inline constexpr qsizetype kCrmMostTotalsCharacters = 1000;

/// The largest amounts either way: the price adjustment and a line's "price", a line's "quantity" and
/// "line_total", and each of the totals' "items", "adjustment", "net", "vat" and "gross". Finite numbers only.
inline constexpr double kCrmMostPrice = 1e12;
inline constexpr double kCrmMostQuantity = 1e6;
inline constexpr double kCrmMostLineTotal = 1e18;
inline constexpr double kCrmMostTotal = 1e25;

/// The characters of UTF-8 `text` as PostgreSQL's char_length counts them: its code points, that is every
/// byte but those that continue a character.
inline qsizetype crmCharacters(QByteArrayView utf8) {
    qsizetype count = 0;
    for (const char byte : utf8)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
    return count;
}

/// The characters of `document` written as compact JSON by Qt: how the cart lines and totals are measured.
inline qsizetype crmJsonCharacters(const QJsonDocument& document) {
    return crmCharacters(document.toJson(QJsonDocument::Compact));
}

}  // namespace corvane::services
