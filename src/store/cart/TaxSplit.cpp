#include "store/cart/TaxSplit.h"

#include "platform/Format.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvane::store {

double taxInside(double amount, double vatRatePercent) {
    const double rate = vatRatePercent / 100;
    return rate > 0 ? amount - amount / (1 + rate) : 0;
}

std::int64_t centsOf(double amount) {
    // Read back from the text the documents write, so that a cent here is the cent a reader sees.
    const QString text = platform::format::f2(amount);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const std::int64_t whole = text.left(point).toLongLong();
    const std::int64_t cents = text.mid(point + 1).toLongLong();
    return text.startsWith(QLatin1Char('-')) ? whole * 100 - cents : whole * 100 + cents;
}

std::vector<std::int64_t> splitTaxInCents(const std::vector<double>& amounts, double vatRatePercent) {
    const double rate = vatRatePercent / 100;
    const std::size_t count = amounts.size();
    std::vector<std::int64_t> cents(count, 0);
    if (rate <= 0 || count == 0) return cents;
    // What rounding did to each line's share, in cents: above zero it lost, below zero it gained.
    std::vector<double> lost(count);
    // Added up in the order the totals add the lines, so that the order's tax is theirs to the last bit.
    double sum = 0;
    std::int64_t rounded = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += amounts[i];
        const double share = amounts[i] * rate / (1 + rate);
        cents[i] = centsOf(share);
        rounded += cents[i];
        // Two shares that lost the same third of a cent may differ in their last bits: that is no difference.
        lost[i] = std::round((share * 100 - double(cents[i])) * 1e6) / 1e6;
    }
    std::int64_t missing = centsOf(taxInside(sum, vatRatePercent)) - rounded;
    if (missing == 0) return cents;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    const bool give = missing > 0;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return give ? lost[a] > lost[b] : lost[a] < lost[b]; });
    // At most about half a cent per line is missing; going round again keeps the sum right whatever it is.
    for (std::size_t next = 0; missing != 0; next = (next + 1) % count) {
        cents[order[next]] += give ? 1 : -1;
        missing += give ? -1 : 1;
    }
    return cents;
}

}  // namespace corvane::store
