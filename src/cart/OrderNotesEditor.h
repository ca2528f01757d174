#pragma once
// The editor of the active order's notes, inside the cart screen's order-notes card: a multi-line field
// ("Notes for this order…") that shows 3 lines and grows to 8 before it scrolls. Each keystroke is written
// to the active order at once, which marks the Folio changed, and the debounced save is asked for; notes
// shown because another customer was chosen or another Folio opened change nothing. Main thread; owned by the
// card; the order book and the Folio outlive it.

#include <QWidget>

class QTextEdit;

namespace corvane::store {
class FolioActions;
class OrderBook;
}  // namespace corvane::store

namespace corvane::cart {

class CartScreenState;

class OrderNotesEditor : public QWidget {
    Q_OBJECT
public:
    OrderNotesEditor(store::OrderBook& orders, store::FolioActions& folio, CartScreenState& state,
                     QWidget* parent = nullptr);

    QTextEdit* textEdit() const { return m_edit; }

private:
    void showStored();
    void fitHeight();

    store::OrderBook& m_orders;
    store::FolioActions& m_folio;
    QTextEdit* m_edit = nullptr;
};

}  // namespace corvane::cart
