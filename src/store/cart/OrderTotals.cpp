#include "store/cart/OrderTotals.h"

#include "model/AppSettings.h"
#include "store/cart/TaxSplit.h"

namespace corvane::store {

OrderTotals totalsOf(const CustomerOrder& order, const AppSettings& settings) {
    OrderTotals totals;
    for (const CartItem& line : order.cart) totals.items += line.price * static_cast<double>(line.quantity);
    totals.adjustment = order.priceAdjustment;
    const double sum = totals.items + totals.adjustment;
    totals.gross = sum >= 0 ? sum : 0;
    // The subtotal and the tax each rounded on their own can be a unit off the total (of 20.25 at 20 %,
    // 16.875 + 3.375 shows as 16.88 + 3.38): the tax is rounded once and the subtotal is what is left.
    const int decimals = settings.moneyDecimals();
    const double tax = unitsOf(taxInside(totals.gross, settings.vatRatePercent), decimals);
    totals.vat = amountOfUnits(tax, decimals);
    totals.net = amountOfUnits(unitsOf(totals.gross, decimals) - tax, decimals);
    return totals;
}

}  // namespace corvane::store
