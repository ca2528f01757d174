// The footer's texts and amounts, worked out from a real store without a window.
#include "CartFooterFixture.h"

#include "cart/footer/FooterRules.h"
#include "support/TaxTotalsRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace corvane;
using cart::TotalsRow;

namespace {

// Checks the functions that turn order amounts, payments, settings and typed text into what the
// footer shows and records. The totals tests fill a real store with a cart, an adjustment and tax
// settings, then compare the rows built from its order totals with expected text, while the other
// tests hand the functions plain values or the screen state. The table loops reuse one store, so a
// row has to set what it depends on and the totals loops clear the cart before the next row.
// Expected money is written as British text in pounds unless a row picks another currency or
// locale.
TotalsRow plain(const char* label, const char* value) {
    return {QString::fromUtf8(label), QString::fromUtf8(value), false};
}
// The strong flag marks the emphasised rows, which in the tables below are the total and the
// balance due. Both helpers decode UTF-8 because the expected amounts contain the pound sign,
// which is not ASCII.
TotalsRow strong(const char* label, const char* value) {
    return {QString::fromUtf8(label), QString::fromUtf8(value), true};
}

}  // namespace

using CartFooterRulesTest = test::CartFooterTest;

// Prices include tax, so the subtotal is worked back from the total. In the first row 120 + 80 -
// 50 gives 150, then 150 / 1.2 = 125 before tax and 25 of tax.
TEST_F(CartFooterRulesTest, totalsColumnWithTaxAdjustmentAndPayments) {
    struct Row {
        const char* name;
        std::vector<double> prices;
        double adjustment;
        double rate;
        const char* label;
        std::vector<double> payments;
        std::vector<TotalsRow> expected;
    };
    // The rows pin the edge cases: a discount larger than the items stops at zero rather than
    // giving -£50.00, a zero rate still shows its tax row, and an adjustment of 0 gets no row.
    // Paid and Balance due appear once a payment exists, and overpaying 450 with 500 shows a
    // balance of -£50.00.
    const std::vector<Row> rows = {
        {"discount",
         {120, 80},
         -50,
         20,
         "",
         {},
         {plain("Items", "£200.00"), plain("Adjustment", "-£50.00"), plain("Subtotal (ex VAT)", "£125.00"),
          plain("VAT @ 20%", "£25.00"), strong("Total (incl VAT)", "£150.00")}},
        {"discount beyond the items",
         {100},
         -150,
         20,
         "",
         {},
         {plain("Items", "£100.00"), plain("Adjustment", "-£150.00"), plain("Subtotal (ex VAT)", "£0.00"),
          plain("VAT @ 20%", "£0.00"), strong("Total (incl VAT)", "£0.00")}},
        {"no tax",
         {90},
         0,
         0,
         "",
         {},
         {plain("Items", "£90.00"), plain("Subtotal (ex VAT)", "£90.00"), plain("VAT @ 0%", "£0.00"),
          strong("Total (incl VAT)", "£90.00")}},
        {"own tax name, fractional rate",
         {225},
         0,
         12.5,
         "GST",
         {},
         {plain("Items", "£225.00"), plain("Subtotal (ex GST)", "£200.00"), plain("GST @ 12.5%", "£25.00"),
          strong("Total (incl GST)", "£225.00")}},
        {"sales tax of two decimals, written as set",
         {1855},
         0,
         8.25,
         "Sales tax",
         {},
         {plain("Items", "£1,855.00"), plain("Subtotal (ex Sales tax)", "£1,713.63"),
          plain("Sales tax @ 8.25%", "£141.37"), strong("Total (incl Sales tax)", "£1,855.00")}},
        {"part paid",
         {500},
         0,
         20,
         "",
         {200, 100},
         {plain("Items", "£500.00"), plain("Subtotal (ex VAT)", "£416.67"), plain("VAT @ 20%", "£83.33"),
          strong("Total (incl VAT)", "£500.00"), plain("Paid", "£300.00"), strong("Balance due", "£200.00")}},
        {"overpaid",
         {450},
         0,
         20,
         "",
         {500},
         {plain("Items", "£450.00"), plain("Subtotal (ex VAT)", "£375.00"), plain("VAT @ 20%", "£75.00"),
          strong("Total (incl VAT)", "£450.00"), plain("Paid", "£500.00"), strong("Balance due", "-£50.00")}},
    };
    for (const Row& row : rows) {
        useCart(row.prices);
        store->orderBook().setActivePriceAdjustment(row.adjustment);
        // Both tax settings are written for each row because they outlast clearCart(). An empty
        // label makes the texts fall back to "VAT", as the first row expects.
        editSettings([&](AppSettings& s) {
            s.vatRatePercent = row.rate;
            s.vatLabel = QString::fromUtf8(row.label);
        });
        for (double amount : row.payments) store->orderBook().addPayment(amount, QStringLiteral("Cash"));
        // The number of payments is passed beside their sum, since payments of 50 and -50 add up
        // to 0 just as no payments do.
        const auto shown =
            cart::totalsRows(store->orderBook().orderTotals(), store->orderBook().paidTotal(),
                             store->orderBook().activeOrder().payments.size(), store->catalogue().settings());
        // A fatal check, because the loop below indexes the expected rows by the size of the shown
        // ones.
        ASSERT_EQ(shown.size(), row.expected.size()) << row.name;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].label, row.expected[i].label) << row.name;
            EXPECT_EQ(shown[i].value, row.expected[i].value) << row.name;
            EXPECT_EQ(shown[i].strong, row.expected[i].strong) << row.name << " " << shown[i].label.toStdString();
        }
        // The next row must start without this row's order data: "overpaid" follows "part paid"
        // and expects £500.00 paid, not £800.00.
        store->orderBook().clearCart();
    }
}

// Rounding the subtotal and the tax separately could leave the printed column a penny out, so the
// sum is checked on the displayed texts and not on the underlying doubles. For 500 at 20% the
// column must read 416.67 + 83.33 = 500.00.
TEST_F(CartFooterRulesTest, theSubtotalAndTheTaxShownAddUpToTheTotalShown) {
    for (const test::TaxTotalsRow& row : test::taxTotalsRows()) {
        SCOPED_TRACE(row.name);
        useCart(row.prices);
        store->orderBook().setActivePriceAdjustment(row.adjustment);
        editSettings([&](AppSettings& s) {
            s.currencyCode = QString::fromLatin1(row.currency);
            s.vatRatePercent = row.rate;
        });
        // With a paid sum and count of 0 the column ends at the total, so no payment rows take
        // part in the lookup below.
        const auto shown = cart::totalsRows(store->orderBook().orderTotals(), 0, 0, store->catalogue().settings());
        // Finds a row by the start of its label, because the full label also carries the tax name
        // or rate. "Total" does not match "Subtotal (ex VAT)", as the prefix is case-sensitive and
        // tested from the first character. The "VAT" prefix relies on the empty tax label set by
        // the fixture.
        const auto units = [&](const char* label) {
            const auto it = std::ranges::find_if(shown, [&](const TotalsRow& r) { return r.label.startsWith(label); });
            EXPECT_NE(it, shown.end()) << label;
            // An ASSERT cannot be used in a lambda that returns a value, so a missing row is
            // reported above and -1 is returned instead of dereferencing the end iterator.
            return it == shown.end() ? -1 : test::shownUnits(it->value);
        };
        EXPECT_EQ(units("Subtotal") + units("VAT"), units("Total")) << units("Subtotal") << " + " << units("VAT");
        EXPECT_EQ(units("VAT"), row.tax);
        EXPECT_EQ(units("Total"), row.total);
        store->orderBook().clearCart();
    }
}

TEST_F(CartFooterRulesTest, buttonAndCollectionTexts) {
    // A copy, so the collections edited below never reach the store; the menu function reads them
    // from its argument.
    AppSettings settings = store->catalogue().settings();
    EXPECT_EQ(cart::paymentsButtonText(0), "Add Payment");
    EXPECT_EQ(cart::paymentsButtonText(1), "Payments (1)");
    EXPECT_EQ(cart::paymentsButtonText(2), "Payments (2)");

    settings.collections.clear();
    auto entries = cart::collectionMenuEntries(settings);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, "No collections — add them in Settings (Ctrl+,)");
    // The hint entry carries no preset, which is how a caller tells it from a collection that can
    // be chosen.
    EXPECT_FALSE(entries[0].preset);

    CollectionPreset family{QUuid::createUuid(), QStringLiteral("Family"), 450};
    CollectionPreset mini{QUuid::createUuid(), QStringLiteral("Mini"), 99.5};
    settings.collections = {family, mini};
    entries = cart::collectionMenuEntries(settings);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "Family — £450.00");
    EXPECT_EQ(entries[0].preset, family);
    EXPECT_EQ(entries[1].text, "Mini — £99.50");
}

// The arguments are the total, the paid sum and the number of payments. Unlike the totals column,
// which prints a negative balance when overpaid, the popover leaves the balance out once nothing
// is due.
TEST_F(CartFooterRulesTest, popoverShowsPaidAndTheBalanceOnlyWhileSomethingIsDue) {
    const AppSettings& s = store->catalogue().settings();
    auto summary = cart::paymentsSummary(500, 0, 0, s);
    EXPECT_FALSE(summary.paid);
    EXPECT_FALSE(summary.balance);

    summary = cart::paymentsSummary(500, 300, 2, s);
    EXPECT_EQ(summary.paid, "Paid £300.00");
    EXPECT_EQ(summary.balance, "Balance due £200.00");

    // Covers both sides of the limit: 500 paid of 500 leaves exactly 0, and 550 leaves -50.
    // Neither may show a balance.
    for (double paid : {500.0, 550.0}) {
        summary = cart::paymentsSummary(500, paid, 3, s);
        EXPECT_EQ(summary.paid, QStringLiteral("Paid ") + s.formatCurrency(paid));
        EXPECT_FALSE(summary.balance) << paid;
    }
    // A refund alone still counts as a payment taken.
    summary = cart::paymentsSummary(100, -50, 1, s);
    EXPECT_EQ(summary.paid, "Paid -£50.00");
    // A negative payment raises what is owed: 100 - (-50) = 150.
    EXPECT_EQ(summary.balance, "Balance due £150.00");
}

// An amount of 0 or an empty method is refused, while a negative amount is accepted as a refund.
// The check that enables the button and the function that records must agree on every row.
TEST_F(CartFooterRulesTest, theAddButtonRecordsOnlyAnAmountWithAMethod) {
    struct Row {
        double amount;
        const char* method;
        bool recorded;
    } rows[] = {{0, "Cash", false}, {50, "", false}, {-50, "Voucher", true}, {25.5, "Credit Card", true}};
    for (const Row& row : rows) {
        // Settling first keeps the effects checked below down to this row's attempt, without those
        // of a payment recorded by the row before.
        settle();
        // Payments pile up on the same order across the rows, so the count is compared with the
        // one before the attempt.
        const auto before = store->orderBook().activeOrder().payments.size();
        state.newPaymentAmount = row.amount;
        state.newPaymentMethod = QString::fromUtf8(row.method);
        EXPECT_EQ(cart::canAddPayment(row.amount, state.newPaymentMethod), row.recorded) << row.amount;
        EXPECT_EQ(cart::addEnteredPayment(store->orderBook(), state), row.recorded) << row.amount;
        EXPECT_EQ(store->orderBook().activeOrder().payments.size(), before + (row.recorded ? 1 : 0));
        EXPECT_EQ(effects(), row.recorded ? test::kFolioChanged : test::kNoEffects) << row.amount;
        if (!row.recorded) continue;
        EXPECT_EQ(store->orderBook().activeOrder().payments.back().amount, row.amount);
        EXPECT_EQ(store->orderBook().activeOrder().payments.back().method, row.method);
        EXPECT_EQ(state.newPaymentAmount, 0) << "the amount is cleared for the next payment";
        EXPECT_EQ(state.newPaymentMethod, row.method) << "the method stays chosen";
    }
    // The two recorded rows add up to -50 + 25.5 = -24.5, so the refused ones left nothing behind.
    EXPECT_EQ(store->orderBook().paidTotal(), -24.5);
}

// An empty optional means the text is refused, which differs from 0: blank text counts as 0, while
// "abc" has no value. "12,5" is refused in British English, where the comma groups thousands, but
// is 12.5 in German. Infinity, NaN and the overflowing "1e999" are refused too, so no such value
// reaches an amount.
TEST_F(CartFooterRulesTest, typedNumbersFollowTheLocale) {
    struct Row {
        const char* locale;
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Row> rows = {
        {"en_GB", "-50", -50},  {"en_GB", " 1,234.5 ", 1234.5}, {"en_GB", "", 0},        {"en_GB", "  ", 0},
        {"en_GB", "12,5", {}},  {"en_GB", "abc", {}},           {"en_GB", "1.2.3", {}},  {"en_GB", "inf", {}},
        {"en_GB", "nan", {}},   {"en_GB", "1e999", {}},         {"de_DE", "12,5", 12.5}, {"de_DE", "1.234,5", 1234.5},
        {"de_DE", "12.5.", {}},
    };
    for (const Row& row : rows) {
        // Hides the fixture's member of the same name; the parser is handed its locale explicitly.
        const QLocale locale(QString::fromLatin1(row.locale));
        EXPECT_EQ(cart::parseTypedNumber(QString::fromUtf8(row.text), locale), row.value)
            << row.locale << " '" << row.text << "'";
    }
    const QLocale german(QStringLiteral("de_DE"));
    // Typed numbers are not padded to two decimals as prices are, so -1234.5 keeps a single
    // decimal.
    EXPECT_EQ(cart::typedNumberText(-1234.5, german), "-1.234,5");
    EXPECT_EQ(cart::typedNumberText(0, german), "0");
    // An adjustment or payment typed as a signed zero is 0, and one stored so by an older version shows as 0.
    for (const char* typed : {"-0", "-0.00", " -0 "}) {
        const auto value = cart::parseTypedNumber(QString::fromLatin1(typed), QLocale(QStringLiteral("en_GB")));
        ASSERT_EQ(value, 0.0) << typed;
        // -0.0 compares equal to 0.0, so the check above cannot see a leftover sign and the sign
        // bit has to be tested by itself.
        EXPECT_FALSE(std::signbit(*value)) << typed;
    }
    EXPECT_EQ(cart::typedNumberText(-0.0, german), "0");
}
