#pragma once
// The content of the payments popover: the payments taken on the active order with what was paid and the
// balance still due, and the row that records a new payment (method, amount, "Add"). It redraws from the
// store's orders and settings and from the cart screen's state; adding or removing a payment leaves the
// popover open. Main thread; owned by the popover; the store and the state outlive it.

#include "model/CustomerOrder.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace corvane::store {
class ContentStore;
}
namespace corvane::ui {
class Button;
}

namespace corvane::cart {

class CartScreenState;
class TypedNumberField;

class PaymentsPanel : public QWidget {
    Q_OBJECT
public:
    PaymentsPanel(store::ContentStore& store, CartScreenState& state, QWidget* parent = nullptr);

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

    store::ContentStore& m_store;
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
