// The cart's customer block: the customers menu's texts, saving the name and e-mail address before another
// customer is shown, the "Remove customer" dialog, and the widget following the store.
#include "store/cart/SettledStore.h"

#include "cart/CartScreenState.h"
#include "cart/CustomerBlock.h"
#include "platform/DataFolders.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "support/ReadingOrder.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::cart;

namespace {

struct Line {
    double price;
    std::int64_t quantity;
};

// One order in a test's setup. The name is read as UTF-8, and an empty or blank one stands for a
// customer who has not been named.
struct Customer {
    const char* name;
    std::vector<Line> lines;
};

}  // namespace

class CustomerBlockTest : public test::SettledStoreTest {
protected:
    /// Replaces the orders with one per customer; `active` picks the active one (none: unset).
    void useOrders(const std::vector<Customer>& customers, std::optional<int> active = std::nullopt) {
        std::vector<CustomerOrder> orders;
        for (const Customer& customer : customers) {
            CustomerOrder order;
            order.customerName = QString::fromUtf8(customer.name);
            for (const Line& l : customer.lines) {
                CartItem line;
                line.price = l.price;
                line.quantity = l.quantity;
                // A price below zero makes a custom line, which is how the tests enter a discount;
                // zero and above make a product line.
                line.kind = l.price < 0 ? CartLineKind::custom : CartLineKind::product;
                order.cart.push_back(line);
            }
            orders.push_back(order);
        }
        store->orderBook().setOrders(orders);
        // setOrders was given the list without a move, so the ids can still be read from it here.
        // `active` must be a valid index into `customers`.
        store->orderBook().setActiveOrderID(active ? std::optional(orders[std::size_t(*active)].id) : std::nullopt);
        // Settles the store after the setup, so that the effects a test checks later come from its
        // own calls.
        settle();
    }
    QUuid orderID(int i) const { return store->orderBook().orders()[std::size_t(i)].id; }
    QString money(double amount) const { return store->catalogue().settings().formatCurrency(amount); }
    static QByteArray libraryOnDisk() {
        // Reads what has really been written, not what the store holds in memory. A file that
        // cannot be opened gives empty bytes, so a check that some text is absent also passes
        // before the first save.
        QFile file(platform::DataFolders::libraryFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    CartScreenState state;
};

TEST_F(CustomerBlockTest, menuTexts) {
    struct Row {
        const char* what;
        std::vector<Customer> customers;
        // With no value the active order is left unset, and the first customer is expected to
        // count as the active one.
        std::optional<int> active;
        QString label;
        std::vector<std::pair<QString, double>> entries;  ///< text before the amount, and the amount
        int ticked;
        // Has no value when there is a single customer, because the menu then offers no removal.
        std::optional<QString> remove;
    };
    const QString dash = QStringLiteral(" \u2014 ");
    // Names stand between U+2068 and U+2069, which keep a right-to-left name from reordering the
    // text around it. The number in brackets counts the customers, and an unnamed one is numbered
    // by its place. In the last row Anna's 10 times 3 gives 30 although it is one item, Bea's 5
    // and -2 give 3, and a sum below zero stays -50.
    const std::vector<Row> rows = {
        {"a new Folio",
         {{"", {}}},
         std::nullopt,
         "\u2068Customer 1\u2069 (1)",
         {{"\u2068Customer 1\u2069" + dash + "0 items", 0}},
         0,
         {}},
        {"a blank name counts as none, unset active is the first",
         {{"  \t", {}}, {"Anna", {}}},
         std::nullopt,
         "\u2068Customer 1\u2069 (2)",
         {{"\u2068Customer 1\u2069" + dash + "0 items", 0}, {"\u2068Anna\u2069" + dash + "0 items", 0}},
         0,
         QStringLiteral("Remove \u2068Customer 1\u2069\u2026")},
        {"lines counted, not pieces; the plain sum, discounts included",
         {{"Anna", {{10, 3}}}, {" Bea ", {{5, 1}, {-2, 1}}}, {"", {{-50, 1}}}},
         1,
         "\u2068Bea\u2069 (3)",
         {{"\u2068Anna\u2069" + dash + "1 item", 30},
          {"\u2068Bea\u2069" + dash + "2 items", 3},
          {"\u2068Customer 3\u2069" + dash + "1 item", -50}},
         1,
         QStringLiteral("Remove \u2068Bea\u2069\u2026")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        useOrders(row.customers, row.active);
        const CustomerMenu menu = customerMenu(store->orderBook(), store->catalogue());
        EXPECT_EQ(menu.label, row.label);
        EXPECT_EQ(customerMenuLabel(store->orderBook()), row.label);
        // Stops here on a wrong count, as the loop below uses the same index for both lists.
        ASSERT_EQ(menu.customers.size(), row.entries.size());
        for (std::size_t i = 0; i < row.entries.size(); ++i) {
            EXPECT_EQ(menu.customers[i].text,
                      row.entries[i].first + QStringLiteral(" \u00B7 ") + money(row.entries[i].second));
            // The id is what choosing an entry goes by, so it is checked beside the text: two
            // customers may well have the same name.
            EXPECT_EQ(menu.customers[i].orderID, orderID(int(i)));
            EXPECT_EQ(menu.customers[i].active, int(i) == row.ticked);
        }
        EXPECT_EQ(menu.removeText, row.remove);
    }
}

TEST_F(CustomerBlockTest, editsAreSavedBeforeSwitchingCustomers) {
    // The trailing space is kept in the order and trimmed only where the name is displayed, so
    // someone typing "Anna Smith" does not lose the space halfway.
    setCustomerName(store->orderBook(), *store, QStringLiteral("Anna "));
    setCustomerEmail(store->orderBook(), *store, QStringLiteral("anna@example.com"));
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Anna ")) << "stored as typed";
    EXPECT_EQ(store->orderBook().activeOrder().customerEmail, QStringLiteral("anna@example.com"));
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_FALSE(libraryOnDisk().contains("anna@example.com")) << "the save waits for the last keystroke";

    // Writes the pending edits, then appends an order and makes it the active one, hence index 1
    // and the number 2 in its label.
    addCustomer(store->orderBook(), *store);
    EXPECT_TRUE(libraryOnDisk().contains("anna@example.com")) << "written before the switch";
    ASSERT_EQ(store->orderBook().orders().size(), 2u);
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 1);
    EXPECT_EQ(customerMenuLabel(store->orderBook()), QStringLiteral("\u2068Customer 2\u2069 (2)"));
    EXPECT_EQ(effects(), test::kFolioChanged);

    // Edits go to the active order, which is now the second. Going back to the first must write
    // "Bea" to the file and leave both names with their own orders.
    setCustomerName(store->orderBook(), *store, QStringLiteral("Bea"));
    chooseCustomer(store->orderBook(), *store, orderID(0));
    EXPECT_TRUE(libraryOnDisk().contains("\"Bea\"")) << "written before the switch";
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Anna "));
    EXPECT_EQ(store->orderBook().orders()[1].customerName, QStringLiteral("Bea"));

    // The edit to Bea had marked the Folio as changed. Clearing the mark here means the effects
    // below can only come from chooseCustomer, and an id that no order has must leave the first
    // one active.
    store->setFolioDirty(false);
    chooseCustomer(store->orderBook(), *store, QUuid::createUuid());  // removed meanwhile
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 0);
    EXPECT_EQ(effects(), test::kNoEffects) << "choosing a customer changes nothing of the Folio";
}

TEST_F(CustomerBlockTest, removeCustomerDialog) {
    useOrders({{"Anna", {{10, 1}}}, {"", {{1, 1}, {2, 1}}}}, 0);
    const platform::Prompt prompt = removeCustomerPrompt(store->orderBook());
    EXPECT_EQ(prompt.message, QStringLiteral("Remove customer"));
    EXPECT_EQ(prompt.informativeText,
              QStringLiteral("Remove \u2068Anna\u2069's order \u2014 1 item and any payments? The photos stay in the "
                             "folio."));
    // The position of a button is the answer passed to answerRemoveCustomer: 0 removes and 1
    // cancels. The dismiss index is 1 too, so closing the dialog counts as Cancel.
    ASSERT_EQ(prompt.buttons.size(), 2);
    EXPECT_EQ(prompt.buttons[0].text, QStringLiteral("Remove \u2068Anna\u2069"));
    EXPECT_EQ(prompt.buttons[0].role, platform::PromptRole::Destructive);
    EXPECT_EQ(prompt.buttons[1].text, QStringLiteral("Cancel"));
    EXPECT_EQ(prompt.dismissIndex(), 1);
    // The prompt is put together from the active order at each call, so selecting the second order
    // changes the name and the count, here the two lines priced 1 and 2.
    store->orderBook().selectOrder(orderID(1));
    EXPECT_EQ(
        removeCustomerPrompt(store->orderBook()).informativeText,
        QStringLiteral(
            "Remove \u2068Customer 2\u2069's order \u2014 2 items and any payments? The photos stay in the folio."));

    // Counts the state's change signals up to the removal: one for each of the two dismissals and
    // one for the removal, which makes the 3 expected below. Each answer unsets the field and
    // notifies, whether or not anything is removed.
    QSignalSpy notified(&state, &CartScreenState::changed);
    for (int choice : {1, -1}) {  // Cancel, and any other dismissal
        state.showRemoveCustomer = true;
        answerRemoveCustomer(store->orderBook(), state, choice);
        EXPECT_FALSE(state.showRemoveCustomer);
        EXPECT_EQ(store->orderBook().orders().size(), 2u);
    }
    EXPECT_EQ(effects(), test::kNoEffects);

    // The dialog was asked about Customer 2; Anna became active before the answer: the active one goes.
    store->orderBook().selectOrder(orderID(0));
    state.showRemoveCustomer = true;
    answerRemoveCustomer(store->orderBook(), state, 0);
    EXPECT_FALSE(state.showRemoveCustomer);
    EXPECT_EQ(notified.count(), 3);
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    // Unnamed customers are numbered by their place now, not by the one they had: with Anna gone,
    // "Customer 2" becomes "Customer 1".
    EXPECT_EQ(customerMenuLabel(store->orderBook()), QStringLiteral("\u2068Customer 1\u2069 (1)"))
        << "the other order, now first";
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_FALSE(customerMenu(store->orderBook(), store->catalogue()).removeText);

    settle();
    answerRemoveCustomer(store->orderBook(), state, 0);  // the last order always stays
    EXPECT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_EQ(effects(), test::kNoEffects);
}

TEST_F(CustomerBlockTest, aNameThatTurnsTextAroundLeavesTheQuestionAsItReads) {
    // The first name holds a right-to-left override and the second is in Hebrew letters. The third
    // begins with U+2069, which would end the isolate around the name too early if it went in
    // unchanged, and its override would then turn the rest of the question around.
    for (const char* name : {"Eve \u202Eevil", "\u05E9\u05E8\u05D4", "\u2069\u202Eevil"}) {
        useOrders({{"Anna", {}}, {name, {{1, 1}, {2, 1}}}}, 1);
        EXPECT_TRUE(test::readsInOrder(removeCustomerPrompt(store->orderBook()).informativeText,
                                       {QStringLiteral("Remove"), QStringLiteral("order"), QStringLiteral("items"),
                                        QStringLiteral("payments?"), QStringLiteral("folio.")}))
            << name;
    }
}

TEST_F(CustomerBlockTest, blockFollowsTheStore) {
    CustomerBlock block(store->orderBook(), store->catalogue(), *store, state);
    block.show();
    EXPECT_EQ(block.nameField()->placeholderText(), QStringLiteral("Full name"));
    EXPECT_EQ(block.menuButton()->text(), QStringLiteral("\u2068Customer 1\u2069 (1)"));

    QTest::keyClicks(block.nameField(), QStringLiteral("Smith & Sons"));
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Smith & Sons"));
    EXPECT_TRUE(store->isSavePending());
    // Qt takes a single & in a button's text as the mark of a shortcut letter, so the block
    // doubles it for display while the order keeps the name with one.
    EXPECT_EQ(block.menuButton()->text(), QStringLiteral("\u2068Smith && Sons\u2069 (1)")) << "no shortcut letter";
    // Setting a line edit's text moves its cursor to the end. The cursor at 5 therefore shows
    // whether the block leaves the field alone when the store reports the text it already has;
    // otherwise typing in the middle of a name would jump.
    block.nameField()->setCursorPosition(5);
    store->orderBook().setActiveCustomerName(QStringLiteral("Smith & Sons"));  // the same text arriving from elsewhere
    EXPECT_EQ(block.nameField()->cursorPosition(), 5);
    QTest::keyClicks(block.emailField(), QStringLiteral("s@x.com"));
    EXPECT_EQ(store->orderBook().activeOrder().customerEmail, QStringLiteral("s@x.com"));

    QMenu menu;
    block.fillMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions()) texts << action->text();
    // The empty text is the separator. With one customer there is no removal entry, so "Add
    // customer" stands at index 2.
    EXPECT_EQ(texts, QStringList({QStringLiteral("\u2068Smith && Sons\u2069 \u2014 0 items \u00B7 ") + money(0),
                                  QString(), QStringLiteral("Add customer")}));
    menu.actions()[2]->trigger();
    EXPECT_EQ(block.nameField()->text(), QString()) << "the new customer's empty fields";
    EXPECT_EQ(block.emailField()->text(), QString());
    EXPECT_EQ(block.menuButton()->text(), QStringLiteral("\u2068Customer 2\u2069 (2)"));

    block.fillMenu(menu);
    // Filling the same menu again replaces its entries: two customers, the separator, "Add
    // customer" and the removal make 5, where adding to the old ones would give 8.
    ASSERT_EQ(menu.actions().size(), 5);
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("Remove \u2068Customer 2\u2069\u2026"));
    QSignalSpy notified(&state, &CartScreenState::changed);
    // Choosing the removal only sets the field and notifies; the order stays until the dialog is
    // answered. That is why the first entry can still switch back to the first customer
    // afterwards.
    menu.actions()[4]->trigger();
    EXPECT_TRUE(state.showRemoveCustomer);
    EXPECT_EQ(notified.count(), 1);
    menu.actions()[0]->trigger();
    EXPECT_EQ(block.nameField()->text(), QStringLiteral("Smith & Sons"));
    EXPECT_EQ(block.emailField()->text(), QStringLiteral("s@x.com"));

    // For a person to look at: the block and its menu (in $CORVANE_GALLERY_DIR).
    block.resize(660, block.sizeHint().height());
    block.grab().save(corvane::test::galleryPath(QStringLiteral("cart-customer-block.png")));
    block.fillMenu(menu);
    menu.adjustSize();
    menu.grab().save(corvane::test::galleryPath(QStringLiteral("cart-customer-menu.png")));
}
