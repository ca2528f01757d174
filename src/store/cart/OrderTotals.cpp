#include "store/cart/OrderTotals.h"

#include "store/cart/TaxSplit.h"

namespace corvane::store {

OrderTotals totalsOf(const CustomerOrder& order, double vatRatePercent) {
    OrderTotals totals;
    for (const CartItem& line : order.cart) totals.items += line.price * static_cast<double>(line.quantity);
    totals.adjustment = order.priceAdjustment;
    const double sum = totals.items + totals.adjustment;
    totals.gross = sum >= 0 ? sum : 0;
    const double rate = vatRatePercent / 100;
    totals.net = rate > 0 ? totals.gross / (1 + rate) : totals.gross;
    totals.vat = taxInside(totals.gross, vatRatePercent);
    return totals;
}

}  // namespace corvane::store
