/*
 * Builds the action row, the adjustment field and the totals under the cart's lines and keeps them
 * in step with the active order. Clicks and typed numbers do not touch the widgets directly: they
 * call the order book or set fields on the shared state. Signals from the book, the catalogue and
 * the state then lead to refresh() or showPopoverFromState(), which update what is shown. Whether
 * the payments popover should be open is thus held in the state's showPaymentsPopover, and the
 * popover follows it.
 */
#include "cart/CartFooter.h"

#include "cart/CartScreenState.h"
#include "cart/footer/FooterRules.h"
#include "cart/footer/PaymentsPanel.h"
#include "cart/footer/TotalsColumn.h"
#include "cart/footer/TypedNumberField.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Popover.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <utility>

namespace corvane::cart {

using ui::TextStyle;
namespace colors = ui::colors;

// The shown adjustment starts at the active order's value, so the refresh() that ends the
// constructor finds no difference and asks for no save merely because the footer was built.
CartFooter::CartFooter(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
                       CartScreenState& state, QWidget* parent)
    : QWidget(parent),
      m_orders(orders),
      m_catalogue(catalogue),
      m_folio(folio),
      m_state(state),
      m_shownAdjustment(orders.activeOrder().priceAdjustment) {
    auto* column = new QVBoxLayout(this);
    // The screen's footer slot pads the column.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(new ui::Divider(Qt::Horizontal, this));
    // The totals stand at the trailing edge beside the actions and the adjustment, so that the room they keep
    // for their longest list lies beside those rows rather than below them, and the list above gets the rest.
    auto* band = new QHBoxLayout;
    band->setSpacing(16);
    auto* controls = new QVBoxLayout;
    controls->setSpacing(14);
    controls->addWidget(makeActionRow());
    controls->addWidget(makeAdjustmentRow());
    controls->addStretch(1);
    // The controls have the stretch and take the spare width; the totals column has none.
    band->addLayout(controls, 1);
    m_totals = new TotalsColumn(this);
    band->addWidget(m_totals, 0, Qt::AlignTop);
    column->addLayout(band);

    m_popover = new ui::Popover(this);
    m_panel = new PaymentsPanel(orders, catalogue, state);
    m_popover->setContent(m_panel);
    // A close that finds the flag still set did not come from the state, so the flag is cleared
    // and the change announced. When showPopoverFromState() did the closing, the flag is already
    // false and the early return avoids a second notify.
    connect(m_popover, &ui::Popover::closed, this, [this] {
        if (!m_state.showPaymentsPopover) return;
        m_state.showPaymentsPopover = false;
        m_state.notify();
    });

    connect(&orders, &store::OrderBook::ordersChanged, this, &CartFooter::refresh);
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this, &CartFooter::refresh);
    // The totals read the currency and the tax.
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &CartFooter::refresh);
    connect(&state, &CartScreenState::changed, this, &CartFooter::showPopoverFromState);
    // This comes last because refresh() uses the payments button, the symbol label, the field and
    // the totals column without null checks.
    refresh();
}

CartFooter::~CartFooter() {
    // An open popover says it closed when it is deleted, which would otherwise happen after this footer's
    // members are gone.
    m_popover->disconnect(this);
    // With the connection cut first, the deletion neither clears showPaymentsPopover nor notifies
    // the state.
    delete m_popover;
}

QWidget* CartFooter::makeActionRow() {
    auto* actions = new QWidget(this);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_collections =
        new ui::Button(QStringLiteral("Add Collection"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, actions);
    m_collections->setSymbol(QStringLiteral("shippingbox"));
    m_customItem =
        new ui::Button(QStringLiteral("Custom Item"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, actions);
    m_customItem->setSymbol(QStringLiteral("plus.circle"));
    // The text stays empty here; refresh() sets it from the number of payments.
    m_payments = new ui::Button({}, ui::ButtonStyle::Bordered, ui::ControlSize::Regular, actions);
    m_payments->setSymbol(QStringLiteral("creditcard"));
    row->addWidget(m_collections);
    row->addWidget(m_customItem);
    row->addWidget(m_payments);
    row->addStretch(1);

    // The menu is built anew for each click, so its entries match the settings of that moment.
    // popup() returns at once, so the menu has to outlive this handler and deletes itself on
    // closing.
    connect(m_collections, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeCollectionMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_collections->mapToGlobal(QPoint(0, m_collections->height())));
    });
    connect(m_customItem, &QAbstractButton::clicked, this, [this] { m_orders.addCustomLine(); });
    connect(m_payments, &QAbstractButton::clicked, this, [this] {
        m_state.showPaymentsPopover = true;
        m_state.notify();
    });
    return actions;
}

QMenu* CartFooter::makeCollectionMenu() {
    auto* menu = new QMenu(this);
    for (const CollectionMenuEntry& entry : collectionMenuEntries(m_catalogue.settings())) {
        QAction* action = menu->addAction(entry.text);
        if (!entry.preset) {
            action->setEnabled(false);
            continue;
        }
        // The preset is captured as a copy because the action fires long after the loop and its
        // entry are gone.
        connect(action, &QAction::triggered, this, [this, preset = *entry.preset] {
            m_state.pendingCollection = preset;
            m_state.notify();
        });
    }
    return menu;
}

QWidget* CartFooter::makeAdjustmentRow() {
    auto* adjustment = new QWidget(this);
    auto* row = new QHBoxLayout(adjustment);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(ui::makeLabel(QStringLiteral("Price adjustment"), ui::textFont(TextStyle::Caption),
                                 colors::secondaryLabel(), adjustment));
    m_symbol = ui::makeLabel({}, ui::textFont(TextStyle::Caption), colors::secondaryLabel(), adjustment);
    row->addWidget(m_symbol);
    m_adjustment = new TypedNumberField(adjustment);
    m_adjustment->setAccessibleName(QStringLiteral("Price adjustment"));
    row->addWidget(m_adjustment);
    row->addStretch(1);
    // Text that is no number changes nothing; the field shows the stored adjustment again when editing ends.
    connect(m_adjustment, &TypedNumberField::valueEdited, this, [this](std::optional<double> value) {
        // A typed 5 over a stored 5 is not written to the order book.
        if (value && *value != m_orders.activeOrder().priceAdjustment) m_orders.setActivePriceAdjustment(*value);
    });
    return adjustment;
}

// The exchange near the end returns the adjustment shown before and stores the new one in one
// step. Going from 0 to 5 compares 5 with 0 and schedules a save; the next refresh compares 5 with
// 5 and does not.
void CartFooter::refresh() {
    const CustomerOrder& order = m_orders.activeOrder();
    const AppSettings& settings = m_catalogue.settings();
    m_payments->setText(paymentsButtonText(order.payments.size()));
    m_symbol->setText(settings.currencySymbol());
    m_adjustment->setValue(order.priceAdjustment);
    // Any change of the shown adjustment (typed, or another customer chosen) asks for the debounced save.
    if (order.priceAdjustment != std::exchange(m_shownAdjustment, order.priceAdjustment)) m_folio.scheduleSave();
    m_totals->setVisible(!order.cart.empty());
    m_totals->setRows(totalsRows(m_orders.orderTotals(), m_orders.paidTotal(), order.payments.size(), settings));
}

// Acts only where the flag and the popover disagree, so state changes that concern something else
// pass through without effect.
void CartFooter::showPopoverFromState() {
    if (m_state.showPaymentsPopover && !m_popover->isOpen())
        m_popover->showFor(m_payments, Qt::TopEdge);
    else if (!m_state.showPaymentsPopover && m_popover->isOpen())
        m_popover->close();
}

}  // namespace corvane::cart
