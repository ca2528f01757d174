#pragma once
// The client of the viewing as the Show screen's client card and the ingest onboarding sheet show and edit
// it: the active order's name and e-mail address and the Folio's nickname for the welcome slide. Values are
// stored as typed; only what is shown is trimmed. Plain functions over the order book; main thread.

#include <QString>

#include <functional>

class QObject;

namespace corvane::store {
class FolioActions;
class OrderBook;
}  // namespace corvane::store

namespace corvane::show {

/// The face of the client card.
struct ClientCardFace {
    QString title;  ///< the trimmed name, or "Add client"
    bool hasName = false;
    QString detail;  ///< the trimmed nickname and e-mail address that are set, joined by " · "; may be empty
};

ClientCardFace clientCardFace(const store::OrderBook& orders);

/// The three fields the client editors edit, in their order.
enum class ClientField { name, email, nickname };

QString clientFieldText(const store::OrderBook& orders, ClientField field);
/// Writes one keystroke's text at once: the name and e-mail address into the active order, the nickname
/// into the Folio.
void setClientFieldText(store::OrderBook& orders, ClientField field, const QString& text);
/// Runs `refresh` whenever the client's details may have changed (the orders, the active order, the
/// nickname), for as long as `context` lives.
void followClientDetails(const store::OrderBook& orders, QObject* context, const std::function<void()>& refresh);
/// The three fields' values, to tell whether an editor changed any.
struct ClientDetails {
    QString name;
    QString email;
    QString nickname;
    bool operator==(const ClientDetails&) const = default;
};
ClientDetails clientDetails(const store::OrderBook& orders);
/// What closing an editor of the client's details does: when they differ from `before`, what they were as the
/// editor opened, the Folio is marked changed and the debounced save scheduled. An editor only looked at
/// changes nothing.
void saveClientDetails(store::FolioActions& folio, const store::OrderBook& orders, const ClientDetails& before);

}  // namespace corvane::show
