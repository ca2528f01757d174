#include "show/panels/ClientDetails.h"

#include "platform/Text.h"
#include "store/ContentStore.h"
#include "store/OrderBook.h"

#include <QStringList>

namespace corvane::show {

using platform::trimSpacesAndTabs;

ClientCardFace clientCardFace(const store::ContentStore& store) {
    ClientCardFace face;
    const QString name = trimSpacesAndTabs(store.activeCustomerName());
    face.hasName = !name.isEmpty();
    face.title = face.hasName ? name : QStringLiteral("Add client");
    QStringList detail;
    for (const QString& part :
         {trimSpacesAndTabs(store.customerNickname()), trimSpacesAndTabs(store.activeCustomerEmail())})
        if (!part.isEmpty()) detail << part;
    face.detail = detail.join(QStringLiteral(" \u00B7 "));
    return face;
}

QString clientFieldText(const store::ContentStore& store, ClientField field) {
    switch (field) {
        case ClientField::name:
            return store.activeCustomerName();
        case ClientField::email:
            return store.activeCustomerEmail();
        case ClientField::nickname:
            return store.customerNickname();
    }
    return {};
}

void setClientFieldText(store::ContentStore& store, ClientField field, const QString& text) {
    switch (field) {
        case ClientField::name:
            store.setActiveCustomerName(text);
            break;
        case ClientField::email:
            store.setActiveCustomerEmail(text);
            break;
        case ClientField::nickname:
            store.setCustomerNickname(text);
            break;
    }
}

void followClientDetails(const store::ContentStore& store, QObject* context, const std::function<void()>& refresh) {
    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged,
                        &store::OrderBook::customerNicknameChanged})
        QObject::connect(&store.orderBook(), signal, context, refresh);
}

void saveClientDetails(store::ContentStore& store) {
    store.setFolioDirty(true);
    store.scheduleSave();
}

}  // namespace corvane::show
