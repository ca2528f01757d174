/*
 * Turns an order's totals and payments, the settings and typed text into the strings and small
 * values the cart footer shows. Amounts for display go through the settings' currency format,
 * while typed amounts pass through a locale reader and writer that fit each other. One rule,
 * canAddPayment, decides both whether a typed payment may be recorded and whether its button is
 * enabled. Recording that payment is the one step here that changes an order or the screen's
 * state.
 */
#include "cart/footer/FooterRules.h"

#include "cart/CartScreenState.h"
#include "model/TaxText.h"
#include "platform/Format.h"
#include "store/OrderBook.h"

namespace corvane::cart {

// With a total of 500, one payment of 300 and no adjustment this gives six rows, ending in Paid
// 300 and Balance due 200. TotalsColumn measures its room by calling this with an adjustment and
// one payment, so a new conditional row must also appear for those inputs.
std::vector<TotalsRow> totalsRows(const store::OrderTotals& totals, double paid, std::size_t paymentCount,
                                  const AppSettings& settings) {
    const QString tax = taxName(settings);
    auto row = [&](QString label, double value, bool strong = false) {
        return TotalsRow{std::move(label), settings.formatCurrency(value), strong};
    };
    std::vector<TotalsRow> rows;
    rows.push_back(row(QStringLiteral("Items"), totals.items));
    if (totals.adjustment != 0) rows.push_back(row(QStringLiteral("Adjustment"), totals.adjustment));
    rows.push_back(row(QStringLiteral("Subtotal (ex %1)").arg(tax), totals.net));
    rows.push_back(row(taxRowLabel(settings), totals.vat));
    rows.push_back(row(QStringLiteral("Total (incl %1)").arg(tax), totals.gross, true));
    // The number of payments decides, not their sum: payments of 50 and -50 add up to 0 and still
    // show both rows.
    if (paymentCount > 0) {
        rows.push_back(row(QStringLiteral("Paid"), paid));
        rows.push_back(row(QStringLiteral("Balance due"), totals.gross - paid, true));
    }
    return rows;
}

QString paymentsButtonText(std::size_t paymentCount) {
    if (paymentCount == 0) return QStringLiteral("Add Payment");
    return QStringLiteral("Payments (%1)").arg(static_cast<qulonglong>(paymentCount));
}

// Never empty: without collections it holds one entry whose missing preset marks it as a hint.
// Each real entry carries its own copy of the preset.
std::vector<CollectionMenuEntry> collectionMenuEntries(const AppSettings& settings) {
    if (settings.collections.empty())
        return {{QStringLiteral("No collections \u2014 add them in Settings (Ctrl+,)"), std::nullopt}};
    std::vector<CollectionMenuEntry> entries;
    for (const CollectionPreset& preset : settings.collections)
        entries.push_back({preset.name + QStringLiteral(" \u2014 ") + settings.formatCurrency(preset.price), preset});
    return entries;
}

// The balance line goes once the order is paid in full: 550 paid on 500 shows no balance here,
// while totalsRows shows -50.
PaymentsSummary paymentsSummary(double gross, double paid, std::size_t paymentCount, const AppSettings& settings) {
    PaymentsSummary summary;
    if (paymentCount == 0) return summary;
    summary.paid = QStringLiteral("Paid ") + settings.formatCurrency(paid);
    if (gross > paid) summary.balance = QStringLiteral("Balance due ") + settings.formatCurrency(gross - paid);
    return summary;
}

// Negative amounts pass, so money given back can be recorded too.
bool canAddPayment(double amount, const QString& method) { return amount != 0 && !method.isEmpty(); }

bool addEnteredPayment(store::OrderBook& orders, CartScreenState& state) {
    if (!canAddPayment(state.newPaymentAmount, state.newPaymentMethod)) return false;
    orders.addPayment(state.newPaymentAmount, state.newPaymentMethod);
    // Cleared only after the payment has been handed over, and before notify, so that listeners
    // redraw from an amount of 0.
    state.newPaymentAmount = 0;
    state.notify();
    return true;
}

// The refusal keeps its reason, from which the number field words its notice; parseTypedNumber
// drops it for callers that need only the value.
std::expected<double, ui::EntryRefusal> readTypedAmount(const QString& text, const QLocale& locale) {
    if (text.trimmed().isEmpty()) return 0.0;
    return ui::readAmount(text, platform::NumberSyntax::localeGrouped, locale);
}

std::optional<double> parseTypedNumber(const QString& text, const QLocale& locale) {
    const auto value = readTypedAmount(text, locale);
    // The test asks whether there is a value, not whether it is 0: empty text gives an optional
    // holding 0, not an empty one.
    return value ? std::optional<double>(*value) : std::nullopt;
}

// Writes the fewest decimals that read back as the same number, without an exponent: 12.50 becomes
// 12.5 in an English locale. Group separators may appear, which readTypedAmount accepts.
QString typedNumberText(double value, const QLocale& locale) {
    // An amount stored as -0.0 by an older version reads "0", not "-0".
    return locale.toString(platform::format::withoutNegativeZero(value), 'f', QLocale::FloatingPointShortest);
}

}  // namespace corvane::cart
