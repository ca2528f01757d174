#pragma once
// Orders whose subtotal and tax, each rounded on its own, would not add up to the total as shown: a tax of
// exactly half a cent (or half a yen) among them. One table for every place that shows an order's totals (the
// cart's totals column, the order PDF), each checking that the subtotal and the tax it shows add up to the
// total it shows. Header only.

#include <QChar>
#include <QString>

#include <cstdint>
#include <vector>

namespace corvane::test {

struct TaxTotalsRow {
    const char* name;
    const char* currency;
    double rate;
    std::vector<double> prices;  ///< one line each, quantity 1
    double adjustment;
    std::int64_t tax;    ///< in the currency's smallest unit, as shown
    std::int64_t total;  ///< likewise
};

inline const std::vector<TaxTotalsRow>& taxTotalsRows() {
    static const std::vector<TaxTotalsRow> rows = {
        {"2.55 at 20 %, a tax of half a cent", "GBP", 20, {2.55}, 0, 42, 255},
        {"20.25 at 20 %, a tax of half a cent", "GBP", 20, {20.25}, 0, 338, 2025},
        {"a discount down to 20.25 at 20 %", "GBP", 20, {120, 30}, -129.75, 338, 2025},
        {"1,730.00 at 8.25 %", "USD", 8.25, {850, 350, 350, 180}, 0, 13185, 173000},
        {"1,730.00 at 7.375 %", "USD", 7.375, {850, 350, 350, 180}, 0, 11882, 173000},
        {"no tax", "GBP", 0, {90.45}, 0, 0, 9045},
        {"a discount beyond the items", "GBP", 20, {100}, -150, 0, 0},
        {"a currency without cents, a tax of half a yen", "JPY", 20, {1005}, 0, 168, 1005},
    };
    return rows;
}

/// The amount of money `shown` ("£1,598.15", "-¥837") in its smallest units: its digits, with its sign.
inline std::int64_t shownUnits(const QString& shown) {
    std::int64_t units = 0;
    for (const QChar c : shown)
        if (c.isDigit()) units = units * 10 + c.digitValue();
    return shown.contains(QLatin1Char('-')) ? -units : units;
}

}  // namespace corvane::test
