#pragma once
// What an order a signed-in account hands to the CRM may hold: the bounds the hosted deployment sets on the
// rows of "incoming_orders" that the API roles add, so that the stand-in takes what the hosted deployment
// takes. Plain functions, callable from any thread.

#include <QJsonObject>

namespace corvane::backend {

/// The most orders one request may add: the application hands off one at a time.
inline constexpr int kMostOrdersAtOnce = 10;

/// Whether `row`, an order row as a client sends it, holds what the application sends, with room to spare:
/// the bounds that the application's hand-off keeps to (services/CrmOrderBounds.h, read by both).
/// The customer's name, e-mail address and the order's notes are what a person typed: at most 1,000, 320 and
/// 100,000 characters. The Light Blue XML and the cart lines grow with the order: at most 8 Mi characters
/// each, the lines as compact JSON; the totals at most 1,000. The cart lines are a list of objects and the
/// totals an object. Every amount is a finite number within what the application lets anyone enter: the
/// adjustment and a line's "price" at most 10^12 either way, its "quantity" 10^6, its "line_total" 10^18,
/// and the totals' "items", "adjustment", "net", "vat" and "gross" 10^25. Characters are code points; a
/// column left out or null, and an amount left out, is no breach.
bool orderWithinBounds(const QJsonObject& row);

}  // namespace corvane::backend
