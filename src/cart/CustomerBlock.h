#pragma once
// The cart screen's customer block: the active customer's name and e-mail address, and the customers menu
// that lists the Folio's orders, switches the active one, adds a customer and asks to remove the active one.
// Its texts and actions are plain functions over the order book (and the settings for the amounts, the Folio
// for the saves), which the widget only lays out and calls. Main thread; the widget is owned by its parent,
// and the facets, the Folio and the screen state outlive it.

#include "platform/Prompter.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <optional>
#include <vector>

class QLineEdit;
class QMenu;
class QToolButton;

namespace corvane::store {
class FolioActions;
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::cart {

class CartScreenState;

/// One customer of the menu: "Anna — 2 items · £40.00", ticked when it is the active order.
struct CustomerMenuEntry {
    QUuid orderID;
    QString text;
    bool active = false;
};

/// The customers menu as it stands: its label, one entry per order in `orders` order, and the text of the
/// remove entry, present only while there are two or more orders.
struct CustomerMenu {
    QString label;
    std::vector<CustomerMenuEntry> customers;
    std::optional<QString> removeText;
};

CustomerMenu customerMenu(const store::OrderBook& orders, const store::StudioCatalogue& catalogue);
/// The menu's label alone: "Customer 1 (1)".
QString customerMenuLabel(const store::OrderBook& orders);

/// Typing into the name or e-mail field: the active order takes the text as typed and the debounced save
/// follows the last keystroke.
void setCustomerName(store::OrderBook& orders, store::FolioActions& folio, const QString& name);
void setCustomerEmail(store::OrderBook& orders, store::FolioActions& folio, const QString& email);
/// Choosing a customer, or adding one, writes the pending edits of the customer shown so far first. A
/// customer that is gone by now is not chosen.
void chooseCustomer(store::OrderBook& orders, store::FolioActions& folio, QUuid orderID);
void addCustomer(store::OrderBook& orders, store::FolioActions& folio);

/// The "Remove customer" confirmation for the order active now: the destructive remove button first, then
/// "Cancel".
platform::Prompt removeCustomerPrompt(const store::OrderBook& orders);
/// Carries out the answer `choice` (an index into the prompt's buttons, or -1 for a dismissal): the remove
/// button removes the order that is active at this moment, never the last one. Any answer clears
/// `showRemoveCustomer` and notifies the screen.
void answerRemoveCustomer(store::OrderBook& orders, CartScreenState& state, int choice);

class CustomerBlock : public QWidget {
    Q_OBJECT
public:
    CustomerBlock(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
                  CartScreenState& state, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* emailField() const { return m_email; }
    QToolButton* menuButton() const { return m_menuButton; }
    /// Fills `menu` afresh with the customers menu as it stands (what opening the menu does).
    void fillMenu(QMenu& menu);

private:
    void redraw();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    store::FolioActions& m_folio;
    CartScreenState& m_state;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_email = nullptr;
    QToolButton* m_menuButton = nullptr;
};

}  // namespace corvane::cart
