#pragma once
// The cart footer's rules without a window: the texts of the totals column, the payments button and the
// collection menu, the payments popover's summary lines and when a typed payment can be recorded, and the
// reading of numbers typed in the user's locale. Plain functions over values; main thread or any.

#include "model/AppSettings.h"
#include "model/CollectionPreset.h"
#include "store/cart/OrderTotals.h"
#include "ui/EntryRefusal.h"

#include <QLocale>
#include <QString>

#include <cstddef>
#include <expected>
#include <optional>
#include <vector>

namespace corvane::store {
class OrderBook;
}

namespace corvane::cart {

class CartScreenState;

/// One row of the totals column.
struct TotalsRow {
    QString label;
    QString value;        ///< the amount in the settings currency
    bool strong = false;  ///< the total and the balance stand out
    bool operator==(const TotalsRow&) const = default;
};

/// The totals column of an order with `totals`, `paymentCount` payments summing to `paid`: Items, the
/// Adjustment when it is not 0, the subtotal without tax, the tax, the total, and Paid and the balance (not
/// clamped: an overpaid order shows a negative balance) only when a payment was taken.
std::vector<TotalsRow> totalsRows(const store::OrderTotals& totals, double paid, std::size_t paymentCount,
                                  const AppSettings& settings);

/// "Add Payment" with no payments, else "Payments (N)".
QString paymentsButtonText(std::size_t paymentCount);

/// One entry of the Add Collection menu: a preset to choose, or the hint shown when there is none.
struct CollectionMenuEntry {
    QString text;
    std::optional<CollectionPreset> preset;  ///< none: the disabled hint
};
std::vector<CollectionMenuEntry> collectionMenuEntries(const AppSettings& settings);

/// The payments popover's lines that depend on the amounts.
struct PaymentsSummary {
    std::optional<QString> paid;     ///< "Paid £300.00" once a payment is taken
    std::optional<QString> balance;  ///< "Balance due £200.00" while the total is above what was paid
};
PaymentsSummary paymentsSummary(double gross, double paid, std::size_t paymentCount, const AppSettings& settings);

/// A payment can be recorded once an amount other than 0 is typed and a method is chosen.
bool canAddPayment(double amount, const QString& method);
/// The Add button of the payments popover: records the typed payment on the active order when it can be
/// recorded, then clears the amount and keeps the method for the next one. True when one was recorded.
bool addEnteredPayment(store::OrderBook& orders, CartScreenState& state);

/// An amount typed in `locale`'s format (group separators allowed, blanks around ignored). Empty text reads
/// as 0, like the "0" its field shows then, and so does "-0"; text that is no finite number is refused as no
/// number, an amount beyond the money limit as too large.
std::expected<double, ui::EntryRefusal> readTypedAmount(const QString& text, const QLocale& locale);
/// The amount readTypedAmount reads, none when it refuses the text.
std::optional<double> parseTypedNumber(const QString& text, const QLocale& locale);
/// `value` as `locale` writes it, with as many decimals as it needs.
QString typedNumberText(double value, const QLocale& locale);

}  // namespace corvane::cart
