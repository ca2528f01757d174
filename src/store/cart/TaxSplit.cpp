#include "store/cart/TaxSplit.h"

#include "platform/Format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace corvane::store {

double taxInside(double amount, double vatRatePercent) {
    const double rate = vatRatePercent / 100;
    return rate > 0 ? amount - amount / (1 + rate) : 0;
}

double unitsOf(double amount, int decimals) {
    if (!std::isfinite(amount)) return amount;
    // Read back from the digits Qt writes for money (formatCurrency), so that a unit here is the unit a person
    // sees: the C locale's digits are every locale's, with no group separators.
    QString text = QLocale::c().toString(amount, 'f', decimals);
    text.remove(QLatin1Char('.'));
    return platform::format::withoutNegativeZero(text.toDouble());
}

namespace {

/// 10^`decimals`: the units of one whole amount.
double unitsPerWhole(int decimals) {
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    return scale;
}

/// The whole number `units` as an integer, saturating at the ends of the integer range.
std::int64_t saturated(double units) {
    // 2^63 is a double; the largest int64 is not.
    constexpr double kBeyond = 9223372036854775808.0;
    if (!(units < kBeyond)) return std::numeric_limits<std::int64_t>::max();
    if (units < -kBeyond) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(units);
}

}  // namespace

double amountOfUnits(double units, int decimals) { return units / unitsPerWhole(decimals); }

std::vector<std::int64_t> splitTaxInUnits(const std::vector<double>& amounts, double vatRatePercent, int decimals) {
    const double rate = vatRatePercent / 100;
    const double scale = unitsPerWhole(decimals);
    const std::size_t count = amounts.size();
    std::vector<std::int64_t> units(count, 0);
    if (rate <= 0 || count == 0) return units;
    // What rounding did to each line's share, in units: above zero it lost, below zero it gained.
    std::vector<double> lost(count);
    // Added up in the order the totals add the lines, so that the order's tax is theirs to the last bit.
    double sum = 0;
    std::int64_t rounded = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += amounts[i];
        const double share = amounts[i] * rate / (1 + rate);
        units[i] = saturated(unitsOf(share, decimals));
        rounded += units[i];
        // Two shares that lost the same third of a unit may differ in their last bits: that is no difference.
        lost[i] = std::round((share * scale - double(units[i])) * 1e6) / 1e6;
    }
    std::int64_t missing = saturated(unitsOf(taxInside(sum, vatRatePercent), decimals)) - rounded;
    if (missing == 0) return units;
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    const bool give = missing > 0;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return give ? lost[a] > lost[b] : lost[a] < lost[b]; });
    // At most about half a unit per line is missing; going round again keeps the sum right whatever it is.
    for (std::size_t next = 0; missing != 0; next = (next + 1) % count) {
        units[order[next]] += give ? 1 : -1;
        missing += give ? -1 : 1;
    }
    return units;
}

}  // namespace corvane::store
