// The order's tax shared out over its lines at the amounts a record takes: one pass whatever the amounts, whole
// units that add up to the order's tax, and lines of ordinary amounts beside lines of many digits keeping their
// own share.
#include "model/CustomerOrder.h"
#include "store/cart/TaxSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace corvane;
using namespace corvane::store;

namespace {

/// The largest amount of one line: the largest price times the most units.
constexpr double kLargestLine = kMoneyLimit * double(kQuantityLimit);

/// 10^`decimals`.
double scaleOf(int decimals) { return std::pow(10.0, decimals); }

TEST(TaxSplitTest, amountsAtTheLimitsARecordTakesAreSharedOutInOnePass) {
    struct Row {
        std::string name;
        std::vector<double> amounts;
        double rate;
        int decimals;
    };
    std::vector<double> many;
    for (int i = 0; i < 500; ++i) many.insert(many.end(), {kLargestLine, -kMoneyLimit, 19.99, kLargestLine / 3});
    const std::vector<Row> rows{
        {"a line of the largest price times the most units, and the largest discount",
         {kLargestLine, -kMoneyLimit},
         20,
         2},
        {"the largest line both ways", {kLargestLine, -kLargestLine, kLargestLine, 12.5}, 20, 2},
        {"thousandths", {kLargestLine, kLargestLine, -kMoneyLimit, 0.005}, 17.5, 3},
        {"yen", {kLargestLine, -kMoneyLimit, 505}, 8, 0},
        {"two thousand lines of every size", many, 20, 2},
        {"a rate whose product with the amount passes the largest double", {kLargestLine, 10}, 1e300, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double scale = scaleOf(row.decimals);
        const std::vector<double> taxes = splitTaxInUnits(row.amounts, row.rate, row.decimals);
        ASSERT_EQ(taxes.size(), row.amounts.size());
        double sum = 0;
        long double taxed = 0;
        for (std::size_t i = 0; i < taxes.size(); ++i) {
            sum += row.amounts[i];
            taxed += taxes[i];
            EXPECT_EQ(taxes[i], std::trunc(taxes[i])) << "line " << i;
            const double share = row.amounts[i] * (row.rate / (100 + row.rate)) * scale;
            // A line of ordinary amounts keeps its own share to within a unit, however large the lines beside it;
            // a line of more digits than a double holds, to within those digits.
            EXPECT_LE(std::abs(taxes[i] - share), std::max(1.0, std::abs(share) * 1e-12))
                << "line " << i << " of " << row.amounts[i] << ": " << taxes[i] << " for " << share;
        }
        const double orderTax = unitsOf(taxInside(sum, row.rate), row.decimals);
        EXPECT_LE(std::abs(double(taxed) - orderTax), std::max(1.0, std::abs(orderTax) * 1e-15))
            << double(taxed) << " against " << orderTax;
    }
}

}  // namespace
