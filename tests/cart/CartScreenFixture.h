#pragma once
// A store in a private data folder whose active order holds lines made up by name, and the cart screen's
// shared state beside it: what the cart screen's tests start from.

#include "StoreFixture.h"
#include "cart/CartScreenState.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

#include <initializer_list>
#include <memory>

namespace corvane::test {

class CartScreenTest : public StoreTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the active cart one product line per title, in this order, at price 10 each.
    void useLines(std::initializer_list<const char*> titles);
    /// The active cart's titles in cart order, joined: "A B C".
    QString titles() const;
    /// The identifier of the active cart's line titled `title` (null when there is none).
    QUuid idOf(const char* title) const;
    const std::vector<CartItem>& cart() const { return store->orderBook().activeOrder().cart; }

    std::unique_ptr<store::ContentStore> store;
    std::unique_ptr<cart::CartScreenState> state;
};

}  // namespace corvane::test
