/*
 * Joins the customer fields and the customers menu to the order book. Typing goes through
 * setCustomerName() or setCustomerEmail() into the active order and schedules a save; when the
 * order book signals a change, redraw() writes the stored values back where they differ. The menu
 * is built anew from customerMenu() each time it is about to open. Its remove entry just raises a
 * flag in the screen state, and removeCustomerPrompt() and answerRemoveCustomer() supply the
 * question and carry out the answer.
 */
#include "cart/CustomerBlock.h"

#include "cart/CartScreenState.h"
#include "cart/CartTexts.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "render/SymbolRegistry.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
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
    // Ties the caption to its field for assistive tools; a caption without "&" gives no shortcut
    // letter.
    caption->setBuddy(field);
    column->addWidget(caption);
    column->addWidget(field);
    // Both fields are added with stretch 1, so they share equally the width the menu button
    // leaves.
    row->addLayout(column, 1);
    return field;
}

/// Shows `text` unless the field holds it already, so the field's own keystrokes never move its cursor.
void showText(QLineEdit* field, const QString& text) {
    if (field->text() != text) field->setText(text);
}

}  // namespace

QString customerMenuLabel(const store::OrderBook& orders) {
    // The number in brackets counts the orders, not the active order's lines: with three customers
    // and Anna active it reads "Anna (3)".
    return platform::isolated(orders.orderDisplayName(orders.activeOrder())) + QStringLiteral(" (") +
           platform::format::lld(qint64(orders.orders().size())) + QStringLiteral(")");
}

CustomerMenu customerMenu(const store::OrderBook& orders, const store::StudioCatalogue& catalogue) {
    CustomerMenu menu;
    const CustomerOrder& active = orders.activeOrder();
    menu.label = customerMenuLabel(orders);
    for (const CustomerOrder& order : orders.orders()) {
        // The plain sum of the lines: before the order's adjustment and without the totals' floor at zero.
        const double amount = store::totalsOf(order, catalogue.settings()).items;
        // Lines of £30.00 and £10.00 show £40.00 here even if the order has a £5.00 reduction. The
        // tick is decided by order id, so two customers with the same name are still told apart.
        menu.customers.push_back({order.id,
                                  platform::isolated(orders.orderDisplayName(order)) + QStringLiteral(" \u2014 ") +
                                      cartItemCountText(std::int64_t(order.cart.size())) + QStringLiteral(" \u00B7 ") +
                                      catalogue.settings().formatCurrency(amount),
                                  order.id == active.id});
    }
    // With a single order removeText stays empty, and fillMenu() goes by that rather than counting
    // the orders again.
    if (orders.orders().size() >= 2)
        menu.removeText =
            QStringLiteral("Remove ") + platform::isolated(orders.orderDisplayName(active)) + QStringLiteral("\u2026");
    return menu;
}

void setCustomerName(store::OrderBook& orders, store::FolioActions& folio, const QString& name) {
    // The order takes the text before the save is scheduled, so the save finds it whenever it
    // runs.
    orders.setActiveCustomerName(name);
    folio.scheduleSave();
}

void setCustomerEmail(store::OrderBook& orders, store::FolioActions& folio, const QString& email) {
    orders.setActiveCustomerEmail(email);
    folio.scheduleSave();
}

void chooseCustomer(store::OrderBook& orders, store::FolioActions& folio, QUuid orderID) {
    // Has to come before the switch: a save still waiting would otherwise run with another order
    // active.
    folio.flushPendingSave();
    orders.selectOrder(orderID);
}

void addCustomer(store::OrderBook& orders, store::FolioActions& folio) {
    folio.flushPendingSave();
    orders.addOrder();
}

platform::Prompt removeCustomerPrompt(const store::OrderBook& orders) {
    const CustomerOrder& active = orders.activeOrder();
    const QString name = platform::isolated(orders.orderDisplayName(active));
    platform::Prompt prompt;
    prompt.message = QStringLiteral("Remove customer");
    prompt.informativeText = QStringLiteral("Remove ") + name + QStringLiteral("'s order \u2014 ") +
                             cartItemCountText(std::int64_t(active.cart.size())) +
                             QStringLiteral(" and any payments? The photos stay in the folio.");
    // The order of the buttons matters: answerRemoveCustomer() takes index 0 as the removal, so
    // moving a button here means changing the test there.
    prompt.buttons = {{QStringLiteral("Remove ") + name, platform::PromptRole::Destructive},
                      {QStringLiteral("Cancel"), platform::PromptRole::Cancel}};
    return prompt;
}

void answerRemoveCustomer(store::OrderBook& orders, CartScreenState& state, int choice) {
    // Cancel (1) and a dismissal (-1) both leave the orders alone. The active order is looked up
    // now, not remembered from when the prompt was built.
    if (choice == 0) orders.removeOrder(orders.activeOrder().id);
    // Cleared before notify(), so whoever reacts to the notification no longer sees the request.
    state.showRemoveCustomer = false;
    state.notify();
}

CustomerBlock::CustomerBlock(store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                             store::FolioActions& folio, CartScreenState& state, QWidget* parent)
    : QWidget(parent), m_orders(orders), m_catalogue(catalogue), m_folio(folio), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 12);
    row->setSpacing(12);

    m_name = addLabeledField(row, QStringLiteral("Customer name"), QStringLiteral("Full name"), this);
    m_email = addLabeledField(row, QStringLiteral("Email"), QStringLiteral("name@example.com"), this);
    // textEdited reports the user's typing but not setText(), so when redraw() fills the fields
    // for another customer nothing is written back and no save is scheduled.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { setCustomerName(m_orders, m_folio, text); });
    connect(m_email, &QLineEdit::textEdited, this,
            [this](const QString& text) { setCustomerEmail(m_orders, m_folio, text); });

    m_menuButton = new QToolButton(this);
    m_menuButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click opens the menu straight away; the button has no action of its own.
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setIcon(SymbolRegistry::instance().icon(QStringLiteral("person.crop.circle"), ui::colors::label()));
    m_menuButton->setFont(ui::textFont(ui::TextStyle::Body, QFont::Medium));
    m_menuButton->setToolTip(
        QStringLiteral("Each customer in a group shoot keeps their own order \u2014 lines, payments and totals"));
    auto* menu = new QMenu(m_menuButton);
    // The menu stays empty until it is about to open, so names, counts and amounts are current
    // then and need no refreshing in redraw().
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillMenu(*menu); });
    m_menuButton->setMenu(menu);
    auto* menuColumn = new QVBoxLayout;
    // Bottom alignment puts the button level with the fields rather than with the captions above
    // them.
    menuColumn->setContentsMargins(0, 0, 0, 3);
    menuColumn->addWidget(m_menuButton, 0, Qt::AlignBottom);
    row->addLayout(menuColumn);

    // The list works because both signals have the same pointer type; one with different
    // parameters would need a connect of its own.
    for (auto signal : {&store::OrderBook::ordersChanged, &store::OrderBook::activeOrderIDChanged})
        connect(&m_orders, signal, this, &CustomerBlock::redraw);
    // Fills the fields and the button once by hand, as no signal has arrived yet.
    redraw();
}

void CustomerBlock::fillMenu(QMenu& menu) {
    // Removes the entries of the last opening, which would otherwise pile up. The actions this
    // menu owns are deleted, and their connections go with them.
    menu.clear();
    const CustomerMenu model = customerMenu(m_orders, m_catalogue);
    auto& symbols = SymbolRegistry::instance();
    for (const CustomerMenuEntry& entry : model.customers) {
        QAction* item =
            menu.addAction(entry.active ? symbols.icon(QStringLiteral("checkmark"), ui::colors::label()) : QIcon(),
                           shownAsTyped(entry.text));
        // The id is copied into the handler because the model is gone by the time an entry is
        // chosen.
        connect(item, &QAction::triggered, this, [this, id = entry.orderID] { chooseCustomer(m_orders, m_folio, id); });
    }
    menu.addSeparator();
    QAction* add =
        menu.addAction(symbols.icon(QStringLiteral("plus"), ui::colors::label()), QStringLiteral("Add customer"));
    connect(add, &QAction::triggered, this, [this] { addCustomer(m_orders, m_folio); });
    if (model.removeText) {
        QAction* remove =
            menu.addAction(symbols.icon(QStringLiteral("trash"), ui::colors::red()), shownAsTyped(*model.removeText));
        connect(remove, &QAction::triggered, this, [this] {
            // Nothing is removed yet; the order goes when answerRemoveCustomer() is given choice
            // 0.
            m_state.showRemoveCustomer = true;
            m_state.notify();
        });
    }
}

void CustomerBlock::redraw() {
    const CustomerOrder& active = m_orders.activeOrder();
    showText(m_name, active.customerName);
    showText(m_email, active.customerEmail);
    // A customer called "Tom & Jo" is passed as "Tom && Jo", which the button draws with a single
    // "&". The text fields above take the name unchanged, since they have no shortcut letters.
    m_menuButton->setText(shownAsTyped(customerMenuLabel(m_orders)));
}

}  // namespace corvane::cart
