/*
 * Exercises the order book, the photo library and the catalogue of one store through their public
 * calls: naming, choosing and removing customers, shuffling photos, marking data as changed and
 * picking the customer's screen. The fixture makes a store without starter content, and most of
 * the customer tests then replace its orders through useOrders and read them back through
 * order(i). Where a test checks that something does not mark or schedule a save, it first flushes
 * the save or clears the dirty flag, since earlier steps have set them.
 */
#include "StoreFixture.h"

#include "store/cart/SettledStore.h"

#include "platform/DataFolders.h"
#include "platform/ScreenDirectory.h"
#include "support/ReadingOrder.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;

class StoreCustomersTest : public test::StoreTest {
protected:
    // The starter content flag has to be set before the document is made, because a store looks at
    // it when it starts.
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        store = makeDocument();
    }
    /// Replaces the orders with one per name, the first active by default.
    void useOrders(std::initializer_list<const char*> names) {
        std::vector<CustomerOrder> orders;
        for (const char* name : names) {
            CustomerOrder order;
            order.customerName = QString::fromUtf8(name);
            orders.push_back(order);
        }
        store->orderBook().setOrders(orders);
        // Clearing the id leaves no order chosen; activeOrder() then falls back to the first of
        // the list. Tests that need a chosen customer call selectOrder afterwards.
        store->orderBook().setActiveOrderID(std::nullopt);
    }
    // Gives a reference into the store's own list, so it lasts only until that list is replaced or
    // changed; copy the id to keep it longer. The index is not checked and must be below the
    // number of orders.
    const CustomerOrder& order(int i) { return store->orderBook().orders()[static_cast<std::size_t>(i)]; }

    std::unique_ptr<FolioDocument> store;
};

TEST_F(StoreCustomersTest, displayNames) {
    // A name is shown without its outer spaces, and an empty one becomes the order's place counted
    // from 1: index 1 reads "Customer 2".
    useOrders({" Anna ", ""});
    EXPECT_EQ(store->orderBook().orderDisplayName(order(0)), QStringLiteral("Anna"));
    EXPECT_EQ(store->orderBook().orderDisplayName(order(1)), QStringLiteral("Customer 2"));
    store->orderBook().selectOrder(order(1).id);
    // With more than one order the cart carries its customer's name, set between isolate marks so
    // that its direction cannot disturb the words after it.
    EXPECT_EQ(store->orderBook().activeCartName(), QStringLiteral("\u2068Customer 2\u2069\u2019s cart"));
    // An order that is not in the list has no place of its own and reads as "Customer 1".
    EXPECT_EQ(store->orderBook().orderDisplayName(CustomerOrder{}), QStringLiteral("Customer 1"));

    // Three spaces trim to nothing and give the numbered name, while a lone line feed is kept as
    // the name.
    useOrders({"   ", "\n"});
    EXPECT_EQ(store->orderBook().orderDisplayName(order(0)), QStringLiteral("Customer 1"));
    EXPECT_EQ(store->orderBook().orderDisplayName(order(1)), QStringLiteral("\n"));

    // With a single order there is no one to tell apart, so the cart's name leaves the customer
    // out.
    useOrders({" Jane "});
    EXPECT_EQ(store->orderBook().activeCartName(), QStringLiteral("cart"));
    EXPECT_EQ(store->orderBook().customerDisplayName(), QStringLiteral(" Jane ")) << "untrimmed when no nickname";
    store->orderBook().setCustomerNickname(QStringLiteral("  Jo\t"));
    EXPECT_EQ(store->orderBook().customerDisplayName(), QStringLiteral("Jo"));

    // A name that runs right to left, or turns what follows it around, leaves the words around it in order.
    for (const char* name : {"Eve \u202Eevil", "\u05E9\u05E8\u05D4"}) {
        // Ann is there to make two orders; with one, the cart's name would be plain "cart" and the
        // name under test would not appear in it.
        useOrders({"Ann", name});
        store->orderBook().selectOrder(order(1).id);
        EXPECT_TRUE(test::readsInOrder(QStringLiteral("Digital file added to ") + store->orderBook().activeCartName(),
                                       {QStringLiteral("added"), QStringLiteral("\u2019s"), QStringLiteral("cart")}))
            << name;
    }
}

TEST_F(StoreCustomersTest, removingOrders) {
    useOrders({"A", "B", "C"});
    store->orderBook().selectOrder(order(1).id);
    // The ids are copied first, as the list they come from shrinks with each removal. Removing C
    // leaves B active; removing B, the active one, hands over to A.
    const QUuid a = order(0).id, b = order(1).id, c = order(2).id;
    store->orderBook().removeOrder(c);
    EXPECT_EQ(store->orderBook().activeOrderID(), b);
    store->orderBook().removeOrder(b);
    EXPECT_EQ(store->orderBook().activeOrderID(), a) << "removing the active order makes the first one active";
    EXPECT_TRUE(store->folioDirty());

    // An id read straight from the store's own list, which the removal replaces.
    useOrders({"A", "B"});
    store->orderBook().selectOrder(order(1).id);
    {
        test::ScribbleFreedMemory scribble;
        // The id passed in lives in the very entry being removed. The removal still has to see
        // that it was the active one after the entry is gone, or A would not become active.
        store->orderBook().removeOrder(store->orderBook().orders()[1].id);
    }
    EXPECT_EQ(store->orderBook().activeOrderID(), order(0).id);

    useOrders({"A", "B"});
    // With no id chosen, the fallback to the first order moves from A to B by itself, and the id
    // stays unset.
    store->orderBook().removeOrder(order(0).id);  // no active order chosen: stays unchosen
    EXPECT_FALSE(store->orderBook().activeOrderID());
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("B"));

    // The removals above marked the Folio as changed, so the flag is cleared to show that the
    // refused removal leaves it alone.
    store->setFolioDirty(false);
    store->orderBook().removeOrder(order(0).id);  // the last order is never removed
    EXPECT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_FALSE(store->folioDirty());
    store->orderBook().removeOrder(QUuid::createUuid());
    EXPECT_EQ(store->orderBook().orders().size(), 1u);
}

TEST_F(StoreCustomersTest, removingAnOrderDeletesOnlyItsOwnPictures) {
    const QString cartPicture = platform::DataFolders::cartFolder() + QStringLiteral("/line.png");
    const QString photoThumb = platform::DataFolders::cacheFolder() + QStringLiteral("/p_thumb.jpg");
    writeFile(cartPicture, "png");
    writeFile(photoThumb, "jpg");
    useOrders({"A", "B"});
    // A copy to edit; its ids are the ones handed to setOrders, so orders[1].id below still names
    // the order in the store.
    auto orders = store->orderBook().orders();
    CartItem product, digital;
    product.thumbnailPath = cartPicture;
    digital.kind = CartLineKind::digital;
    // The digital line shows a photo's thumbnail from the cache folder, which the photo still
    // needs after the line is gone. The product line's picture in the cart folder was made for
    // that line and goes with it.
    digital.thumbnailPath = photoThumb;
    orders[1].cart = {product, digital};
    store->orderBook().setOrders(orders);
    store->orderBook().removeOrder(orders[1].id);
    EXPECT_FALSE(QFileInfo::exists(cartPicture));
    EXPECT_TRUE(QFileInfo::exists(photoThumb));
}

TEST_F(StoreCustomersTest, addAndSelect) {
    store->orderBook().addOrder();
    store->orderBook().addOrder();
    // A new store already holds one order, so two more make three, and the one added last is
    // active at index 2.
    ASSERT_EQ(store->orderBook().orders().size(), 3u);
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 2);
    EXPECT_TRUE(store->isSavePending());
    // Clears the save that the added orders scheduled, so the last check speaks for the selections
    // alone.
    store->flushPendingSave();

    // An id that no order has leaves the choice as it was.
    store->orderBook().selectOrder(QUuid::createUuid());
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 2);
    store->orderBook().selectOrder(order(0).id);
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 0);
    EXPECT_FALSE(store->isSavePending()) << "choosing a customer saves nothing by itself";
}

TEST_F(StoreCustomersTest, cartsAndShuffle) {
    useOrders({"A", "B"});
    EXPECT_FALSE(store->orderBook().hasCartItems());
    auto orders = store->orderBook().orders();
    orders[1].cart = {CartItem{}};
    store->orderBook().setOrders(orders);
    EXPECT_TRUE(store->orderBook().hasCartItems()) << "an inactive customer's line counts";

    store->photoLibrary().reshuffle();
    EXPECT_TRUE(store->photoLibrary().shuffledOrder().empty());
    EXPECT_TRUE(store->isSavePending());
    store->photoLibrary().setItems(std::vector<ImageItem>(20));
    store->photoLibrary().reshuffle();
    std::vector<QUuid> expected, actual = store->photoLibrary().shuffledOrder();
    for (const auto& item : store->photoLibrary().items()) expected.push_back(item.id);
    // The shuffled order is random, so both lists are sorted before comparing. Equal lists then
    // mean that the shuffle holds each photo's id once, with none lost.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
}

TEST_F(StoreCustomersTest, settingsFramesAndLayoutsMarkTheGlobalsDirty) {
    store->flushPendingSave();
    // Saving with true has finished when it returns, so the dirty flag can be read on the next
    // line.
    store->performSave(true);
    EXPECT_FALSE(store->catalogue().globalsDirty());
    // Photos, orders, Folio tags and the shuffle belong to the Folio and leave the shared settings
    // clean. Frames are part of the shared settings, so setting them, even to an empty list, marks
    // those as changed.
    store->photoLibrary().setItems({});
    store->orderBook().setOrders(store->orderBook().orders());
    store->photoLibrary().setFolioTags({});
    store->photoLibrary().setShuffledOrder({});
    EXPECT_FALSE(store->catalogue().globalsDirty());
    store->catalogue().setFrames({});
    EXPECT_TRUE(store->catalogue().globalsDirty());

    QSignalSpy spy(&store->catalogue(), &StudioCatalogue::singleScreenOnlyChanged);
    store->catalogue().setSingleScreenOnly(true);
    store->catalogue().setSingleScreenOnly(true);
    // Setting the same value again still emits the signal, hence two for two calls.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("singleScreenOnly")));

    TagDef global, folio;
    store->catalogue().editSettings([&](AppSettings& s) { s.tags = {global}; });
    store->photoLibrary().setFolioTags({folio, global});
    // The shared tags come first, then the Folio's, and duplicates stay: {global} and {folio,
    // global} give three entries with global at both ends.
    const auto tags = store->photoLibrary().allTags();
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[0], global);
    EXPECT_EQ(tags[2], global);
}

TEST_F(StoreCustomersTest, customerScreenChoice) {
    using platform::ScreenEntry;
    std::vector<ScreenEntry> screens = {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}, {3, QStringLiteral("C")}};
    // The provider reads the local vector by reference, so each change to it below is what the
    // next customerScreen() call sees.
    platform::ScreenDirectory::setProviderForTesting([&] { return screens; });
    store->catalogue().setSelectedDisplayID(3);
    // A chosen screen that is present wins. When 3 is gone, {1, 2} gives 2 and {1} gives 1; no
    // choice with {1, 2} gives 2 as well, and no screens give none.
    EXPECT_EQ(store->catalogue().customerScreen()->id, 3u);
    screens.pop_back();
    EXPECT_EQ(store->catalogue().customerScreen()->id, 2u);
    screens.pop_back();
    EXPECT_EQ(store->catalogue().customerScreen()->id, 1u);
    store->catalogue().setSelectedDisplayID(std::nullopt);
    screens = {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}};
    EXPECT_EQ(store->catalogue().customerScreen()->id, 2u);
    screens.clear();
    EXPECT_FALSE(store->catalogue().customerScreen());
    // The provider refers to a vector of this test and is set for the whole process, so it has to
    // be taken away before the vector goes.
    platform::ScreenDirectory::setProviderForTesting({});
}
