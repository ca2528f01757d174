#pragma once
// Makes a list of lines the active customer's cart, as the cart tests start from.

#include "store/ContentStore.h"

#include <vector>

namespace corvane::test {

inline void setActiveCart(store::ContentStore& store, std::vector<CartItem> lines) {
    std::vector<CustomerOrder> orders = store.orders();
    orders.at(static_cast<std::size_t>(store.activeOrderIndex())).cart = std::move(lines);
    store.setOrders(std::move(orders));
}

}  // namespace corvane::test
