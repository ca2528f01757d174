#include "cart/CustomerBlock.h"

#include "cart/CartScreenState.h"
#include "cart/CartTexts.h"
#include "platform/Format.h"
#include "render/SymbolRegistry.h"
#include "store/ContentStore.h"
#include "store/OrderBook.h"
#include "store/cart/OrderTotals.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvane::cart {
namespace {

/// Menus and buttons read "&" as the mark of a shortcut letter; a customer's name is shown as typed.
QString shownAsTyped(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

/// The caption above a rounded text field whose empty state shows `prompt`, as one column in `row`.
QLineEdit* addLabeledField(QHBoxLayout* row, const QString& label, const QString& prompt, QWidget* parent) {
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel* caption = ui::makeLabel(label, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel(), parent);
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(prompt);
    field->setAccessibleName(label);
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    row->addLayout(column, 1);
    return field;
}

/// Shows `text` unless the field holds it already, so the field's own keystrokes never move its cursor.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

QString customerMenuLabel(const store::ContentStore& store) {
    return store.orderDisplayName(store.activeOrder()) + QStringLiteral(" (") +
           platform::format::lld(qint64(store.orders().size())) + QStringLiteral(")");
}

CustomerMenu customerMenu(const store::ContentStore& store) {
    CustomerMenu menu;
    const CustomerOrder& active = store.activeOrder();
    menu.label = customerMenuLabel(store);
    for (const CustomerOrder& order : store.orders()) {
        // The plain sum of the lines: before the order's adjustment and without the totals' floor at zero.
        const double amount = store::totalsOf(order, 0).items;
        menu.customers.push_back({order.id,
                                  store.orderDisplayName(order) + QStringLiteral(" \u2014 ") +
                                      cartItemCountText(std::int64_t(order.cart.size())) + QStringLiteral(" \u00B7 ") +
                                      store.settings().formatCurrency(amount),
                                  order.id == active.id});
    }
    if (store.orders().size() >= 2)
        menu.removeText = QStringLiteral("Remove ") + store.orderDisplayName(active) + QStringLiteral("\u2026");
    return menu;
}

void setCustomerName(store::ContentStore& store, const QString& name) {
    store.setActiveCustomerName(name);
    store.scheduleSave();
}

void setCustomerEmail(store::ContentStore& store, const QString& email) {
    store.setActiveCustomerEmail(email);
    store.scheduleSave();
}

void chooseCustomer(store::ContentStore& store, QUuid orderID) {
    store.flushPendingSave();
    store.selectOrder(orderID);
}

void addCustomer(store::ContentStore& store) {
    store.flushPendingSave();
    store.addOrder();
}

platform::Prompt removeCustomerPrompt(const store::ContentStore& store) {
    const CustomerOrder& active = store.activeOrder();
    const QString name = store.orderDisplayName(active);
    platform::Prompt prompt;
    prompt.message = QStringLiteral("Remove customer");
    prompt.informativeText = QStringLiteral("Remove ") + name + QStringLiteral("'s order \u2014 ") +
                             cartItemCountText(std::int64_t(active.cart.size())) +
                             QStringLiteral(" and any payments? The photos stay in the folio.");
    prompt.buttons = {{QStringLiteral("Remove ") + name, platform::PromptRole::Destructive},
                      {QStringLiteral("Cancel"), platform::PromptRole::Cancel}};
    return prompt;
}

void answerRemoveCustomer(store::ContentStore& store, CartScreenState& state, int choice) {
    if (choice == 0) store.removeOrder(store.activeOrder().id);
    state.showRemoveCustomer = false;
    state.notify();
}

CustomerBlock::CustomerBlock(store::ContentStore& store, CartScreenState& state, QWidget* parent)
    : QWidget(parent), m_store(store), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 12);
    row->setSpacing(12);

    m_name = addLabeledField(row, QStringLiteral("Customer name"), QStringLiteral("Full name"), this);
    m_email = addLabeledField(row, QStringLiteral("Email"), QStringLiteral("name@example.com"), this);
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) { setCustomerName(m_store, text); });
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { setCustomerEmail(m_store, text); });

    m_menuButton = new QToolButton(this);
    m_menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setIcon(SymbolRegistry::instance().icon(QStringLiteral("person.crop.circle"), ui::colors::label()));
    m_menuButton->setFont(ui::textFont(ui::TextStyle::Body, QFont::Medium));
    m_menuButton->setToolTip(
        QStringLiteral("Each customer in a group shoot keeps their own order \u2014 lines, payments and totals"));
    auto* menu = new QMenu(m_menuButton);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(*menu); });
    m_menuButton->setMenu(menu);
    auto* menuColumn = new QVBoxLayout;
    menuColumn->setContentsMargins(0, 0, 0, 3);
    menuColumn->addWidget(m_menuButton, 0, Qt::AlignBottom);
    row->addLayout(menuColumn);

    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged})
        connect(&m_store.orderBook(), signal, this, &CustomerBlock::redraw);
    redraw();
}

void CustomerBlock::fillMenu(QMenu& menu) {
    menu.clear();
    const CustomerMenu model = customerMenu(m_store);
    auto& symbols = SymbolRegistry::instance();
    for (const CustomerMenuEntry& entry : model.customers) {
        QAction* item =
            menu.addAction(entry.active ? symbols.icon(QStringLiteral("checkmark"), ui::colors::label()) : QIcon(),
                           shownAsTyped(entry.text));
        connect(item, &QAction::triggered, this, [this, id = entry.orderID] { chooseCustomer(m_store, id); });
    }
    menu.addSeparator();
    QAction* add =
        menu.addAction(symbols.icon(QStringLiteral("plus"), ui::colors::label()), QStringLiteral("Add customer"));
    connect(add, &QAction::triggered, this, [this] { addCustomer(m_store); });
    if (model.removeText) {
        QAction* remove =
            menu.addAction(symbols.icon(QStringLiteral("trash"), ui::colors::red()), shownAsTyped(*model.removeText));
        connect(remove, &QAction::triggered, this, [this] {
            m_state.showRemoveCustomer = true;
            m_state.notify();
        });
    }
}

void CustomerBlock::redraw() {
    showText(m_name, m_store.activeCustomerName());
    showText(m_email, m_store.activeCustomerEmail());
    m_menuButton->setText(shownAsTyped(customerMenuLabel(m_store)));
}

}  // namespace corvane::cart
