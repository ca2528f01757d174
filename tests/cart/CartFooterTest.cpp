// The footer as a person uses it: buttons, menus, the payments popover and the adjustment field, checked
// against what the store then holds.
#include "CartFooterFixture.h"

#include "cart/CartFooter.h"
#include "cart/footer/FooterRules.h"
#include "cart/footer/PaymentsPanel.h"
#include "cart/footer/TotalsColumn.h"
#include "cart/footer/TypedNumberField.h"
#include "support/MoneyEntryRows.h"
#include "ui/Button.h"
#include "ui/EntryNotice.h"
#include "ui/Popover.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvane;

// Runs the real footer widget over a real store and screen state, and drives it with clicks and
// keystrokes. Input goes through the widget into the order or the state, and the tests then read
// the store, the state and the texts the footer shows in return. The footer is built on the
// store's parts, so it is created after the base set-up and destroyed before the base tear-down.
// Tests that look at effects or a pending save settle the store first, so that earlier steps do
// not count.
class CartFooterWidgetTest : public test::CartFooterTest {
protected:
    void SetUp() override {
        CartFooterTest::SetUp();
        footer = std::make_unique<cart::CartFooter>(store->orderBook(), store->catalogue(), *store, state);
        footer->resize(700, 260);
        footer->show();
    }
    void TearDown() override {
        footer.reset();
        // No event loop runs between tests, so widgets queued with deleteLater() would linger.
        // They are deleted here, while the store they may refer to still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CartFooterTest::TearDown();
    }
    // Joins label and value as "Items=£120.00", so a test can compare the whole column or look for
    // one row. The strong flag is left out.
    QStringList shownTotals() const {
        QStringList out;
        for (const auto& row : footer->totalsColumn()->rows()) out << row.label + QLatin1Char('=') + row.value;
        return out;
    }
    /// Types `text` into `field` as keystrokes replacing what it held.
    static void typeInto(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    std::unique_ptr<cart::CartFooter> footer;
};

TEST_F(CartFooterWidgetTest, customItemsAppearAsLinesAndBringTheTotalsColumn) {
    // isHidden() reports whether the column itself was hidden, whereas isVisible() would also
    // depend on its parents.
    EXPECT_TRUE(footer->totalsColumn()->isHidden()) << "an empty cart shows no totals";
    EXPECT_EQ(footer->paymentsButton()->text(), "Add Payment");

    footer->customItemButton()->click();
    footer->customItemButton()->click();
    const auto& cart = store->orderBook().activeOrder().cart;
    ASSERT_EQ(cart.size(), 2u);
    // Two otherwise identical lines need their own ids, since the price changes below address a
    // line by id.
    EXPECT_NE(cart[0].id, cart[1].id);
    for (const CartItem& line : cart) {
        EXPECT_EQ(line.title, "Custom item");
        EXPECT_EQ(line.kind, CartLineKind::custom);
        EXPECT_EQ(line.price, 0);
        EXPECT_EQ(line.quantity, 1);
    }
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_FALSE(footer->totalsColumn()->isHidden());

    // The column follows every change of the order: a price typed in a row elsewhere, and the tax settings.
    // Ids copied first: every store operation replaces the orders, and `cart` with them.
    const QUuid first = cart[0].id, second = cart[1].id;
    store->orderBook().setCartLinePrice(-30, first);
    store->orderBook().setCartLinePrice(150, second);
    editSettings([](AppSettings& s) { s.vatLabel = QStringLiteral("GST"); });
    // A line may have a negative price: -30 + 150 = 120, which at 20% splits into 100 and 20. No
    // refresh is called, so the column must have followed the store by itself.
    EXPECT_EQ(shownTotals(), (QStringList{"Items=£120.00", "Subtotal (ex GST)=£100.00", "GST @ 20%=£20.00",
                                          "Total (incl GST)=£120.00"}));

    store->orderBook().clearCart();
    EXPECT_TRUE(footer->totalsColumn()->isHidden());
}

TEST_F(CartFooterWidgetTest, choosingACollectionOnlyAsksTheScreen) {
    const CollectionPreset family{QUuid::createUuid(), QStringLiteral("Family"), 450};
    editSettings([&](AppSettings& s) { s.collections = {family}; });
    // Takes the settings change out of the effects, so the check after the trigger sees just what
    // choosing a collection did.
    settle();

    // The test owns the menu and frees it when the test body ends, before TearDown() destroys the
    // footer.
    std::unique_ptr<QMenu> menu(footer->makeCollectionMenu());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Family — £450.00");
    menu->actions()[0]->trigger();
    EXPECT_EQ(state.pendingCollection, family);
    EXPECT_TRUE(store->orderBook().activeOrder().cart.empty()) << "the line is added once the dialog is answered";
    EXPECT_EQ(effects(), test::kNoEffects);

    editSettings([](AppSettings& s) { s.collections.clear(); });
    // A menu made now reads the settings as they are now. With no collections it holds the single
    // hint entry, which must be disabled because there is nothing to choose.
    menu.reset(footer->makeCollectionMenu());
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

// Follows one order of £500.00 through a rejected entry, an overpayment, a refund and a removal,
// with the popover open throughout. Typing goes to the screen state, and the order changes when
// Add or a remove button is clicked.
TEST_F(CartFooterWidgetTest, paymentsAreRecordedAndRemovedInThePopover) {
    useCart({500});
    // Set before the popover opens, to show that the panel takes up a method already held in the
    // state.
    state.newPaymentMethod = QStringLiteral("Credit Card");

    footer->paymentsButton()->click();
    ASSERT_TRUE(state.showPaymentsPopover);
    ASSERT_TRUE(footer->paymentsPopover()->isOpen());
    cart::PaymentsPanel* panel = footer->paymentsPanel();
    EXPECT_EQ(panel->methodPicker()->currentText(), "Credit Card");
    EXPECT_FALSE(panel->addButton()->isEnabled()) << "no amount typed yet";

    typeInto(panel->amountField(), QStringLiteral("abc"));
    EXPECT_EQ(state.newPaymentAmount, 0);
    EXPECT_FALSE(panel->addButton()->isEnabled()) << "text that is no number records nothing";

    typeInto(panel->amountField(), QStringLiteral("1,200.5"));
    // The state is updated while typing, without Return, which lets the Add button become enabled
    // straight away.
    EXPECT_EQ(state.newPaymentAmount, 1200.5);
    ASSERT_TRUE(panel->addButton()->isEnabled());
    panel->methodPicker()->setCurrentText(QStringLiteral("Cash"));
    // Setting the text in code does not emit activated(), which Qt sends for a user's choice, so
    // the signal is emitted by hand to pass "Cash" on.
    Q_EMIT panel->methodPicker()->activated(panel->methodPicker()->currentIndex());
    panel->addButton()->click();

    ASSERT_EQ(store->orderBook().activeOrder().payments.size(), 1u);
    EXPECT_EQ(store->orderBook().activeOrder().payments[0].amount, 1200.5);
    EXPECT_EQ(store->orderBook().activeOrder().payments[0].method, "Cash");
    // Recording resets the amount in the state to 0. The field must show that, and the button is
    // disabled again, so a second click cannot record the same payment twice.
    EXPECT_EQ(panel->amountField()->text(), "0");
    EXPECT_FALSE(panel->addButton()->isEnabled());
    EXPECT_TRUE(footer->paymentsPopover()->isOpen()) << "adding keeps the popover open";
    EXPECT_EQ(footer->paymentsButton()->text(), "Payments (1)");
    // 500 - 1200.5 = -700.5, so the overpayment shows as a negative balance.
    EXPECT_TRUE(shownTotals().contains("Balance due=-£700.50"));

    // Refunds the overpayment. The method need not be chosen again, because "Cash" stays in the
    // state after the first payment.
    typeInto(panel->amountField(), QStringLiteral("-700.5"));
    panel->addButton()->click();
    ASSERT_EQ(panel->removeButtons().size(), 2);
    // The first button belongs to the first payment, so 1200.5 goes and the refund of -700.5
    // remains.
    panel->removeButtons()[0]->click();
    // Carries out pending deferred deletions, so that buttons discarded with the removed payment
    // are gone before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(store->orderBook().activeOrder().payments.size(), 1u);
    EXPECT_EQ(store->orderBook().activeOrder().payments[0].amount, -700.5);
    EXPECT_EQ(panel->removeButtons().size(), 1);

    footer->paymentsPopover()->close();
    EXPECT_FALSE(state.showPaymentsPopover) << "however the popover closes, the flag is cleared";
}

TEST_F(CartFooterWidgetTest, thePickerOffersTheStudiosMethods) {
    footer->paymentsButton()->click();
    cart::PaymentsPanel* panel = footer->paymentsPanel();
    EXPECT_EQ(panel->methodPicker()->count(), 7);
    EXPECT_EQ(panel->methodPicker()->currentIndex(), -1) << "no method chosen yet";

    editSettings([](AppSettings& s) { s.paymentMethods.clear(); });
    state.newPaymentMethod.clear();
    state.newPaymentAmount = 20;
    // Assigning the state's fields tells nobody; notify() is what makes the open panel read them
    // again.
    state.notify();
    EXPECT_EQ(panel->methodPicker()->count(), 0);
    EXPECT_FALSE(panel->addButton()->isEnabled()) << "without methods nothing can be recorded";
}

// The adjustment is stored as it is typed, while tidying the field's text waits until editing is
// finished.
TEST_F(CartFooterWidgetTest, theAdjustmentIsTypedIntoTheActiveOrder) {
    useCart({200});
    cart::TypedNumberField* field = footer->adjustmentField();

    typeInto(field, QStringLiteral("-50"));
    EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, -50);
    EXPECT_TRUE(store->isSavePending());
    // 200 - 50 = 150: the column already includes the adjustment, although Return was never
    // pressed.
    EXPECT_TRUE(shownTotals().contains("Total (incl VAT)=£150.00"));
    settle();

    typeInto(field, QStringLiteral("x"));
    EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, -50) << "text that is no number changes nothing";
    EXPECT_EQ(effects(), test::kNoEffects);
    // Stands in for Return or leaving the field. Until then the rejected "x" stays in view so the
    // user can correct it.
    Q_EMIT field->editingFinished();
    EXPECT_EQ(field->text(), "-50") << "the field shows the stored adjustment again";

    // Another customer: the field shows that order's adjustment, and the change asks for a save.
    store->orderBook().addOrder();
    // Clears the save requested by adding the order, so the pending save checked at the end can
    // come only from selecting the other one.
    settle();
    EXPECT_EQ(field->text(), "0");
    store->orderBook().selectOrder(store->orderBook().orders()[0].id);
    EXPECT_EQ(field->text(), "-50");
    EXPECT_TRUE(store->isSavePending());
}

// Runs the same entries through both fields, which must agree on the value and on whether a notice
// is shown. The payment is typed but never added, so its amount is looked for in the state and not
// in the order.
TEST_F(CartFooterWidgetTest, moneyTypedIntoTheAdjustmentOrAPaymentIsTakenOrTheFieldSaysWhyNot) {
    useCart({200});
    footer->paymentsButton()->click();
    cart::TypedNumberField* adjustment = footer->adjustmentField();
    cart::TypedNumberField* payment = footer->paymentsPanel()->amountField();
    for (const test::MoneyEntryRow& row : test::moneyEntryRows()) {
        // Has to live for the whole row: the typing and the expected text built with QLocale()
        // both depend on the default locale.
        const test::LocaleScope rowLocale{QLocale(QString::fromLatin1(row.locale))};
        SCOPED_TRACE(std::string(row.locale) + " '" + row.typed + "'");
        // Both amounts restart at 25, so an entry that is refused (still 25) cannot be mistaken
        // for one read as 0.
        store->orderBook().setActivePriceAdjustment(25);
        state.newPaymentAmount = 25;
        state.notify();
        // A row without a value is one that must be refused, so the 25 set above has to survive.
        const double expected = row.orderAmount.value.value_or(25);

        // Return is pressed here, unlike in typeInto(), so the field finishes editing and puts its
        // text into standard form.
        test::typeOverAndReturn(adjustment, QString::fromUtf8(row.typed));
        EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, expected);
        EXPECT_EQ(adjustment->text(), cart::typedNumberText(expected, QLocale()));
        EXPECT_EQ(ui::EntryNotice::shownFor(adjustment).isEmpty(), !row.orderAmount.notice);

        test::typeOverAndReturn(payment, QString::fromUtf8(row.typed));
        EXPECT_EQ(state.newPaymentAmount, expected);
        EXPECT_EQ(ui::EntryNotice::shownFor(payment).isEmpty(), !row.orderAmount.notice);
    }
    // The notice says what was typed and what the field keeps, and goes when the field is typed in again.
    store->orderBook().setActivePriceAdjustment(25);
    test::typeOverAndReturn(adjustment, QStringLiteral("5-0"));
    EXPECT_EQ(ui::EntryNotice::shownFor(adjustment).toStdString(), "\u201C5-0\u201D is not a number, so it stays 25.");
    QTest::keyClick(adjustment, Qt::Key_1);
    EXPECT_TRUE(ui::EntryNotice::shownFor(adjustment).isEmpty());
}
