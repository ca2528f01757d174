#pragma once
// A settled store (no starter content, nothing pending) in British English with prices in pounds, and the
// cart screen's state, for the footer's and the notes editor's tests.

#include "ActiveCart.h"
#include "cart/CartScreenState.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "store/cart/SettledStore.h"
#include "support/LocaleScope.h"

#include <vector>

namespace corvane::test {

class CartFooterTest : public SettledStoreTest {
protected:
    void SetUp() override {
        SettledStoreTest::SetUp();
        AppSettings settings = store->catalogue().settings();
        settings.currencyCode = QStringLiteral("GBP");
        settings.vatRatePercent = 20;
        settings.vatLabel.clear();
        store->catalogue().setSettings(settings);
        settle();
    }

    /// Makes lines of these prices (quantity 1 each) the active cart and settles the store.
    void useCart(const std::vector<double>& prices) {
        std::vector<CartItem> lines;
        for (double price : prices) {
            CartItem line;
            line.title = QStringLiteral("Print");
            line.price = price;
            lines.push_back(line);
        }
        setActiveCart(store->orderBook(), std::move(lines));
        settle();
    }
    void editSettings(const std::function<void(AppSettings&)>& edit) {
        AppSettings settings = store->catalogue().settings();
        edit(settings);
        store->catalogue().setSettings(settings);
    }

    LocaleScope locale{QLocale(QStringLiteral("en_GB"))};
    cart::CartScreenState state;
};

}  // namespace corvane::test
