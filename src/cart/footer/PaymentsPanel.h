#pragma once
// The content of the payments popover: the payments taken on the active order with what was paid and the
// balance still due, and the row that records a new payment (method, amount, "Add"). It redraws from the
// order book, the pricing settings and the cart screen's state; adding or removing a payment leaves the
// popover open. Main thread; owned by the popover; the facets and the state outlive it.

#include "model/CustomerOrder.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
}

namespace corvane::cart {

class CartScreenState;
class TypedNumberField;

class PaymentsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentsPanel(store::OrderBook& orders, const store::StudioCatalogue& catalogue, CartScreenState& state,
                  QWidget* parent = nullptr);

    QComboBox* methodPicker() const { return m_method; }
    TypedNumberField* amountField() const { return m_amount; }
    ui::Button* addButton() const { return m_add; }
    /// The trash buttons of the payment rows, in list order.
    QList<ui::Button*> removeButtons() const;

private:
    QWidget* makeHeader();
    QWidget* makeAddRow();
    QWidget* makePaymentRow(const Payment& payment);
    void refreshPayments();
    void refreshAddRow();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    CartScreenState& m_state;
    QLabel* m_paid = nullptr;
    QLabel* m_empty = nullptr;
    QWidget* m_rows = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_balance = nullptr;
    QComboBox* m_method = nullptr;
    QLabel* m_symbol = nullptr;
    TypedNumberField* m_amount = nullptr;
    ui::Button* m_add = nullptr;
};

}  // namespace corvane::cart
