#pragma once
// The five totals of one customer order. Pure function on values, callable from any thread.

#include "model/CustomerOrder.h"

namespace corvane {
struct AppSettings;
}

namespace corvane::store {

/// Prices include tax. The items, the adjustment and the total are not rounded; the tax is the total's tax
/// rounded once to the currency's smallest unit, and the subtotal the total as it is shown less that tax, so
/// that the subtotal and the tax, shown, add up to the total as it is shown.
struct OrderTotals {
    double items = 0;       ///< sum of price × quantity over the lines, in cart order
    double adjustment = 0;  ///< the order's price adjustment (negative for a discount)
    double net = 0;         ///< gross without tax, in whole units of the currency
    double vat = 0;         ///< the tax inside gross, in whole units of the currency
    double gross = 0;       ///< items + adjustment, never below 0
    bool operator==(const OrderTotals&) const = default;
};

/// The totals of `order` at the tax rate of `settings` (0 or less: no tax), in its currency.
OrderTotals totalsOf(const CustomerOrder& order, const AppSettings& settings);

}  // namespace corvane::store
