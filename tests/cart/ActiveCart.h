#pragma once
// Makes a list of lines the active customer's cart, as the cart tests start from.

#include "store/OrderBook.h"

#include <vector>

namespace corvane::test {

inline void setActiveCart(store::OrderBook& orders, std::vector<CartItem> lines) {
    std::vector<CustomerOrder> all = orders.orders();
    all.at(static_cast<std::size_t>(orders.activeOrderIndex())).cart = std::move(lines);
    orders.setOrders(std::move(all));
}

}  // namespace corvane::test
