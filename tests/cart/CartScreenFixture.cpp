/*
 * Gives each cart test a fresh content store and a separate screen state, and drops both before
 * the base fixture tears down. useLines replaces the whole cart, so ids read earlier no longer
 * match a line; idOf returns the first match when titles repeat.
 */
#include "CartScreenFixture.h"

#include "ActiveCart.h"

#include "store/ContentStore.h"

#include <QStringList>

namespace corvane::test {

void CartScreenTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeStore();
    state = std::make_unique<cart::CartScreenState>();
}

void CartScreenTest::TearDown() {
    state.reset();
    store.reset();
    StoreTest::TearDown();
}

void CartScreenTest::useLines(std::initializer_list<const char*> titles) {
    std::vector<CartItem> lines;
    for (const char* title : titles) {
        // Whatever isn't set here, the quantity included, keeps CartItem's default.
        CartItem line;
        line.title = QString::fromUtf8(title);
        line.price = 10;
        lines.push_back(line);
    }
    setActiveCart(store->orderBook(), std::move(lines));
}

QString CartScreenTest::titles() const {
    QStringList shown;
    for (const CartItem& line : cart()) shown.append(line.title);
    return shown.join(QLatin1Char(' '));
}

QUuid CartScreenTest::idOf(const char* title) const {
    for (const CartItem& line : cart())
        if (line.title == QString::fromUtf8(title)) return line.id;
    return {};
}

}  // namespace corvane::test
