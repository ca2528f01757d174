#include "store/cart/TaxSplit.h"

#include "platform/Format.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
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

/// Whole units, wide enough that a line of the largest amount a record takes (10^18, in thousandths) and the sum
/// of any number of them are held exactly.
using Units = __int128;

/// The most units, either way, that one amount is held as: far beyond any amount a record takes, and small
/// enough that sums of them stay far inside the type.
constexpr Units kUnitsBound = Units(1) << 100;

/// The whole number `units` (or an infinity) as Units, held inside ±kUnitsBound.
Units unitsValue(double units) {
    constexpr double kBound = 1267650600228229401496703205376.0;  // 2^100
    if (std::isnan(units)) return 0;
    if (units >= kBound) return kUnitsBound;
    if (units <= -kBound) return -kUnitsBound;
    return static_cast<Units>(units);
}

/// `a` + `b`, held at the ends of the type instead of overflowing.
Units plus(Units a, Units b) {
    Units sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Symmetric, so that a sum held at an end can be negated.
    const Units most = ~(Units(1) << 127);
    return b > 0 ? most : -most;
}

/// The tax share of `amount` at `rate` (a fraction), unrounded; finite for every finite amount and rate.
double shareOf(double amount, double rate) {
    const double share = amount * rate / (1 + rate);
    // amount × rate alone can pass the largest double; the fraction of the amount never does.
    return std::isfinite(share) ? share : amount * (rate / (1 + rate));
}

/// Gives `missing` units to `units` in proportion to the lines' shares, each line a whole number of them towards
/// zero; the units that rounding down left are returned. Only rounding in the binary amounts themselves, at
/// amounts of many digits, misses more units than there are lines: those belong to the lines whose shares have
/// the digits, not to the small lines beside them.
Units giveByShare(std::vector<Units>& units, const std::vector<double>& shares, Units missing) {
    long double whole = 0;
    for (const double share : shares) whole += std::abs(static_cast<long double>(share));
    if (!(whole > 0)) return missing;
    const auto total = static_cast<long double>(missing);
    for (std::size_t i = 0; i < units.size(); ++i) {
        const long double part = std::trunc(total * (std::abs(static_cast<long double>(shares[i])) / whole));
        const Units given = unitsValue(static_cast<double>(part));
        units[i] = plus(units[i], given);
        missing = plus(missing, -given);
    }
    return missing;
}

}  // namespace

double amountOfUnits(double units, int decimals) { return units / unitsPerWhole(decimals); }

std::vector<double> splitTaxInUnits(const std::vector<double>& amounts, double vatRatePercent, int decimals) {
    const double rate = vatRatePercent / 100;
    const double scale = unitsPerWhole(decimals);
    const std::size_t count = amounts.size();
    if (rate <= 0 || count == 0) return std::vector<double>(count, 0.0);
    std::vector<double> shares(count);
    std::vector<Units> units(count);
    // What rounding did to each line's share, in units: above zero it lost, below zero it gained.
    std::vector<double> lost(count);
    // Added up in the order the totals add the lines, so that the order's tax is theirs to the last bit.
    double sum = 0;
    Units rounded = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += amounts[i];
        shares[i] = shareOf(amounts[i], rate);
        const double shown = unitsOf(shares[i], decimals);
        units[i] = unitsValue(shown);
        rounded = plus(rounded, units[i]);
        // Two shares that lost the same third of a unit may differ in their last bits: that is no difference.
        lost[i] = std::round((shares[i] * scale - shown) * 1e6) / 1e6;
        if (!std::isfinite(lost[i])) lost[i] = 0;
    }
    Units missing = plus(unitsValue(unitsOf(taxInside(sum, vatRatePercent), decimals)), -rounded);
    const Units lines = static_cast<Units>(count);
    if (missing > lines || missing < -lines) missing = giveByShare(units, shares, missing);
    if (missing != 0) {
        // Whole rounds first, every line a unit a round; what is left goes a unit a line to the lines whose
        // shares lost (or gained) the most, the earlier line first among equals.
        const Units rounds = missing / lines;
        if (rounds != 0)
            for (Units& line : units) line = plus(line, rounds);
        missing -= rounds * lines;
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t(0));
        const bool give = missing > 0;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return give ? lost[a] > lost[b] : lost[a] < lost[b]; });
        const auto left = static_cast<std::size_t>(give ? missing : -missing);
        for (std::size_t next = 0; next < left; ++next) units[order[next]] += give ? 1 : -1;
    }
    std::vector<double> taxes(count);
    std::transform(units.begin(), units.end(), taxes.begin(), [](Units u) { return static_cast<double>(u); });
    return taxes;
}

}  // namespace corvane::store
