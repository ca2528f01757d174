/*
 * Checks how digital photo files are priced in the cart, by tier or per photo. Files added as a
 * batch are priced by the size of that batch, while adding or removing a single photo prices the
 * digital lines of the whole cart anew. When a tier covers the count, the file lines drop to 0 and
 * one "Digitals" line at the end carries the tier's price. The fixture sets up the tier and the
 * options, and the tests compare the cart as short strings. A test calls settle() before a step so
 * that effects() tells of that step alone.
 */
#include "SettledStore.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::store;

namespace {

// Names and thumbnails count from 1, so the photo at index 0 is IMG_1.jpg. Two calls give the same
// names but not the same photos: the tests tell photos apart by id.
std::vector<ImageItem> makePhotos(int count) {
    std::vector<ImageItem> photos(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        photos[static_cast<std::size_t>(i)].filename = QStringLiteral("IMG_%1.jpg").arg(i + 1);
        photos[static_cast<std::size_t>(i)].thumbnailPath = QStringLiteral("/cache/%1_thumb.jpg").arg(i + 1);
    }
    return photos;
}

// Without a maximum the tier covers its minimum count only, not everything above it: tier(50, 5,
// std::nullopt) applies to 5 photos and not to 6.
DigitalPriceTier tier(double price, std::int64_t minQty, std::optional<std::int64_t> maxQty) {
    return DigitalPriceTier{QUuid::createUuid(), price, minQty, maxQty};
}

}  // namespace

/// One tier 5–10 at 50, a per-photo price of 8 given by the callers and a default per-photo price of 9.
class StoreDigitalLinesTest : public test::SettledStoreTest {
protected:
    void SetUp() override {
        SettledStoreTest::SetUp();
        store->catalogue().editSettings([](AppSettings& s) {
            s.digitalPriceTiers = {tier(50, 5, 10)};
            // Only the last option can give the fallback price of 9. The first two differ from it
            // in one flag each and come earlier in the list, so a lookup that ignored a flag would
            // show up as "File 30" or "File 4".
            s.digitalOptions = {DigitalOption{QUuid::createUuid(), QStringLiteral("Slideshow"), false, 30, true},
                                DigitalOption{QUuid::createUuid(), QStringLiteral("Off"), true, 4, false},
                                DigitalOption{QUuid::createUuid(), QStringLiteral("File"), true, 9, true}};
        });
        // Keeps the settings edit above out of the first effects() a test reads.
        settle();
    }
    const std::vector<CartItem>& cart() const { return store->orderBook().activeOrder().cart; }
    /// "title price" per line, e.g. "File 8", "Digitals 50 × 6".
    QStringList summary() const {
        QStringList out;
        for (const auto& line : cart()) {
            QString text = line.title + QLatin1Char(' ') + QString::number(line.price);
            // The bundle's subtitle holds the number of photos it was priced for, so a wrong count
            // fails the comparison even when the price is right.
            if (line.title == QLatin1String("Digitals")) text += QLatin1Char(' ') + line.subtitle;
            out << text;
        }
        return out;
    }
    // The tail can be another call's result, which is how a cart of several runs is spelled out in
    // order.
    static QStringList repeated(const QString& text, int times, QStringList tail = {}) {
        QStringList out;
        for (int i = 0; i < times; ++i) out << text;
        return out + tail;
    }
};

TEST_F(StoreDigitalLinesTest, aBatchIsPricedByItsOwnCount) {
    const auto four = makePhotos(4);
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), four, 8);
    EXPECT_EQ(summary(), repeated("File 8", 4));
    EXPECT_EQ(effects(), test::kFolioChanged);

    const CartItem& first = cart()[0];
    EXPECT_EQ(first.subtitle, QStringLiteral("Digital file"));
    EXPECT_EQ(first.detail, QStringLiteral("IMG_1.jpg"));
    EXPECT_EQ(first.thumbnailPath, QStringLiteral("/cache/1_thumb.jpg"));
    EXPECT_EQ(first.kind, CartLineKind::digital);
    EXPECT_EQ(first.imageIDs, std::vector<QUuid>{four[0].id});
    EXPECT_EQ(first.quantity, 1);

    store->orderBook().clearCart();
    // Six photos fall within 5–10: each file line costs 0 and the bundle line asks 50 once.
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), makePhotos(6), 8);
    EXPECT_EQ(summary(), repeated("File 0", 6, {QStringLiteral("Digitals 50 \u00D7 6")}));
    const CartItem& bundle = cart().back();
    EXPECT_EQ(bundle.kind, CartLineKind::custom);
    EXPECT_TRUE(bundle.imageIDs.empty());
    EXPECT_TRUE(bundle.thumbnailPath.isEmpty());

    // Lines already in the cart are neither counted nor touched.
    store->orderBook().clearCart();
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), makePhotos(3), 8);
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), makePhotos(6), 8);
    // The cart now holds 3 + 6 = 9 files, which the tier would cover too. Counting them together
    // would give nine zero lines and "× 9".
    EXPECT_EQ(summary(), repeated("File 8", 3, repeated("File 0", 6, {QStringLiteral("Digitals 50 \u00D7 6")})));

    settle();
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), {}, 8);
    EXPECT_EQ(cart().size(), 10u);
    EXPECT_EQ(effects(), test::kFolioChanged) << "an empty batch still saves";

    settle();
    // A price that is not a number turns the whole batch away before a line is added or a save is
    // asked for.
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), four, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(cart().size(), 10u);
    EXPECT_EQ(effects(), test::kNoEffects);
}

TEST_F(StoreDigitalLinesTest, singlePhotosRepriceTheWholeCart) {
    const auto photos = makePhotos(5);
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), {photos.begin(), photos.begin() + 4}, 8);
    store->orderBook().addDigitalOptionLine(QStringLiteral("Slideshow"), 30);
    settle();

    // The fifth file line reaches the tier's minimum, so the four lines priced at 8 earlier go to
    // 0 as well. The Slideshow line is not counted, hence "× 5", and keeps its 30.
    store->orderBook().addDigitalFile(photos[4], QStringLiteral("File"), 8);
    EXPECT_EQ(summary(), repeated("File 0", 4, {"Slideshow 30", "File 0", QStringLiteral("Digitals 50 \u00D7 5")}));
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_TRUE(store->orderBook().isOrderedAsDigital(photos[4].id));

    settle();
    // Four files are left, one short of the tier: the bundle line goes. The 8 they were added at
    // was overwritten by 0, so it cannot come back.
    store->orderBook().removeDigitalFiles(photos[0].id);
    EXPECT_EQ(summary(), repeated("File 9", 3, {"Slideshow 30", "File 9"}))
        << "below the tier the zero lines take the default per-photo price";
    EXPECT_EQ(effects(), test::kFolioChanged);
    EXPECT_FALSE(store->orderBook().isOrderedAsDigital(photos[0].id));

    // A line set to 0 by hand takes the fallback; any other price stays.
    store->orderBook().setCartLinePrice(0, cart()[0].id);
    store->orderBook().setCartLinePrice(3, cart()[1].id);
    settle();
    // An id that no line has, so nothing is removed and the changes seen come from the repricing
    // alone.
    store->orderBook().removeDigitalFiles(QUuid::createUuid());
    EXPECT_EQ(summary(), (QStringList{"File 9", "File 3", "File 9", "Slideshow 30", "File 9"}));
    EXPECT_EQ(effects(), test::kFolioChanged) << "a photo without lines still reprices and saves";

    const CartItem& product = cart()[3];
    EXPECT_EQ(product.subtitle, QStringLiteral("Digital"));
    EXPECT_EQ(product.kind, CartLineKind::digital);
    EXPECT_TRUE(product.imageIDs.empty());
}

// Narrowness is the maximum less the minimum: for 6 photos the tier 5–6 (span 1) beats 5–10 (span
// 5), while 7 photos are covered by the wider one only.
TEST_F(StoreDigitalLinesTest, theNarrowestCoveringTierWins) {
    struct Row {
        std::vector<DigitalPriceTier> tiers;
        int count;
        std::optional<double> bundle;  ///< price of the bundle line; none: no tier applied
    } rows[] = {
        {{tier(50, 5, 10), tier(40, 5, 6)}, 6, 40},
        {{tier(50, 5, 10), tier(40, 5, 6)}, 7, 50},
        {{tier(50, 5, std::nullopt)}, 5, 50},
        {{tier(50, 5, std::nullopt)}, 6, std::nullopt},
        {{tier(50, 5, 3)}, 5, 50},                  // a maximum below the minimum leaves the single count
        {{tier(50, 4, 6), tier(45, 5, 7)}, 5, 50},  // equal spans: the earlier tier
        {{tier(45, 5, 7), tier(50, 4, 6)}, 5, 45},
        {{}, 5, std::nullopt},
    };
    for (const Row& row : rows) {
        store->orderBook().clearCart();
        // Replaces the whole list, so the fixture's own tier takes no part in the rows.
        store->catalogue().editSettings([&](AppSettings& s) { s.digitalPriceTiers = row.tiers; });
        store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), makePhotos(row.count), 8);
        // The bundle is added after the files, so the last line tells whether a tier applied.
        const bool bundled = cart().back().title == QLatin1String("Digitals");
        // Has to stop the test on a mismatch, as the price check below reads row.bundle, which may
        // be empty.
        ASSERT_EQ(bundled, row.bundle.has_value()) << "count " << row.count;
        if (bundled) {
            EXPECT_EQ(cart().back().price, *row.bundle) << "count " << row.count;
        }
    }
}

TEST_F(StoreDigitalLinesTest, collectionsAndCustomItems) {
    CartItem discount;
    discount.kind = CartLineKind::custom;
    discount.price = -20;
    auto orders = store->orderBook().orders();
    orders[0].cart = {discount};
    store->orderBook().setOrders(orders);
    // The cart is now the discount at index 0, the five files at 1 to 5 and the bundle at 6.
    store->orderBook().addDigitalFilesToCart(QStringLiteral("File"), makePhotos(5), 8);
    const CollectionPreset gold{QUuid::createUuid(), QStringLiteral("Gold"), 499};

    settle();
    store->orderBook().addCollectionToCart(gold, false);
    EXPECT_EQ(cart()[0].price, -20) << "kept prices";
    EXPECT_EQ(cart()[6].price, 50);
    EXPECT_EQ(effects(), test::kFolioChanged);

    store->orderBook().addCollectionToCart(gold, true);
    ASSERT_EQ(cart().size(), 9u);
    // All lines but the new one are set to 0, including the discount of -20 and the first Gold at
    // 499.
    for (std::size_t i = 0; i + 1 < cart().size(); ++i) EXPECT_EQ(cart()[i].price, 0) << "line " << i;
    const CartItem& added = cart().back();
    EXPECT_EQ(added.title, QStringLiteral("Gold"));
    EXPECT_EQ(added.subtitle, QStringLiteral("Collection"));
    EXPECT_EQ(added.price, 499);
    EXPECT_EQ(added.kind, CartLineKind::collection);
    EXPECT_TRUE(added.detail.isEmpty() && added.thumbnailPath.isEmpty() && added.imageIDs.empty());

    settle();
    store->orderBook().addCustomLine();
    const CartItem& custom = cart().back();
    EXPECT_EQ(custom.title, QStringLiteral("Custom item"));
    EXPECT_EQ(custom.subtitle, QStringLiteral("Custom"));
    EXPECT_EQ(custom.price, 0);
    EXPECT_EQ(custom.quantity, 1);
    EXPECT_EQ(custom.kind, CartLineKind::custom);
    EXPECT_EQ(effects(), test::kFolioChanged);
    // A custom line takes a negative price as it is, which lets it serve as a discount.
    store->orderBook().setCartLinePrice(-15, custom.id);
    EXPECT_EQ(cart().back().price, -15);
}

TEST_F(StoreDigitalLinesTest, orderedAsDigitalLooksOnlyAtDigitalLinesOfTheActiveCart) {
    const auto photos = makePhotos(2);
    // Carries the photo's id but is left at the default kind, so a match on the id alone would
    // wrongly report the photo as ordered.
    CartItem framed;
    framed.imageIDs = {photos[0].id};
    auto orders = store->orderBook().orders();
    orders[0].cart = {framed};
    store->orderBook().setOrders(orders);
    EXPECT_FALSE(store->orderBook().isOrderedAsDigital(photos[0].id));

    store->orderBook().addDigitalFile(photos[1], QStringLiteral("File"), 8);
    EXPECT_TRUE(store->orderBook().isOrderedAsDigital(photos[1].id));
    // The new order becomes the active one with an empty cart; the photo's line stays in the first
    // order.
    store->orderBook().addOrder();
    EXPECT_FALSE(store->orderBook().isOrderedAsDigital(photos[1].id)) << "another customer's cart does not count";
}
