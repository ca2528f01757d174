#pragma once
// The five totals of one customer order. Pure function on values, callable from any thread.

#include "model/CustomerOrder.h"

namespace corvane::store {

/// Prices include tax and nothing is rounded.
struct OrderTotals {
    double items = 0;       ///< sum of price × quantity over the lines, in cart order
    double adjustment = 0;  ///< the order's price adjustment (negative for a discount)
    double net = 0;         ///< gross without tax
    double vat = 0;         ///< the tax inside gross
    double gross = 0;       ///< items + adjustment, never below 0
    bool operator==(const OrderTotals&) const = default;
};

/// The totals of `order` with the tax rate `vatRatePercent` (0 or less: no tax).
OrderTotals totalsOf(const CustomerOrder& order, double vatRatePercent);

}  // namespace corvane::store
