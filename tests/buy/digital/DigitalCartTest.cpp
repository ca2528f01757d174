// Digital options, the add labels with their prices, the add controls and the lines they leave.
#include "buy/digital/DigitalCart.h"
#include "model/AppSettings.h"

#include "buy/products/ProductStoreFixture.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace corvane::buy {
namespace {

// With perImage the price is for one photo; without it the option is a single item sold once for
// the whole order line.
DigitalOption option(const char* name, bool perImage, double price, bool enabled = true) {
    DigitalOption o;
    o.name = QString::fromUtf8(name);
    o.perImage = perImage;
    o.price = price;
    o.enabled = enabled;
    return o;
}

// The range includes both ends, and a maxQty of nullopt leaves the tier open upwards.
DigitalPriceTier tier(double price, std::int64_t minQty, std::optional<std::int64_t> maxQty) {
    DigitalPriceTier t;
    t.price = price;
    t.minQty = minQty;
    t.maxQty = maxQty;
    return t;
}

TEST(DigitalCart, OptionListsAndLabels) {
    AppSettings settings;
    // One of each sort: a per-file option, a disabled one that must drop out of the lists although
    // it is per file, and a single item.
    settings.digitalOptions = {option("File", true, 15), option("Off", true, 9, false), option("Slideshow", false, 49)};
    settings.digitalPriceTiers = {tier(100, 10, 20), tier(0, 25, std::nullopt)};
    EXPECT_EQ(enabledDigitalOptions(settings).size(), 2u);
    ASSERT_EQ(perImageDigitalOptions(settings).size(), 1u);
    EXPECT_EQ(singleItemDigitalOptions(settings).at(0).name, QStringLiteral("Slideshow"));

    const auto money = [&](double amount) { return QStringLiteral(" · ") + settings.formatCurrency(amount); };
    // With File at 15, the only enabled per-file option, 4 files come to 60 and 9 to 135. 12 lies
    // within 10 to 20 and costs a flat 100. 25 reaches the tier priced 0 and is still shown as 25
    // × 15 = 375. A count of 0 gets no price at all.
    const struct {
        std::int64_t count;
        QString label;
    } oneOption[] = {
        {4, QStringLiteral("Add 4 to cart") + money(60)},     // the file price × 4
        {12, QStringLiteral("Add 12 to cart") + money(100)},  // the tier's price, unmultiplied
        {9, QStringLiteral("Add 9 to cart") + money(135)},    // below the tier
        {25, QStringLiteral("Add 25 to cart") + money(375)},  // a tier at 0 is ignored by the label
        {0, QStringLiteral("Add 0 to cart")},
    };
    for (const auto& c : oneOption) EXPECT_EQ(digitalCartLabel(settings, c.count), c.label) << c.count;

    settings.digitalOptions.push_back(option("Hi-res", true, 25));  // two per-file options: only a tier shows
    EXPECT_EQ(digitalCartLabel(settings, 4), QStringLiteral("Add 4 to cart"));
    EXPECT_EQ(digitalCartLabel(settings, 12), QStringLiteral("Add 12 to cart") + money(100));

    EXPECT_EQ(buyAllDigitalsLabel(1), QStringLiteral("Buy all 1 digital"));
    EXPECT_EQ(buyAllDigitalsLabel(24), QStringLiteral("Buy all 24 digitals"));
}

// Fills the library with twelve photos, a count that falls into the tier from 10 to 20 used below.
class DigitalCartStoreTest : public ProductStoreTest {
protected:
    void SetUp() override {
        ProductStoreTest::SetUp();
        std::vector<ImageItem> photos(12);
        // The names run backwards, from p12.jpg down to p1.jpg, so an order taken from the library
        // can't pass for one sorted by name.
        for (std::size_t i = 0; i < photos.size(); ++i) photos[i].filename = QStringLiteral("p%1.jpg").arg(12 - i);
        store->photoLibrary().setItems(photos);
    }
    // Both lists are replaced together: leaving out tiers removes those set before. The arguments
    // are moved into the settings, so the change can be applied once only.
    void setOptions(std::vector<DigitalOption> options, std::vector<DigitalPriceTier> tiers = {}) {
        store->catalogue().editSettings([&](AppSettings& s) {
            s.digitalOptions = std::move(options);
            s.digitalPriceTiers = std::move(tiers);
        });
    }
};

TEST_F(DigitalCartStoreTest, EachBatchIsTieredOnItsOwnCount) {
    setOptions({option("File", true, 15)}, {tier(100, 10, 20)});
    const DigitalOption file = perImageDigitalOptions(store->catalogue().settings()).at(0);
    const std::vector<ImageItem> four(store->photoLibrary().items().begin(), store->photoLibrary().items().begin() + 4);
    // Four files are below the tier's start at 10, so each line keeps the full price of 15.
    addDigitalFiles(store->orderBook(), four, file, shell);
    addDigitalFiles(store->orderBook(), four, file, shell);  // the same photos again: four more lines
    ASSERT_EQ(cart().size(), 8u);
    EXPECT_DOUBLE_EQ(cart()[7].price, 15);
    EXPECT_EQ(cart()[0].subtitle, QStringLiteral("Digital file"));

    buyAllDigitals(store->photoLibrary(), store->orderBook(), file,
                   shell);  // 12 photos in file-name order, tiered: files at 0, then the bundle
    ASSERT_EQ(cart().size(), 8u + 13u);
    EXPECT_EQ(cart()[8].detail, QStringLiteral("p1.jpg"));
    // Numbers in the names are compared as numbers: in plain text order p9.jpg would come last,
    // not p12.jpg.
    EXPECT_EQ(cart()[19].detail, QStringLiteral("p12.jpg"));
    EXPECT_DOUBLE_EQ(cart()[19].price, 0);
    EXPECT_EQ(std::tuple(cart()[20].title, cart()[20].subtitle, cart()[20].price, cart()[20].kind),
              std::tuple(QStringLiteral("Digitals"), QStringLiteral("× 12"), 100.0, CartLineKind::custom));

    addDigitalFiles(store->orderBook(), {}, file, shell);  // nothing to add: nothing posted
    // Two batches and the purchase of all photos make three; the empty batch doesn't bring up the
    // cart.
    EXPECT_EQ(shell.cartShown, 3);
    addDigitalProduct(store->orderBook(), option("Slideshow", false, 49), shell);
    EXPECT_EQ(std::tuple(cart().back().title, cart().back().subtitle, cart().back().price, cart().back().kind),
              std::tuple(QStringLiteral("Slideshow"), QStringLiteral("Digital"), 49.0, CartLineKind::digital));
    EXPECT_EQ(shell.cartShown, 4);
}

TEST_F(DigitalCartStoreTest, ControlsAreAButtonOrAMenuAndFollowTheSettings) {
    setOptions({option("File", true, 15)});
    // The two scopes differ in where the photos come from: this one waits for setPhotos, while
    // allPhotos takes the library as it stands and is ready at once.
    DigitalCartControl panel(DigitalCartControl::Scope::givenPhotos, store->photoLibrary(), store->orderBook(),
                             store->catalogue(), shell);
    DigitalCartControl all(DigitalCartControl::Scope::allPhotos, store->photoLibrary(), store->orderBook(),
                           store->catalogue(), shell);
    EXPECT_FALSE(panel.isEnabled());  // no photos yet
    EXPECT_EQ(all.text(), QStringLiteral("Buy all 12 digitals"));
    EXPECT_TRUE(all.isEnabled());
    // With one per-file option there is nothing to choose, so no menu exists and a click adds the
    // photos directly.
    EXPECT_FALSE(all.optionMenu());

    panel.setPhotos({store->photoLibrary().items()[0], store->photoLibrary().items()[1]});
    EXPECT_TRUE(panel.isEnabled());
    panel.click();
    EXPECT_EQ(cart().size(), 2u);
    EXPECT_EQ(shell.cartShown, 1);

    // The controls already exist, so they have to notice the new options themselves and turn from
    // a plain button into a menu.
    setOptions({option("File", true, 15), option("Hi-res", true, 25)});
    ASSERT_TRUE(panel.optionMenu());
    const auto items = panel.optionMenu()->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Hi-res · ") + store->catalogue().settings().formatCurrency(25));
    // The button drops its price because two options would give two; each menu item names its own
    // instead.
    EXPECT_EQ(panel.text(), QStringLiteral("Add 2 to cart"));
    // Adds the same two photos with the chosen option, taking the cart from 2 lines to 4.
    items[1]->trigger();
    ASSERT_EQ(cart().size(), 4u);
    EXPECT_EQ(cart().back().title, QStringLiteral("Hi-res"));

    setOptions({option("Slideshow", false, 49)});  // no per-file option: both controls off
    EXPECT_FALSE(panel.isEnabled());
    EXPECT_FALSE(all.isEnabled());
    store->photoLibrary().setItems({});
    // The per-file option is back before the check, so the empty library is the only reason left
    // for the control to be off.
    setOptions({option("File", true, 15)});
    EXPECT_FALSE(all.isEnabled());
    EXPECT_EQ(all.text(), QStringLiteral("Buy all 0 digitals"));
}

TEST_F(DigitalCartStoreTest, APriceChangeRepricesTheMenuAndASlideshowSettingLeavesItAlone) {
    setOptions({option("File", true, 15), option("Hi-res", true, 25)});
    DigitalCartControl panel(DigitalCartControl::Scope::givenPhotos, store->photoLibrary(), store->orderBook(),
                             store->catalogue(), shell);
    // Kept for its address: a different menu later shows that the control has refreshed.
    const QMenu* menu = panel.optionMenu();
    ASSERT_TRUE(menu);

    // The menu is built afresh whenever the control refreshes.
    store->catalogue().editSettings([](AppSettings& s) {
        s.slideDuration = 9;
        s.musicVolume = 0.3;
    });
    EXPECT_EQ(panel.optionMenu(), menu) << "a slideshow setting does not wake the Buy screen";

    // Index 1 is Hi-res. Its new price must show in the menu item without the control being
    // touched.
    store->catalogue().editSettings([](AppSettings& s) { s.digitalOptions[1].price = 30; });
    ASSERT_TRUE(panel.optionMenu());
    EXPECT_NE(panel.optionMenu(), menu);
    EXPECT_EQ(panel.optionMenu()->actions()[1]->text(),
              QStringLiteral("Hi-res · ") + store->catalogue().settings().formatCurrency(30));
}

}  // namespace
}  // namespace corvane::buy
