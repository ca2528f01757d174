/*
 * Checks how a customer order with its cart lines and payments is read, bounded and written as
 * JSON, and which thumbnail files a cart line may delete. The JSON tests work on text and need no
 * files. The thumbnail test uses a fixture that supplies a data root, creates real files there and
 * looks at which of them survive. Reading only judges types, required keys and the size of
 * amounts; odd but bounded values pass through unchanged.
 */
#include "model/CustomerOrder.h"
#include "model/Json.h"

#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;

TEST(CustomerOrder, emptyObjectsReadAsDefaults) {
    auto line = json::parse<CartItem>("{}");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->price, 0);
    EXPECT_EQ(line->quantity, 1);
    EXPECT_EQ(line->kind, CartLineKind::product);
    EXPECT_TRUE(line->imageIDs.empty() && line->title.isEmpty());

    auto order = json::parse<CustomerOrder>("{}");
    ASSERT_TRUE(order);
    EXPECT_TRUE(order->cart.empty() && order->payments.empty() && order->customerName.isEmpty());
    EXPECT_EQ(order->priceAdjustment, 0);
    EXPECT_NE(json::parse<CustomerOrder>("{}")->id, order->id);
}

TEST(CustomerOrder, readingRules) {
    // The quotes are part of the value, so the rows can splice it in directly as a JSON string.
    const QByteArray id = "\"0F8FAD5B-D9CB-469F-A165-70867728950E\"";
    struct Row {
        QByteArray json;
        bool reads;
    };
    // The limits are inclusive: a price of 1e12 and a quantity of 1000000 still read, while
    // 1.000001e12 and 1000001 fail, and the negative side mirrors this. A payment has no fallback
    // for its id or method, so leaving out either one fails the whole order.
    const Row rows[] = {
        {R"({"cart":[{"kind":"digital"}]})", true},
        {R"({"cart":[{"kind":"Digital"}]})", false},
        {R"({"payments":[{"id":)" + id + R"(,"amount":0,"method":"Cash"}]})", true},
        {R"({"payments":[{"id":)" + id + R"(,"amount":10}]})", false},
        {R"({"payments":[{"amount":10,"method":"Cash"}]})", false},
        {R"({"cart":[{"quantity":0,"price":-5}]})", true},  // taken as stored; the store keeps the invariants
        {R"({"cart":[{"quantity":1.5}]})", false},
        // Money and quantities within what a studio can mean, either way; beyond that the record fails.
        {R"({"cart":[{"price":1e12,"quantity":1000000}]})", true},
        {R"({"cart":[{"kind":"custom","price":-1e12,"quantity":-1000000}]})", true},
        {R"({"cart":[{"price":1e308,"quantity":2}]})", false},
        {R"({"cart":[{"kind":"custom","price":-1.000001e12}]})", false},
        {R"({"cart":[{"quantity":1000001}]})", false},
        {R"({"cart":[{"quantity":-9223372036854775807}]})", false},
        {R"({"payments":[{"id":)" + id + R"(,"amount":1e13,"method":"Cash"}]})", false},
        {R"({"priceAdjustment":-1e13})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json.toStdString());
        EXPECT_EQ(json::parse<CustomerOrder>(row.json).has_value(), row.reads);
    }
    // Reading must not quietly correct the line: 0 stays 0 and is not raised to the default
    // quantity of 1.
    auto odd = json::parse<CustomerOrder>(R"({"cart":[{"quantity":0,"price":-5}]})");
    EXPECT_EQ(odd->cart[0].quantity, 0);
    EXPECT_EQ(odd->cart[0].price, -5);
}

TEST(CustomerOrder, anAmountOutOfBoundsNamesItsField) {
    // The valid empty line in front puts the bad one at index 1, which proves that the path counts
    // entries. The price alone breaks the bound, as a quantity of 2 is allowed.
    const auto order = json::parse<CustomerOrder>(R"({"cart":[{},{"price":1e308,"quantity":2}]})");
    ASSERT_FALSE(order);
    EXPECT_TRUE(order.error().text().startsWith(QStringLiteral("cart[1].price: ")))
        << order.error().text().toStdString();
}

TEST(CustomerOrder, roundTripWritesEveryKey) {
    CustomerOrder order;
    order.customerName = QStringLiteral("Ada");
    CartItem line;
    line.title = QStringLiteral("Print");
    line.kind = CartLineKind::custom;
    line.price = -10;
    line.imageIDs = {QUuid::createUuid()};
    order.cart = {line};
    order.payments = {Payment{QUuid::createUuid(), 25, QStringLiteral("Card")}};
    auto text = json::serialize(order);
    ASSERT_TRUE(text);
    auto back = json::parse<CustomerOrder>(*text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, order.id);
    EXPECT_EQ(back->cart, order.cart);
    EXPECT_EQ(back->payments, order.payments);
    EXPECT_TRUE(text->contains(R"("notes":"")"));
    // Matching two neighbouring keys in one string also fixes their order, and 0.0 shows that a
    // whole amount is still written as a floating-point number.
    EXPECT_TRUE(text->contains(R"("orderNotes":"","priceAdjustment":0.0)"));

    CartItem other = line;
    other.notes = QStringLiteral("matte");
    EXPECT_NE(other, line);
}

class CartThumbnailTest : public test::IsolatedTest {};

// The path is judged after resolving it, not by how it begins. The sibling folder's name also
// starts with "cart", so comparing leading text alone could mistake it for the cart folder, and
// the third path does begin with the cart folder but ends up in the cache.
TEST_F(CartThumbnailTest, deletesOnlyFilesInsideTheCartFolder) {
    const QString cart = platform::DataFolders::cartFolder();
    const QString inside = cart + QStringLiteral("/sub/line.png");
    const QString sibling = dataRoot() + QStringLiteral("/cartography/line.png");
    const QString sneaky = cart + QStringLiteral("/../cache/photo_thumb.jpg");
    const QString cacheFile = dataRoot() + QStringLiteral("/cache/photo_thumb.jpg");
    for (const QString& path : {inside, sibling, cacheFile}) writeFile(path, "png");

    CartItem line;
    line.thumbnailPath = inside;
    line.removeThumbnailFile();
    EXPECT_FALSE(QFileInfo::exists(inside));

    line.thumbnailPath = sibling;
    line.removeThumbnailFile();
    EXPECT_TRUE(QFileInfo::exists(sibling));

    line.thumbnailPath = sneaky;  // ".." leads out of the cart folder
    line.removeThumbnailFile();
    // Checked under its direct path, which names the same file that the path with ".." leads to.
    EXPECT_TRUE(QFileInfo::exists(cacheFile));

    line.thumbnailPath.clear();
    line.removeThumbnailFile();  // nothing to do, nothing fails
}
