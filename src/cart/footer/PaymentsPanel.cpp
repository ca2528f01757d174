/*
 * Shows the active order's payments and takes a new one. What the user picks or types goes into
 * the shared cart screen state, whose change signal comes back to redraw the entry row. Adding or
 * removing a payment goes to the order book, whose signals rebuild the payment rows and redraw the
 * entry row. The widgets therefore hold no data of their own: each redraw reads the order book,
 * the settings and the state again.
 */
#include "cart/footer/PaymentsPanel.h"

#include "cart/CartScreenState.h"
#include "cart/footer/FooterRules.h"
#include "cart/footer/TypedNumberField.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "store/cart/OrderTotals.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::cart {

using ui::TextStyle;
namespace colors = ui::colors;

// The widgets are built first, as both refreshes write to labels and controls that makeHeader and
// makeAddRow create. The signals are connected next, and the first fill comes last.
PaymentsPanel::PaymentsPanel(store::OrderBook& orders, const store::StudioCatalogue& catalogue, CartScreenState& state,
                             QWidget* parent)
    : QWidget(parent), m_orders(orders), m_catalogue(catalogue), m_state(state) {
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(makeHeader());
    m_empty = ui::makeLabel(QStringLiteral("Record a payment taken against this order."),
                            ui::textFont(TextStyle::Caption), colors::secondaryLabel(), this);
    column->addWidget(m_empty);
    // The payment rows get a container of their own, so that they can be hidden together and
    // replaced without touching the rest of the column.
    m_rows = new QWidget(this);
    m_rowsLayout = new QVBoxLayout(m_rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(10);
    column->addWidget(m_rows);
    m_balance = ui::makeLabel({}, ui::textFont(TextStyle::Caption, QFont::Medium), colors::secondaryLabel(), this);
    column->addWidget(m_balance);
    column->addWidget(new ui::Divider(Qt::Horizontal, this));
    column->addWidget(makeAddRow());

    // Another order or a change of settings can affect both halves: the currency stands in the
    // payment rows and beside the amount field.
    const auto refresh = [this] {
        refreshPayments();
        refreshAddRow();
    };
    connect(&orders, &store::OrderBook::ordersChanged, this, refresh);
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this, refresh);
    // The amounts read the currency; the methods offered are the studio's payment methods.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, refresh);
    // Only the entry row depends on this state, so a keystroke in the amount does not rebuild the
    // payment rows.
    connect(&state, &CartScreenState::changed, this, &PaymentsPanel::refreshAddRow);
    // The signals report later changes only, so the first contents are filled in by hand.
    refreshPayments();
    refreshAddRow();
}

// Walks the layout instead of searching the children of m_rows: a row that was replaced stays a
// child until its deferred deletion, but has already left the layout. The layout also keeps the
// order of the payments.
QList<ui::Button*> PaymentsPanel::removeButtons() const {
    QList<ui::Button*> buttons;
    for (int i = 0; i < m_rowsLayout->count(); ++i)
        if (QWidget* row = m_rowsLayout->itemAt(i)->widget())
            if (auto* button = row->findChild<ui::Button*>()) buttons.append(button);
    return buttons;
}

// Leaves the paid label empty; refreshPayments gives it its text and hides it while nothing is
// paid.
QWidget* PaymentsPanel::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new ui::SymbolLabel(QStringLiteral("creditcard"), QStringLiteral("Payments"),
                                       ui::textFont(TextStyle::Headline), colors::label(), header));
    row->addStretch(1);
    m_paid = ui::makeLabel({}, ui::textFont(TextStyle::Callout, QFont::Medium), colors::secondaryLabel(), header);
    row->addWidget(m_paid);
    return header;
}

// Builds the controls without contents. Methods, currency symbol, amount and the button's enabled
// state come from refreshAddRow.
QWidget* PaymentsPanel::makeAddRow() {
    auto* add = new QWidget(this);
    auto* row = new QHBoxLayout(add);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_method = new QComboBox(add);
    m_method->setMaximumWidth(170);
    m_method->setAccessibleName(QStringLiteral("Payment method"));
    row->addWidget(m_method);
    m_symbol = ui::makeLabel({}, ui::textFont(TextStyle::Callout), colors::secondaryLabel(), add);
    row->addWidget(m_symbol);
    m_amount = new TypedNumberField(add);
    m_amount->setAccessibleName(QStringLiteral("Payment amount"));
    row->addWidget(m_amount);
    m_add = new ui::Button(QStringLiteral("Add"), ui::ButtonStyle::Prominent, ui::ControlSize::Regular, add);
    m_add->setSymbol(QStringLiteral("plus"));
    row->addWidget(m_add);
    row->addStretch(1);

    // QComboBox emits activated only when the user chooses, so the index set by refreshAddRow is
    // never written back to the state as a choice.
    connect(m_method, &QComboBox::activated, this, [this](int index) {
        m_state.newPaymentMethod = m_method->itemText(index);
        m_state.notify();
    });
    // Text that is no number leaves no amount to record: "Add" stays disabled until a number is typed.
    connect(m_amount, &TypedNumberField::valueEdited, this, [this](std::optional<double> value) {
        // The notification comes back through refreshAddRow to this same field. After a lone "-"
        // the state holds 0, and the field's setValue leaves the "-" standing while it has the
        // focus, so typing can go on to "-5".
        m_state.newPaymentAmount = value.value_or(0);
        m_state.notify();
    });
    connect(m_add, &QAbstractButton::clicked, this, [this] { addEnteredPayment(m_orders, m_state); });
    return add;
}

// The amount is written as finished text, so a new currency shows only when the row is made again,
// which refreshPayments does on a change of the pricing settings.
QWidget* PaymentsPanel::makePaymentRow(const Payment& payment) {
    const AppSettings& settings = m_catalogue.settings();
    auto* paymentRow = new QWidget(m_rows);
    auto* row = new QHBoxLayout(paymentRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(new ui::SymbolIcon(QStringLiteral("checkmark.circle.fill"), ui::textSize(TextStyle::Caption),
                                      colors::accent(), paymentRow));
    row->addWidget(ui::makeLabel(payment.method, ui::textFont(TextStyle::Callout), colors::label(), paymentRow));
    row->addStretch(1);
    row->addWidget(ui::makeLabel(settings.formatCurrency(payment.amount), ui::textFont(TextStyle::Callout),
                                 colors::label(), paymentRow));
    auto* remove = new ui::Button({}, ui::ButtonStyle::Borderless, ui::ControlSize::Small, paymentRow);
    remove->setSymbol(QStringLiteral("trash"));
    remove->setDestructive(true);
    remove->setAccessibleName(QStringLiteral("Remove payment"));
    row->addWidget(remove);
    // The id is copied into the handler because the payment is only a reference into the order's
    // list, and the click comes long after this call. An id also still names the right payment
    // when others before it are gone.
    connect(remove, &QAbstractButton::clicked, this, [this, id = payment.id] { m_orders.removePayment(id); });
    return paymentRow;
}

// Rebuilds the rows from scratch instead of matching old ones to new. The summary lines come from
// paymentsSummary, where a missing text means a hidden label.
void PaymentsPanel::refreshPayments() {
    const CustomerOrder& order = m_orders.activeOrder();
    const PaymentsSummary summary = paymentsSummary(m_orders.orderTotals().gross, m_orders.paidTotal(),
                                                    order.payments.size(), m_catalogue.settings());
    m_paid->setText(summary.paid.value_or(QString()));
    m_paid->setVisible(summary.paid.has_value());
    m_balance->setText(summary.balance.value_or(QString()));
    m_balance->setVisible(summary.balance.has_value());
    // The hint and the list take turns: exactly one of them is meant to be visible.
    m_empty->setVisible(order.payments.empty());
    m_rows->setVisible(!order.payments.empty());

    // A row's own trash button may be what removed it: old rows go once its click has been handled.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            // The deferred deletion runs only when control is back in the event loop; hidden now,
            // the old row does not show beside the new ones until then.
            row->hide();
            row->deleteLater();
        }
        // takeAt hands the layout item to the caller. Deleting the item frees only the layout's
        // record of the row, not the row widget.
        delete item;
    }
    for (const Payment& payment : order.payments) m_rowsLayout->addWidget(makePaymentRow(payment));
}

// Runs on each keystroke in the amount field as well as on changes of order and settings, so it
// must leave alone what already fits: the picker is refilled only when its methods differ, and the
// field keeps text that reads as the amount.
void PaymentsPanel::refreshAddRow() {
    const AppSettings& settings = m_catalogue.settings();
    QStringList methods;
    for (const QString& method : settings.paymentMethods) methods << method;
    QStringList shown;
    for (int i = 0; i < m_method->count(); ++i) shown << m_method->itemText(i);
    // Filling an empty picker selects its first entry by itself. None of the changes below is the
    // user's choice, so the picker's signals stay blocked until this method returns.
    const QSignalBlocker quiet(m_method);
    if (shown != methods) {
        m_method->clear();
        m_method->addItems(methods);
    }
    // A method the studio no longer offers is no choice: the picker shows none.
    m_method->setCurrentIndex(static_cast<int>(methods.indexOf(m_state.newPaymentMethod)));
    m_symbol->setText(settings.currencySymbol());
    // After a payment of 300 is recorded the state holds 0, the text still reads 300, and so the
    // field is rewritten to "0". The button below is disabled in the same pass.
    m_amount->setValue(m_state.newPaymentAmount);
    m_add->setEnabled(canAddPayment(m_state.newPaymentAmount, m_state.newPaymentMethod));
}

}  // namespace corvane::cart
