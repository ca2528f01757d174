// The customers of a Folio: which order is active, the names they are shown under, adding, choosing and
// removing them.
#include "store/OrderBook.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include "platform/Text.h"

namespace corvane::store {

using platform::trimSpacesAndTabs;

// The active order is looked up by an id that may be unset or match nothing; position 0 is
// returned then, so the first order stands in. The shown names build on that lookup. Adding and
// removing edit a copy of the list, pass it to setOrders, move the active id if needed and call
// folioChanged last, while selecting sets the id alone.
int OrderBook::activeOrderIndex() const {
    if (m_activeOrderID) {
        for (std::size_t i = 0; i < m_orders.size(); ++i)
            if (m_orders[i].id == *m_activeOrderID) return static_cast<int>(i);
    }
    return 0;
}

const CustomerOrder& OrderBook::activeOrder() const {
    // The returned reference must outlive the call, and position 0 of an empty list would be out
    // of range.
    static const CustomerOrder none;
    if (m_orders.empty()) return none;
    return m_orders[static_cast<std::size_t>(activeOrderIndex())];
}

QString OrderBook::customerDisplayName() const {
    const QString nickname = trimSpacesAndTabs(m_customerNickname);
    if (!nickname.isEmpty()) return nickname;
    return activeOrder().customerName;
}

QString OrderBook::orderDisplayName(const CustomerOrder& order) const {
    const QString name = trimSpacesAndTabs(order.customerName);
    if (!name.isEmpty()) return name;
    // An unnamed order second in the list becomes "Customer 2"; one that is not in the list keeps
    // position 1.
    std::size_t position = 1;
    for (std::size_t i = 0; i < m_orders.size(); ++i)
        if (m_orders[i].id == order.id) {
            position = i + 1;
            break;
        }
    return QStringLiteral("Customer ") + QString::number(position);
}

QString OrderBook::activeCartName() const {
    if (m_orders.size() < 2) return QStringLiteral("cart");
    return platform::isolated(orderDisplayName(activeOrder())) + QStringLiteral("\u2019s cart");
}

void OrderBook::addOrder() {
    CustomerOrder order;
    // Taken before the order is moved into the list, since the id is needed again to make it
    // active.
    const QUuid id = order.id;
    auto orders = m_orders;
    orders.push_back(std::move(order));
    setOrders(std::move(orders));
    setActiveOrderID(id);
    m_document.folioChanged();
}

void OrderBook::selectOrder(QUuid id) {
    for (const auto& order : m_orders)
        if (order.id == id) {
            setActiveOrderID(id);
            return;
        }
}

void OrderBook::removeOrder(QUuid id) {
    // The last remaining order stays, so front() below has an order to return.
    if (m_orders.size() < 2) return;
    auto it = std::find_if(m_orders.begin(), m_orders.end(), [&](const CustomerOrder& o) { return o.id == id; });
    if (it == m_orders.end()) return;
    const std::vector<CustomerOrder> before = m_orders;
    auto orders = m_orders;
    // The iterator belongs to m_orders, so its offset is carried over to the copy.
    orders.erase(orders.begin() + (it - m_orders.begin()));
    setOrders(std::move(orders));
    removeUnnamedPictures(before);
    if (m_activeOrderID == id) setActiveOrderID(m_orders.front().id);
    m_document.folioChanged();
}

}  // namespace corvane::store
