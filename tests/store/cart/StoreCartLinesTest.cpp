/*
 * Drives the cart lines, payments and customer fields of orders through the store's order book,
 * and checks both the values left behind and what each edit marks as changed. Most tests begin
 * with useCart, which puts known lines into the active order and settles the store, so that
 * effects() then shows the work of the operation under test alone. Tables of rows or of named
 * lambdas put many inputs through the same checks. Tests about pictures write real files into the
 * data folders and look at which of them survive.
 */
#include "SettledStore.h"

#include "model/IdHash.h"
#include "platform/DataFolders.h"
#include "store/cart/CartLines.h"
#include "store/cart/OrderTotals.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

// Sets no id: the tests count on every new CartItem bringing its own. The title is what titles()
// later shows, so lines of one cart get different titles.
CartItem makeLine(const char* title, CartLineKind kind = CartLineKind::product, double price = 10,
                  std::int64_t quantity = 1) {
    CartItem line;
    line.title = QString::fromUtf8(title);
    line.kind = kind;
    line.price = price;
    line.quantity = quantity;
    return line;
}

}  // namespace

class StoreCartLinesTest : public test::SettledStoreTest {
protected:
    /// Makes `lines` the cart of the active order and settles the store.
    void useCart(std::vector<CartItem> lines) {
        // Works on a copy of the orders and hands it back whole. There must be an active order,
        // since its index is used unchecked. Only the cart is replaced: payments and customer
        // fields stay, which later tests build on.
        auto orders = store->orderBook().orders();
        orders[static_cast<std::size_t>(store->orderBook().activeOrderIndex())].cart = std::move(lines);
        store->orderBook().setOrders(std::move(orders));
        settle();
    }
    // Refers to the store's own lines, so a test that compares before and after has to take a copy
    // first.
    const std::vector<CartItem>& cart() const { return store->orderBook().activeOrder().cart; }
    QStringList titles() const {
        QStringList out;
        for (const auto& line : cart()) out << line.title;
        return out;
    }
};

TEST_F(StoreCartLinesTest, typedPricesAndQuantitiesAreStoredByTheLineRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Every line starts at 7, so a stored 7 means the typed price was refused. A negative price on
    // a product or digital line is accepted but becomes 0, while a custom line keeps -15 as a
    // credit. Values that are not finite or lie too far out, such as 1e13, are refused outright
    // and not cut to the limit of 1e12.
    struct Row {
        CartLineKind kind;
        double typed;
        double stored;
        bool accepted;
    } rows[] = {
        {CartLineKind::product, -15, 0, true},    {CartLineKind::custom, -15, -15, true},
        {CartLineKind::digital, -0.01, 0, true},  {CartLineKind::collection, 12.5, 12.5, true},
        {CartLineKind::custom, 0, 0, true},       {CartLineKind::product, nan, 7, false},
        {CartLineKind::custom, -inf, 7, false},   {CartLineKind::collection, inf, 7, false},
        {CartLineKind::custom, 1e12, 1e12, true}, {CartLineKind::custom, -1e12, -1e12, true},
        {CartLineKind::product, 1e13, 7, false},  {CartLineKind::custom, -1e308, 7, false},
    };
    for (const Row& row : rows) {
        useCart({makeLine("line", row.kind, 7)});
        store->orderBook().setCartLinePrice(row.typed, cart()[0].id);
        EXPECT_EQ(cart()[0].price, row.stored) << "typed " << row.typed;
        EXPECT_EQ(effects(), row.accepted ? test::kFolioChanged : test::kNoEffects) << "typed " << row.typed;
    }

    // The ends of the type go in along with the everyday values: min must come out as 1 and max as
    // 1'000'000, just as 0 gives 1 and 1'000'001 gives 1'000'000.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // A quantity stays within what a studio can mean, however far the stepper is pushed.
    for (auto [asked, stored] : {std::pair<std::int64_t, std::int64_t>{0, 1},
                                 {-3, 1},
                                 {2, 2},
                                 {min, 1},
                                 {1'000'000, 1'000'000},
                                 {1'000'001, 1'000'000},
                                 {max, 1'000'000}}) {
        useCart({makeLine("line")});
        store->orderBook().setCartLineQuantity(asked, cart()[0].id);
        EXPECT_EQ(cart()[0].quantity, stored) << asked;
    }
    // Lines the designers build are held to the same bounds: the store never keeps what it would refuse to read.
    useCart({makeLine("kept")});
    // The first line is out of range by its price, the second by its quantity, and neither enters
    // the cart. Here the quantity is not cut back: setCartLineQuantity would have turned 2'000'000
    // into 1'000'000.
    store->orderBook().addCartLines(
        {makeLine("dear", CartLineKind::product, 1e13), makeLine("many", CartLineKind::product, 1, 2'000'000)});
    EXPECT_EQ(titles(), QStringList{"kept"});

    // The stepper's arithmetic saturates instead of wrapping.
    EXPECT_EQ(cart::steppedQuantity(max, 1), max);
    // Only the range of the type holds the step back here. The limits of 1 and 1'000'000 are the
    // business of setCartLineQuantity.
    EXPECT_EQ(cart::steppedQuantity(min, -1), min);
    EXPECT_EQ(cart::steppedQuantity(3, -1), 2);
}

TEST_F(StoreCartLinesTest, lineEditsMarkTheFolioAndAnUnknownLineChangesNothing) {
    using Edit = std::function<void(store::FolioDocument&, const QUuid&)>;
    // Blanks at both ends and a line break, so that any trimming on the way into the store would
    // show.
    const QString spaced = QStringLiteral("  Mum's copy \n");
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"price", [](store::FolioDocument& s, const QUuid& id) { s.orderBook().setCartLinePrice(20, id); }},
        {"quantity", [](store::FolioDocument& s, const QUuid& id) { s.orderBook().setCartLineQuantity(3, id); }},
        {"title", [&](store::FolioDocument& s, const QUuid& id) { s.orderBook().setCartLineTitle(spaced, id); }},
        {"subtitle", [&](store::FolioDocument& s, const QUuid& id) { s.orderBook().setCartLineSubtitle(spaced, id); }},
        {"notes", [&](store::FolioDocument& s, const QUuid& id) { s.orderBook().setCartLineNotes(spaced, id); }},
        {"move", [](store::FolioDocument& s, const QUuid& id) { s.orderBook().moveCartLine(id, QUuid::createUuid()); }},
        {"remove", [](store::FolioDocument& s, const QUuid& id) { s.orderBook().removeCartLine(id); }},
    };
    // Each edit runs twice on the same cart, first with an id no line has, then with the id of
    // line A. The store need not be settled in between, because the first run is required to leave
    // no marks.
    for (const auto& [name, edit] : edits) {
        useCart({makeLine("A"), makeLine("B")});
        const auto before = cart();
        edit(*store, QUuid::createUuid());
        EXPECT_EQ(cart(), before) << name;
        EXPECT_EQ(effects(), test::kNoEffects) << name;

        // The move names a target that does not exist, which sends the line to the end: A, B
        // becomes B, A. That is why this case changes the cart like the others.
        edit(*store, cart()[0].id);
        EXPECT_NE(cart(), before) << name;
        EXPECT_EQ(effects(), test::kFolioChanged) << name;
    }

    useCart({makeLine("A")});
    store->orderBook().setCartLineTitle(spaced, cart()[0].id);
    store->orderBook().setCartLineSubtitle(spaced, cart()[0].id);
    store->orderBook().setCartLineNotes(spaced, cart()[0].id);
    EXPECT_EQ(cart()[0].title, spaced) << "texts are kept as typed";
    EXPECT_EQ(cart()[0].subtitle, spaced);
    EXPECT_EQ(cart()[0].notes, spaced);
}

// The dragged line is taken out first and then put in front of its target, so in A, B, C dragging
// A onto C gives B, A, C and not B, C, A. An unknown target means the end of the cart. Dropping A
// onto B leaves the order as it was and still marks the Folio; only a line dropped onto itself
// counts as no move.
TEST_F(StoreCartLinesTest, dragReorderingPutsTheLineBeforeItsTarget) {
    struct Row {
        const char* dragged;
        const char* target;
        QStringList result;
        bool saves;
    } rows[] = {
        {"A", "C", {"B", "A", "C"}, true},    {"C", "A", {"C", "A", "B"}, true}, {"B", "A", {"B", "A", "C"}, true},
        {"A", "B", {"A", "B", "C"}, true},    {"B", "C", {"A", "B", "C"}, true}, {"A", "A", {"A", "B", "C"}, false},
        {"A", "gone", {"B", "C", "A"}, true},
    };
    for (const Row& row : rows) {
        useCart({makeLine("A"), makeLine("B"), makeLine("C")});
        // A title that no line carries, such as "gone", yields a fresh id and so stands for an
        // unknown target.
        const auto idOf = [&](const char* title) {
            for (const auto& line : cart())
                if (line.title == QLatin1String(title)) return line.id;
            return QUuid::createUuid();
        };
        store->orderBook().moveCartLine(idOf(row.dragged), idOf(row.target));
        EXPECT_EQ(titles(), row.result) << row.dragged << " onto " << row.target;
        EXPECT_EQ(effects(), row.saves ? test::kFolioChanged : test::kNoEffects)
            << row.dragged << " onto " << row.target;
    }
}

TEST_F(StoreCartLinesTest, removingLinesDeletesOnlyPicturesInsideTheCartFolder) {
    const QString owned = DataFolders::cartFolder() + QStringLiteral("/framed.png");
    const QString photoThumb = DataFolders::cacheFolder() + QStringLiteral("/p_thumb.jpg");
    // As text this path begins with the cart folder, but it leads out into the cache. A check that
    // merely compared the beginning of the path would delete escape.png there.
    const QString escaping = DataFolders::cartFolder() + QStringLiteral("/../cache/escape.png");
    const QString escapedTo = DataFolders::cacheFolder() + QStringLiteral("/escape.png");
    // The third file is written under its plain path, the one that the escaping path resolves to,
    // so its survival can be checked below.
    for (const QString& path : {owned, photoThumb, escapedTo}) writeFile(path, "img");

    auto framed = makeLine("framed");
    framed.thumbnailPath = owned;
    auto digital = makeLine("digital", CartLineKind::digital);
    digital.thumbnailPath = photoThumb;
    digital.imageIDs = {QUuid::createUuid()};
    auto sneaky = makeLine("sneaky");
    sneaky.thumbnailPath = escaping;

    useCart({framed, digital, sneaky});
    // A digital line shows the photo's own thumbnail from the cache. The line goes, but the file
    // belongs to the photo and must stay.
    store->orderBook().removeCartLine(digital.id);
    store->orderBook().removeCartLine(sneaky.id);
    store->orderBook().removeCartLine(framed.id);
    EXPECT_TRUE(cart().empty());
    EXPECT_FALSE(QFileInfo::exists(owned));
    EXPECT_TRUE(QFileInfo::exists(photoThumb));
    EXPECT_TRUE(QFileInfo::exists(escapedTo));

    // A picture that is already gone does not keep its line in the cart.
    useCart({framed});
    // The removal above has deleted framed.png, so this line now names a file that does not exist.
    store->orderBook().removeCartLines({framed.id});
    EXPECT_TRUE(cart().empty());
}

TEST_F(StoreCartLinesTest, aPictureThatAnotherLineStillNamesIsKept) {
    // Lines of two orders that name one picture, as opening a Folio whose lines carry pictures of one
    // name makes them.
    const QString shared = DataFolders::cartFolder() + QStringLiteral("/shared.png");
    // The two lines share the photo as well as the picture, so that removing the photo can be
    // tried as one more way to lose a line.
    const QUuid photo = QUuid::createUuid();
    const auto naming = [&](const char* title) {
        auto line = makeLine(title);
        line.thumbnailPath = shared;
        line.imageIDs = {photo};
        return line;
    };
    // Both lines are built once and copied into the store in each round, so their ids stay valid
    // for the removals below.
    const CartItem mine = naming("mine"), theirs = naming("theirs");
    using Removal = std::function<void(store::FolioDocument&)>;
    // Six ways for the active order to lose its line, each of which must check the lines of the
    // other orders before it deletes the picture. Removing the photo takes the line out of the
    // active order only; the line of the other order stays, although it names the same photo.
    const std::vector<std::pair<const char*, Removal>> removals = {
        {"remove the line", [&](store::FolioDocument& s) { s.orderBook().removeCartLine(mine.id); }},
        {"remove lines", [&](store::FolioDocument& s) { s.orderBook().removeCartLines({mine.id}); }},
        {"clear the cart", [](store::FolioDocument& s) { s.orderBook().clearCart(); }},
        {"reset the order", [](store::FolioDocument& s) { s.orderBook().resetActiveOrder(); }},
        {"remove the photo", [&](store::FolioDocument& s) { s.removeItems({photo}); }},
        {"remove the customer",
         [](store::FolioDocument& s) { s.orderBook().removeOrder(s.orderBook().activeOrder().id); }},
    };
    for (const auto& [name, remove] : removals) {
        // Written anew for each round, so that a removal which wrongly deletes the picture fails
        // under its own name and not under the next one.
        writeFile(shared, "png");
        CustomerOrder first, second;
        first.cart = {mine};
        second.cart = {theirs};
        store->orderBook().setOrders({first, second});
        store->orderBook().setActiveOrderID(first.id);
        remove(*store);
        // back() is the second customer's order in either case, whether the first order was
        // emptied or removed altogether.
        EXPECT_EQ(store->orderBook().orders().back().cart, std::vector{theirs}) << name;
        // Removing the customer leaves one order; the other removals leave two, the first with an
        // empty cart.
        EXPECT_TRUE(store->orderBook().orders().size() == 1 || store->orderBook().orders()[0].cart.empty()) << name;
        EXPECT_TRUE(QFileInfo::exists(shared)) << name;
    }
    // Two lines of one order: the picture stays with the one left, and goes with the last.
    useCart({mine, theirs});
    // Now no other order holds the picture, so the second line of the same cart is all that keeps
    // it on the disk.
    store->orderBook().removeCartLine(mine.id);
    EXPECT_TRUE(QFileInfo::exists(shared));
    store->orderBook().removeCartLine(theirs.id);
    EXPECT_FALSE(QFileInfo::exists(shared));
}

TEST_F(StoreCartLinesTest, bulkRemovalRepricesDigitalFilesOnlyWhenAPhotoLineGoes) {
    AppSettings settings = store->catalogue().settings();
    // One tier, 50 for 2 to 3 files, and a price of 9 for a single photo. Four files fall outside
    // the tier, three fall inside and one falls below it; the cases further down rest on these
    // numbers.
    settings.digitalPriceTiers = {DigitalPriceTier{QUuid::createUuid(), 50, 2, 3}};
    settings.digitalOptions = {DigitalOption{QUuid::createUuid(), QStringLiteral("File"), true, 9, true}};
    store->catalogue().setSettings(settings);

    auto photoLine = [](const char* title, double price) {
        auto line = makeLine(title, CartLineKind::digital, price);
        line.imageIDs = {QUuid::createUuid()};
        return line;
    };
    // Four photo lines standing at 0 under a bundle that no longer fits them.
    const std::vector<CartItem> start = {photoLine("p1", 0), photoLine("p2", 0), photoLine("p3", 0), photoLine("p4", 0),
                                         cart::digitalsBundleLine(4, 60)};

    // The store gets a copy, so the ids in start stay good and each case can begin again from the
    // same five lines: four photos at 0 and the bundle at index 4.
    useCart(start);
    store->orderBook().removeCartLines({});
    EXPECT_EQ(cart(), start);
    EXPECT_EQ(effects(), test::kNoEffects) << "an empty set does nothing";

    store->orderBook().removeCartLines({QUuid::createUuid()});
    EXPECT_EQ(cart(), start);
    EXPECT_EQ(effects(), test::kFolioChanged) << "ids that match nothing still mark the Folio";

    useCart(start);
    // The photo lines stay at 0 even though the bundle that carried their price is gone, because
    // no photo line was among those removed.
    store->orderBook().removeCartLines({start[4].id});
    EXPECT_EQ(titles(), (QStringList{"p1", "p2", "p3", "p4"}));
    EXPECT_EQ(cart()[0].price, 0) << "removing only the bundle reprices nothing";

    useCart(start);
    // The bundle keeps standing for four files while three are left. Only the bulk removal below
    // works the prices out again.
    store->orderBook().removeCartLine(start[0].id);
    EXPECT_EQ(titles(), (QStringList{"p2", "p3", "p4", "Digitals"})) << "single removal does not reprice";

    useCart(start);
    // Three photos remain, which the tier covers, so the bundle goes from 60 to 50 and its
    // subtitle counts 3.
    store->orderBook().removeCartLines({start[0].id});
    ASSERT_EQ(titles(), (QStringList{"p2", "p3", "p4", "Digitals"}));
    EXPECT_EQ(cart()[3].price, 50) << "three lines fall in the 2-3 tier";
    EXPECT_EQ(cart()[3].subtitle, QStringLiteral("\u00D7 3"));

    useCart(start);
    // One photo remains, fewer than the 2 the tier starts at. The bundle line disappears, and p4
    // has to carry a price of its own again.
    store->orderBook().removeCartLines({start[0].id, start[1].id, start[2].id});
    EXPECT_EQ(titles(), (QStringList{"p4"}));
    EXPECT_EQ(cart()[0].price, 9) << "no tier: the zero line takes the default per-photo price";
    EXPECT_EQ(effects(), test::kFolioChanged);
}

TEST_F(StoreCartLinesTest, clearingKeepsTheCustomerAndResettingEmptiesEverything) {
    const QString picture = DataFolders::cartFolder() + QStringLiteral("/line.png");
    // Both operations run through the same preparation. They part ways only in the customer's
    // details, which clearing keeps and resetting empties; cart, payments, adjustment and picture
    // go in both.
    for (auto clear : {&OrderBook::clearCart, &OrderBook::resetActiveOrder}) {
        writeFile(picture, "png");
        auto line = makeLine("line");
        line.thumbnailPath = picture;
        useCart({line});
        store->orderBook().setActiveCustomerName(QStringLiteral("Ada"));
        store->orderBook().setActiveCustomerEmail(QStringLiteral("ada@example.com"));
        store->orderBook().setActiveOrderNotes(QStringLiteral("Gift wrap"));
        store->orderBook().setActivePriceAdjustment(-5);
        store->orderBook().addPayment(10, QStringLiteral("Cash"));
        store->orderBook().setCustomerNickname(QStringLiteral("Addie"));
        const QUuid orderID = store->orderBook().activeOrder().id;
        // The edits above have marked the Folio themselves. Without settling here, the last check
        // would pass even if clearing marked nothing.
        settle();

        (store->orderBook().*clear)();
        // Fetched after the call, so that it refers to the order as the book holds it now.
        const CustomerOrder& order = store->orderBook().activeOrder();
        const bool reset = clear == &OrderBook::resetActiveOrder;
        EXPECT_TRUE(order.cart.empty());
        EXPECT_TRUE(order.payments.empty());
        EXPECT_EQ(order.priceAdjustment, 0);
        // The order is emptied in place and not replaced by a new one, so whatever holds its id
        // still finds it.
        EXPECT_EQ(order.id, orderID);
        EXPECT_FALSE(QFileInfo::exists(picture));
        EXPECT_EQ(order.customerName, reset ? QString() : QStringLiteral("Ada"));
        EXPECT_EQ(order.customerEmail, reset ? QString() : QStringLiteral("ada@example.com"));
        EXPECT_EQ(order.orderNotes, reset ? QString() : QStringLiteral("Gift wrap"));
        EXPECT_EQ(store->orderBook().customerNickname(), reset ? QString() : QStringLiteral("Addie"));
        EXPECT_EQ(effects(), test::kFolioChanged);
    }
}

TEST_F(StoreCartLinesTest, paymentsAreTakenAsGivenExceptAmountsThatAreNotNumbers) {
    EXPECT_EQ(store->orderBook().paidTotal(), 0);
    store->orderBook().addPayment(0, QString());
    store->orderBook().addPayment(-20, QStringLiteral("Refund"));
    store->orderBook().addPayment(45.5, QStringLiteral("Card"));
    EXPECT_EQ(effects(), test::kFolioChanged);
    ASSERT_EQ(store->orderBook().activeOrder().payments.size(), 3u);
    EXPECT_EQ(store->orderBook().paidTotal(), 25.5);

    settle();
    // Not a number, infinite, or finite but beyond the limit on either side: all four are refused,
    // and the three earlier payments stay as they are.
    store->orderBook().addPayment(std::numeric_limits<double>::quiet_NaN(), QStringLiteral("Card"));
    store->orderBook().addPayment(std::numeric_limits<double>::infinity(), QStringLiteral("Card"));
    store->orderBook().addPayment(1e13, QStringLiteral("Card"));
    store->orderBook().addPayment(-1e300, QStringLiteral("Refund"));
    EXPECT_EQ(store->orderBook().activeOrder().payments.size(), 3u);
    EXPECT_EQ(effects(), test::kNoEffects);

    store->orderBook().removePayment(QUuid::createUuid());
    EXPECT_EQ(store->orderBook().activeOrder().payments.size(), 3u);
    EXPECT_EQ(effects(), test::kNoEffects) << "an unknown payment changes nothing";

    // Index 1 is the refund of 20, so taking it out raises the total from 25.5 to 45.5.
    store->orderBook().removePayment(store->orderBook().activeOrder().payments[1].id);
    EXPECT_EQ(store->orderBook().paidTotal(), 45.5);
    EXPECT_EQ(effects(), test::kFolioChanged);

    // An order already beyond the limits (a line read from elsewhere) refuses every edit, a payment included.
    settle();
    // setOrders takes the line although addCartLines would refuse its price, and that is how the
    // order gets beyond the limits here. The cart alone is replaced, so the two payments left from
    // above are still there to be counted.
    useCart({makeLine("beyond", CartLineKind::product, 2 * kMoneyLimit)});
    store->orderBook().addPayment(10, QStringLiteral("Cash"));
    EXPECT_EQ(store->orderBook().activeOrder().payments.size(), 2u);
    EXPECT_EQ(effects(), test::kNoEffects) << "a refused payment marks nothing";
}

TEST_F(StoreCartLinesTest, withoutOrdersTheActiveOrderReadsEmpty) {
    store->orderBook().setOrders({});
    settle();
    // A reference is enough: it follows the same book through the edits below, so the later checks
    // see the new order.
    const OrderBook& book = store->orderBook();
    EXPECT_TRUE(book.activeOrder().cart.empty());
    EXPECT_TRUE(book.activeOrder().payments.empty());
    EXPECT_EQ(book.customerDisplayName(), QString());
    EXPECT_EQ(book.activeCartName(), QStringLiteral("cart"));
    EXPECT_EQ(book.paidTotal(), 0);
    // Reading the active order must not create one, and neither must removing a payment that is
    // not there. The check that orders() is still empty covers both.
    store->orderBook().removePayment(QUuid::createUuid());
    EXPECT_TRUE(book.orders().empty());
    EXPECT_EQ(effects(), test::kNoEffects);

    // The first edit makes the order again.
    store->orderBook().addPayment(10, QStringLiteral("Cash"));
    ASSERT_EQ(book.orders().size(), 1u);
    EXPECT_EQ(book.activeOrder().payments.size(), 1u);
    EXPECT_EQ(effects(), test::kFolioChanged);
}

TEST_F(StoreCartLinesTest, totalsWithTax) {
    struct Row {
        double adjustment;
        double rate;
        store::OrderTotals totals;
    } rows[] = {
        {-10, 20, {100, -10, 75, 15, 90}}, {-150, 20, {100, -150, 0, 0, 0}}, {-100, 20, {100, -100, 0, 0, 0}},
        {0, 0, {100, 0, 100, 0, 100}},     {5, -5, {100, 5, 105, 0, 105}},   {0, 25, {100, 0, 80, 20, 100}},
    };
    // Two prints at 60 less a credit of 20 make the 100 of every row. Tax is contained in the
    // gross amount and not added to it: 100 - 10 is 90 gross, and at 20 percent 90 / 1.2 leaves 75
    // net and 15 tax. An adjustment of -150 is reported as typed but stops the gross at 0, and a
    // rate of -5 counts as none.
    useCart({makeLine("print", CartLineKind::product, 60, 2), makeLine("credit", CartLineKind::custom, -20, 1)});
    for (const Row& row : rows) {
        store->orderBook().setActivePriceAdjustment(row.adjustment);
        store->catalogue().editSettings([&](AppSettings& s) { s.vatRatePercent = row.rate; });
        const auto totals = store->orderBook().orderTotals();
        EXPECT_EQ(totals.items, row.totals.items);
        EXPECT_EQ(totals.adjustment, row.totals.adjustment);
        // Net and tax come out of a division, so they are compared with a tolerance for rounding;
        // the other amounts must match exactly.
        EXPECT_DOUBLE_EQ(totals.net, row.totals.net) << row.adjustment << " at " << row.rate;
        EXPECT_DOUBLE_EQ(totals.vat, row.totals.vat) << row.adjustment << " at " << row.rate;
        EXPECT_EQ(totals.gross, row.totals.gross) << row.adjustment << " at " << row.rate;
    }
}

TEST_F(StoreCartLinesTest, operationsFollowTheActiveOrderAndOrderedPhotosSpanAllOrders) {
    const QUuid inFirst = QUuid::createUuid(), inSecond = QUuid::createUuid(), inCustom = QUuid::createUuid();
    auto framed = makeLine("framed");
    framed.imageIDs = {inFirst};
    useCart({framed});
    // The new order becomes the active one, so the next useCart fills its cart and leaves the
    // framed line in the first order.
    store->orderBook().addOrder();
    auto custom = makeLine("custom", CartLineKind::custom);
    custom.imageIDs = {inSecond, inCustom};
    useCart({custom});

    // The set gathers the photos of both orders, whatever the kind of line, and not just those of
    // the active one.
    EXPECT_EQ(store->orderBook().orderedImageIDs(), (IdSet{inFirst, inSecond, inCustom}));
    store->orderBook().setCartLinePrice(1, framed.id);
    EXPECT_EQ(store->orderBook().orders()[0].cart[0].price, 10) << "a line of another order is not found";
    EXPECT_EQ(effects(), test::kNoEffects);

    store->orderBook().setActiveOrderID(QUuid::createUuid());  // names no order: the first is active
    // The same call that found nothing a moment ago now reaches the framed line, because the first
    // order has become the active one.
    store->orderBook().setCartLinePrice(1, framed.id);
    EXPECT_EQ(store->orderBook().orders()[0].cart[0].price, 1);
}

TEST_F(StoreCartLinesTest, anEditThatLeavesEveryValueAsItWasMarksNothing) {
    CartItem line = makeLine("Framed print", CartLineKind::product, 40, 2);
    line.subtitle = QStringLiteral("16 \u00D7 20");
    line.notes = QStringLiteral("Gift");
    useCart({line});
    store->orderBook().setActiveCustomerName(QStringLiteral("Ada"));
    store->orderBook().setActiveCustomerEmail(QStringLiteral("ada@example.com"));
    store->orderBook().setActiveOrderNotes(QStringLiteral("Collect Friday"));
    store->orderBook().setActivePriceAdjustment(-5);
    // The title and the outer width are given values here, so the changed copies further down can
    // each differ from this design in a single field.
    SavedDesign design;
    design.title = QStringLiteral("Framed");
    design.outerW = 20;
    store->orderBook().editSavedDesigns({design});
    settle();

    using Edit = std::function<void(store::OrderBook&)>;
    // Copied from the local line, so the lambdas depend on nothing inside the store.
    const QUuid id = line.id;
    const std::vector<std::pair<const char*, Edit>> sameAgain = {
        {"name", [](store::OrderBook& o) { o.setActiveCustomerName(QStringLiteral("Ada")); }},
        {"email", [](store::OrderBook& o) { o.setActiveCustomerEmail(QStringLiteral("ada@example.com")); }},
        {"notes", [](store::OrderBook& o) { o.setActiveOrderNotes(QStringLiteral("Collect Friday")); }},
        {"adjustment", [](store::OrderBook& o) { o.setActivePriceAdjustment(-5); }},
        {"line price", [&](store::OrderBook& o) { o.setCartLinePrice(40, id); }},
        {"line quantity", [&](store::OrderBook& o) { o.setCartLineQuantity(2, id); }},
        {"line title", [&](store::OrderBook& o) { o.setCartLineTitle(QStringLiteral("Framed print"), id); }},
        {"line subtitle", [&](store::OrderBook& o) { o.setCartLineSubtitle(QStringLiteral("16 \u00D7 20"), id); }},
        {"line notes", [&](store::OrderBook& o) { o.setCartLineNotes(QStringLiteral("Gift"), id); }},
        {"saved designs", [&](store::OrderBook& o) { o.editSavedDesigns(o.savedDesigns()); }},
    };
    // The store is not settled between the edits. Once one of them leaves a mark, those after it
    // fail too, so the first name reported is the one to look at.
    for (const auto& [name, edit] : sameAgain) {
        edit(store->orderBook());
        EXPECT_EQ(effects(), test::kNoEffects) << name;
    }

    // A saved design differing only in what the pane does not show is a change the Folio keeps.
    SavedDesign wider = design;
    // Same title, another width: 20 becomes 24. The comparison that decides whether anything
    // changed has to cover the whole design.
    wider.outerW = 24;
    store->orderBook().editSavedDesigns({wider});
    EXPECT_EQ(effects(), test::kFolioChanged);
    settle();
    SavedDesign redesigned = wider;
    // The difference now sits one level down, in the nested design, and must be noticed there as
    // well.
    redesigned.design.framedKind = ProductKind::collage;
    store->orderBook().editSavedDesigns({redesigned});
    EXPECT_EQ(effects(), test::kFolioChanged);
}

TEST_F(StoreCartLinesTest, customerFieldsMarkTheFolioChanged) {
    using Edit = std::function<void(store::FolioDocument&)>;
    const std::vector<std::pair<const char*, Edit>> edits = {
        {"name", [](store::FolioDocument& s) { s.orderBook().setActiveCustomerName(QStringLiteral("Ada")); }},
        {"email", [](store::FolioDocument& s) { s.orderBook().setActiveCustomerEmail(QStringLiteral("a@b.c")); }},
        {"notes", [](store::FolioDocument& s) { s.orderBook().setActiveOrderNotes(QStringLiteral("n")); }},
        {"adjustment", [](store::FolioDocument& s) { s.orderBook().setActivePriceAdjustment(-12.5); }},
    };
    // The edits add up on one order, since nothing resets it between rounds. That lets the name
    // and the adjustment be checked together after the loop.
    for (const auto& [name, edit] : edits) {
        settle();
        edit(*store);
        EXPECT_TRUE(store->folioDirty()) << name;
    }
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Ada"));
    EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, -12.5);

    settle();
    // Neither value may be stored: the first is not a number, the second lies beyond the money
    // limit. The -12.5 from the loop stays, and the Folio is not marked.
    store->orderBook().setActivePriceAdjustment(std::numeric_limits<double>::quiet_NaN());
    store->orderBook().setActivePriceAdjustment(-1e13);
    EXPECT_EQ(store->orderBook().activeOrder().priceAdjustment, -12.5);
    EXPECT_FALSE(store->folioDirty());

    // What a screen's Folio-bound field does after each change: marked and saved, nothing else touched.
    store->folioChanged();
    EXPECT_EQ(effects(), test::kFolioChanged);
}
