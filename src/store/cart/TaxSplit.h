#pragma once
// The tax of an order shared out over its lines, to the cent, so that the lines' taxes add up to the order's
// tax as the totals show it. Pure functions on values, callable from any thread.

#include <cstdint>
#include <vector>

namespace corvane::store {

/// The tax inside the tax-inclusive `amount` at `vatRatePercent` (0 or less: none), unrounded: the amount
/// less the amount without its tax, exactly as the order's totals work it out.
double taxInside(double amount, double vatRatePercent);

/// `amount` in whole cents as "%.2f" writes it: 131.845 (held as a little less in binary) is 13184.
std::int64_t centsOf(double amount);

/// The taxes, in cents, of the tax-inclusive `amounts` of one order's lines (in order, the price adjustment
/// among them as a line of its own), at `vatRatePercent`.
///
/// Each line's tax is first its own share (amount × rate / (1 + rate)) rounded to the cent. Rounding each line
/// on its own can lose or gain cents against the order's tax (the tax inside the amounts' sum, rounded to the
/// cent): that difference is given back one cent per line, to the lines whose shares lost the most to their
/// rounding when cents are missing, or gained the most when there are cents too many, the earlier line first
/// among equals. So the taxes add up to the order's tax, and no line's tax is a cent or more from its share.
/// Amounts must be finite.
std::vector<std::int64_t> splitTaxInCents(const std::vector<double>& amounts, double vatRatePercent);

}  // namespace corvane::store
