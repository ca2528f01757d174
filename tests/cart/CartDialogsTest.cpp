// The cart screen's texts and dialogs: the header's counts, what each confirmation says and offers, and
// what each answer does to the store and to the field that showed the dialog.
#include "CartScreenFixture.h"
#include "cart/CartDialogs.h"
#include "cart/CartTexts.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using cart::CartDialog;

// Only exactly 1 takes the singular, so 0 reads "0 items". The "selected" button has no noun and
// never changes form, and 1000 is written without a thousands separator.
TEST(CartTextsTest, CountsTakeThePluralUnlessOne) {
    struct Row {
        std::int64_t count;
        const char* items;
        const char* removeSelected;
        const char* removeAction;
    };
    const Row rows[] = {
        {0, "0 items", "Remove 0 selected", "Remove 0 items"},
        {1, "1 item", "Remove 1 selected", "Remove 1 item"},
        {2, "2 items", "Remove 2 selected", "Remove 2 items"},
        {1000, "1000 items", "Remove 1000 selected", "Remove 1000 items"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        EXPECT_EQ(cart::cartItemCountText(row.count), QString::fromUtf8(row.items));
        EXPECT_EQ(cart::removeSelectedButtonText(row.count), QString::fromUtf8(row.removeSelected));
        EXPECT_EQ(cart::removeSelectedActionText(row.count), QString::fromUtf8(row.removeAction));
    }
}

// Both helpers ask the state for its pending dialog and build the prompt afresh at each call, so
// texts and button labels follow the order book as it is at that moment, not as it was when the
// field was set.
class CartDialogsTest : public CartScreenTest {
protected:
    /// The dialog the state asks for, as "title|message|button, button".
    QString shown() const {
        const auto dialog = cart::pendingCartDialog(*state);
        if (!dialog) return QStringLiteral("none");
        const platform::Prompt prompt = cart::cartDialogPrompt(*dialog, store->orderBook(), store->catalogue(), *state);
        QStringList buttons;
        for (const auto& button : prompt.effectiveButtons()) buttons.append(button.text);
        return prompt.message + QLatin1Char('|') + prompt.informativeText + QLatin1Char('|') +
               buttons.join(QStringLiteral(", "));
    }
    /// Answers the shown dialog with the button labelled `button` (empty: dismisses it).
    void answer(const QString& button = {}) {
        const auto dialog = cart::pendingCartDialog(*state);
        // An ASSERT in a helper leaves only the helper. The calling test runs on with nothing
        // answered, and its own later checks then fail as well.
        ASSERT_TRUE(dialog);
        const platform::Prompt prompt = cart::cartDialogPrompt(*dialog, store->orderBook(), store->catalogue(), *state);
        // Buttons are answered by index, looked up from the label. A label the prompt does not
        // offer must fail on the next line before any answer reaches the store.
        const int choice = button.isEmpty() ? prompt.dismissIndex() : prompt.indexOf(button);
        ASSERT_GE(choice, 0) << button.toStdString();
        cart::answerCartDialog(*dialog, choice, store->orderBook(), *state);
    }
};

TEST_F(CartDialogsTest, MessagesAndButtons) {
    useLines({"Canvas", "", "Album"});
    CollectionPreset family;
    family.name = QStringLiteral("Family");
    family.price = 450;
    // Formatted through the studio's own settings, so the expected text follows the currency in
    // use instead of fixing one.
    const QString price = store->catalogue().settings().formatCurrency(450);
    struct Row {
        const char* name;
        std::function<void()> set;
        QString expected;
    };
    const Row rows[] = {
        {"nothing set", [] {}, QStringLiteral("none")},
        {"add collection", [&] { state->pendingCollection = family; },
         QStringLiteral("Add collection|Add “\u2068Family\u2069” (") + price +
             QStringLiteral(
                 "). Zero the prices of the other items?|Zero other prices & add, Keep prices & add, Cancel")},
        {"remove item", [&] { state->pendingRemoval = cart()[0]; },
         QStringLiteral("Remove item|Remove “\u2068Canvas\u2069” from the cart?|Remove, Keep")},
        {"remove item without a title", [&] { state->pendingRemoval = cart()[1]; },
         QStringLiteral("Remove item|Remove “this item” from the cart?|Remove, Keep")},
        {"clear cart", [&] { state->showClearConfirm = true; },
         QStringLiteral("Clear cart|Remove all 3 items and any payments from this order? The customer details and "
                        "notes are kept.|Clear cart, Cancel")},
        {"remove one selected", [&] { state->showRemoveSelected = true, state->selectedCartIDs = {cart()[0].id}; },
         QStringLiteral("Remove selected|Remove the 1 ticked line from the cart?|Remove 1 item, Cancel")},
        {"remove two selected",
         [&] {
             // The first and third lines are ticked, leaving a gap, and the message counts the
             // ticked ids: 2 of the 3 lines in the cart.
             state->showRemoveSelected = true, state->selectedCartIDs = {cart()[0].id, cart()[2].id};
         },
         QStringLiteral("Remove selected|Remove the 2 ticked lines from the cart?|Remove 2 items, Cancel")},
        {"remove customer (the customer block's prompt)", [&] { state->showRemoveCustomer = true; },
         QStringLiteral("Remove customer|Remove \u2068Customer 1\u2069's order — 3 items and any payments? The photos "
                        "stay in the folio.|Remove \u2068Customer 1\u2069, Cancel")},
        {"order alert", [&] { state->exportMessage = QStringLiteral("Sorry — the PDF could not be created."); },
         QStringLiteral("Order|Sorry — the PDF could not be created.|OK")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh state for each row leaves a single field set. A field left over from the row
        // before could have its dialog shown in place of the one under test. The setters reach the
        // state through the fixture, so they see the new one.
        state = std::make_unique<cart::CartScreenState>();
        row.set();
        EXPECT_EQ(shown(), row.expected);
    }

    useLines({"Canvas"});
    state = std::make_unique<cart::CartScreenState>();
    state->showClearConfirm = true;
    EXPECT_EQ(shown(), QStringLiteral("Clear cart|Remove all 1 item and any payments from this order? The customer "
                                      "details and notes are kept.|Clear cart, Cancel"));
}

// Here one state serves all six dialogs in turn, so a field that a dismissal failed to clear would
// still be reported by the "none" check.
TEST_F(CartDialogsTest, EveryWayOutClearsTheField) {
    useLines({"A", "B"});
    CollectionPreset family;
    family.name = QStringLiteral("Family");
    const std::function<void()> sets[] = {
        [&] { state->pendingCollection = family; }, [&] { state->pendingRemoval = cart()[0]; },
        [&] { state->showClearConfirm = true; },    [&] { state->showRemoveSelected = true; },
        [&] { state->showRemoveCustomer = true; },  [&] { state->exportMessage = QStringLiteral("x"); },
    };
    for (const auto& set : sets) {
        set();
        answer();  // dismissed
        EXPECT_EQ(shown(), QStringLiteral("none"));
    }
    // The fields included a removal, a clear and a collection to add, so the cart still holding
    // both lines shows that dismissing took none of those actions.
    EXPECT_EQ(titles(), QStringLiteral("A B")) << "a dismissal changes nothing";
}

TEST_F(CartDialogsTest, AddCollectionZeroesOtherPricesOrKeepsThem) {
    useLines({"A"});
    store->orderBook().addCustomLine();
    // A negative price stands for a discount, and it has to be treated like any other price by
    // both answers.
    store->orderBook().setCartLinePrice(-15, cart()[1].id);
    CollectionPreset family;
    family.name = QStringLiteral("Family");
    family.price = 450;

    state->pendingCollection = family;
    answer(QStringLiteral("Keep prices & add"));
    // The cart now holds A at 10, the custom line at -15 and the new collection: three lines, with
    // the first two prices untouched.
    ASSERT_EQ(cart().size(), 3u);
    EXPECT_EQ(cart()[0].price, 10);
    EXPECT_EQ(cart()[1].price, -15);

    state->pendingCollection = family;
    answer(QStringLiteral("Zero other prices & add"));
    ASSERT_EQ(cart().size(), 4u);
    EXPECT_EQ(cart()[0].price, 0);
    EXPECT_EQ(cart()[1].price, 0) << "a discount is zeroed too";
    // This is the collection line added by the first answer. It counts as another item now, so its
    // price goes to 0 while the line just added at index 3 keeps 450.
    EXPECT_EQ(cart()[2].price, 0);
    EXPECT_EQ(cart()[3].price, 450) << "the new collection line keeps its price";
    EXPECT_EQ(cart()[3].kind, CartLineKind::collection);
    EXPECT_FALSE(state->pendingCollection);

    state->pendingCollection = family;
    answer(QStringLiteral("Cancel"));
    // Cancel adds nothing: the count stays at the four lines left by the two answers before.
    EXPECT_EQ(cart().size(), 4u);
}

TEST_F(CartDialogsTest, RemovalsClearAndCustomers) {
    useLines({"A", "B", "C"});
    // Held as a copy, because it is used again after the line has left the cart. That lets the
    // third removal below ask for a line that no longer exists.
    const CartItem b = cart()[1];
    state->pendingRemoval = b;
    answer(QStringLiteral("Keep"));
    EXPECT_EQ(titles(), QStringLiteral("A B C"));
    state->pendingRemoval = b;
    answer(QStringLiteral("Remove"));
    EXPECT_EQ(titles(), QStringLiteral("A C"));
    state->pendingRemoval = b;  // already gone: the dialog just closes
    answer(QStringLiteral("Remove"));
    EXPECT_EQ(titles(), QStringLiteral("A C"));

    // Selection and anchor both name line A. Removing the ticked lines empties the selection, but
    // the anchor still holds the id of the removed line, so code that uses it must allow for an id
    // that is not in the cart.
    state->selectedCartIDs = {idOf("A")};
    state->selectionAnchor = idOf("A");
    state->showRemoveSelected = true;
    answer(QStringLiteral("Remove 1 item"));
    EXPECT_EQ(titles(), QStringLiteral("C"));
    EXPECT_TRUE(state->selectedCartIDs.isEmpty());
    EXPECT_TRUE(state->selectionAnchor) << "the anchor is left alone";

    // Gives the order something of each sort: a payment and a price adjustment that clearing must
    // take away, and a name and notes that it must leave.
    store->orderBook().setActiveCustomerName(QStringLiteral("Harbour"));
    store->orderBook().setActiveOrderNotes(QStringLiteral("Frame by Friday"));
    store->orderBook().addPayment(50, QStringLiteral("Cash"));
    store->orderBook().setActivePriceAdjustment(-5);
    state->showClearConfirm = true;
    answer(QStringLiteral("Clear cart"));
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(store->orderBook().activeOrder().payments.empty());
    EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, 0);
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Harbour"));
    EXPECT_EQ(store->orderBook().activeOrder().orderNotes, QStringLiteral("Frame by Friday"));

    // The added order becomes the active one, so the dialog first names Customer 2 and counts 0
    // items.
    store->orderBook().addOrder();
    state->showRemoveCustomer = true;
    EXPECT_TRUE(shown().contains(QStringLiteral("Remove \u2068Customer 2\u2069's order — 0 items")));
    // The id is noted before the switch, so the last check can tell which of the two orders
    // survived.
    const QUuid second = store->orderBook().activeOrder().id;
    // The order active when the button is pressed goes.
    store->orderBook().selectOrder(store->orderBook().orders()[0].id);
    // The field is still set from before the switch, but the prompt now names Harbour, the order
    // active again, and that order is removed. The dialog does not remember the order it was
    // opened for.
    answer(QStringLiteral("Remove \u2068Harbour\u2069"));
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_EQ(store->orderBook().orders()[0].id, second);
}

}  // namespace
}  // namespace corvane::test
