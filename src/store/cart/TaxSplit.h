#pragma once
// Money in whole units of its currency (cents, or yen), rounded as it is shown; and the tax of an order shared
// out over its lines to the unit, so that the lines' taxes add up to the order's tax as the totals show it. Pure
// functions on values, callable from any thread.

#include <vector>

namespace corvane::store {

/// The tax inside the tax-inclusive `amount` at `vatRatePercent` (0 or less: none), unrounded: the amount
/// less the amount without its tax.
double taxInside(double amount, double vatRatePercent);

/// `amount` in whole units of 10^-`decimals` (cents for 2), as money with that many decimals is shown: the
/// amount as held in binary, rounded to the nearest unit, an exact half away from zero. 2.125 is 213 cents;
/// 0.425, held as a little less, is 42; -0.001 is 0. A whole number, exact up to 2^53 units; `amount` itself
/// when it is not finite.
double unitsOf(double amount, int decimals);
/// `units` whole units of 10^-`decimals` as an amount: the double nearest to it, which is shown as those units.
double amountOfUnits(double units, int decimals);

/// The taxes, in whole units of 10^-`decimals` (cents for 2), of the tax-inclusive `amounts` of one order's lines
/// (in order, the price adjustment among them as a line of its own), at `vatRatePercent`.
///
/// Each line's tax is first its own share (amount × rate / (1 + rate)) rounded to the unit as unitsOf rounds.
/// Rounding each line on its own can lose or gain units against the order's tax (the tax inside the amounts'
/// sum, rounded to the unit): that difference is given back one unit per line, to the lines whose shares lost
/// the most to their rounding when units are missing, or gained the most when there are units too many, the
/// earlier line first among equals. So the taxes add up to the order's tax, and no line's tax is a unit or
/// more from its share. Only at amounts past the digits a double holds exactly (past 2^53 units) can the
/// difference be more units than there are lines: it is then shared out in proportion to the lines' shares,
/// in whole units, before the rest goes a unit a line. The work is one pass over the lines (and a sort of them),
/// whatever the amounts; the sum is exact, and each tax is the double nearest to its units. Amounts must be
/// finite.
std::vector<double> splitTaxInUnits(const std::vector<double>& amounts, double vatRatePercent, int decimals);

}  // namespace corvane::store
