/*
 * Sets up the store, preferences and view state that the cart line tests share, with helpers that
 * make lines and pictures. SetUp builds on the display set-up, and TearDown undoes it in reverse.
 * setCart() hands lines to the store, and stored() reads back the store's copy rather than the
 * test's.
 */
#include "CartLineRowFixture.h"

#include "ActiveCart.h"

#include "platform/DataFolders.h"

#include <QDir>
#include <QImage>

#include <algorithm>

namespace corvane::test {

void CartLineTest::SetUp() {
    DisplayTest::SetUp();
    m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/cart-prefs.ini"));
    // Written before the store is made, because the store receives these preferences through its
    // hooks.
    m_prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks;
    hooks.preferences = m_prefs.get();
    hooks.starterAsset = [](const QString&) { return std::optional<QByteArray>(); };
    hooks.audioDuration = [](const QString&) { return 0.0; };
    store = std::make_unique<store::ContentStore>(hooks);
    state = std::make_unique<cart::CartScreenState>();
}

void CartLineTest::TearDown() {
    // Rows put in the main window use the state and the store until the window closes.
    closeMainWindow();
    // The preferences go after the store, whose hooks were given a raw pointer to them.
    state.reset();
    store.reset();
    m_prefs.reset();
    DisplayTest::TearDown();
}

CartItem CartLineTest::line(CartLineKind kind, const QString& title, const QString& thumbnailPath) {
    CartItem item;
    item.kind = kind;
    item.title = title;
    item.thumbnailPath = thumbnailPath;
    item.price = 10;
    return item;
}

QString CartLineTest::thumbnail(const QString& name, const QColor& color) const {
    const QString folder = platform::DataFolders::cartFolder();
    QDir().mkpath(folder);
    QImage image(120, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    // The file is named by `name` alone, so reusing a name overwrites the earlier picture.
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path));
    return path;
}

void CartLineTest::setCart(std::vector<CartItem> lines) { setActiveCart(store->orderBook(), std::move(lines)); }

const CartItem& CartLineTest::stored(QUuid id) const {
    const auto& cart = store->orderBook().activeOrder().cart;
    const auto it = std::find_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.id == id; });
    EXPECT_NE(it, cart.end());
    return *it;
}

}  // namespace corvane::test
