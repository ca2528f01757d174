#include "show/panels/ClientDetails.h"

#include "platform/Text.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"

#include <QStringList>

namespace corvane::show {

using platform::trimSpacesAndTabs;

ClientCardFace clientCardFace(const store::OrderBook& orders) {
    ClientCardFace face;
    const QString name = trimSpacesAndTabs(orders.activeOrder().customerName);
    face.hasName = !name.isEmpty();
    face.title = face.hasName ? name : QStringLiteral("Add client");
    QStringList detail;
    for (const QString& part :
         {trimSpacesAndTabs(orders.customerNickname()), trimSpacesAndTabs(orders.activeOrder().customerEmail)})
        if (!part.isEmpty()) detail << part;
    face.detail = detail.join(QStringLiteral(" \u00B7 "));
    return face;
}

QString clientFieldText(const store::OrderBook& orders, ClientField field) {
    switch (field) {
        case ClientField::name:
            return orders.activeOrder().customerName;
        case ClientField::email:
            return orders.activeOrder().customerEmail;
        case ClientField::nickname:
            return orders.customerNickname();
    }
    return {};
}

void setClientFieldText(store::OrderBook& orders, ClientField field, const QString& text) {
    switch (field) {
        case ClientField::name:
            orders.setActiveCustomerName(text);
            break;
        case ClientField::email:
            orders.setActiveCustomerEmail(text);
            break;
        case ClientField::nickname:
            orders.setCustomerNickname(text);
            break;
    }
}

void followClientDetails(const store::OrderBook& orders, QObject* context, const std::function<void()>& refresh) {
    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged,
                        &store::OrderBook::customerNicknameChanged})
        QObject::connect(&orders, signal, context, refresh);
}

ClientDetails clientDetails(const store::OrderBook& orders) {
    return {clientFieldText(orders, ClientField::name), clientFieldText(orders, ClientField::email),
            clientFieldText(orders, ClientField::nickname)};
}

void saveClientDetails(store::FolioActions& folio, const store::OrderBook& orders, const ClientDetails& before) {
    if (clientDetails(orders) != before) folio.folioChanged();
}

}  // namespace corvane::show
