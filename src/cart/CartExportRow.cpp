/*
 * Lays out the spinner, the Export button and the order PDF button, and passes their clicks to
 * CartExports. The menu entries run through command handlers registered in the constructor, while
 * refresh works out what is enabled from the active cart and the sendingToCRM flag. It runs once
 * at the end of construction and again whenever the orders, the active order or the screen state
 * signal a change.
 */
#include "cart/CartExportRow.h"

#include "cart/CartExports.h"
#include "cart/CartScreenState.h"
#include "store/OrderBook.h"
#include "ui/Button.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

namespace corvane::cart {

CartExportRow::CartExportRow(const store::OrderBook& orders, CartScreenState& state, CartExports& exports,
                             ui::CommandRegistry& registry, QWidget* parent)
    : QWidget(parent), m_orders(orders), m_state(state), m_registry(registry) {
    registry.declare({commands::exportLightBlue, QStringLiteral("Light Blue…")});
    registry.declare({commands::sendToCRM, QStringLiteral("Send to Corvane CRM")});
    // The handlers and the PDF button's click hold exports by reference, so it must outlive their
    // use.
    m_lightBlue = &registry.handle(commands::exportLightBlue, this, [&exports] { exports.exportLightBlueXML(); });
    // The studio's CRM takes no orders from this application yet: the entry is shown, always dimmed, and its
    // hand-off is there for the day it does.
    m_crm = &registry.handle(commands::sendToCRM, this, [&exports] { exports.makeCRMOrderPDF(); });
    // Nothing in refresh touches this handler, so the setting made here stays.
    m_crm->setEnabled(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_spinner = new ui::ProgressSpinner(14, ui::colors::secondaryLabel());
    row->addWidget(m_spinner);
    m_export = new ui::Button(QStringLiteral("Export"), ui::ButtonStyle::Bordered, ui::ControlSize::Large);
    m_export->setSymbol(QStringLiteral("square.and.arrow.up"));
    connect(m_export, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = makeExportMenu();
        // Each click builds a new menu parented to this row; without this they would pile up until
        // the row is destroyed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // popup returns at once, so the menu has to live on the heap. The point is the button's
        // lower left corner in screen coordinates.
        menu->popup(m_export->mapToGlobal(QPoint(0, m_export->height())));
    });
    row->addWidget(m_export);
    m_orderPdf = new ui::Button(QStringLiteral("Order PDF…"), ui::ButtonStyle::Prominent, ui::ControlSize::Large);
    m_orderPdf->setSymbol(QStringLiteral("doc.richtext"));
    m_orderPdf->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_orderPdf, &QAbstractButton::clicked, this, [&exports] { exports.saveOrderPDF(); });
    row->addWidget(m_orderPdf, 1);

    connect(&orders, &store::OrderBook::ordersChanged, this, &CartExportRow::refresh);
    connect(&orders, &store::OrderBook::activeOrderIDChanged, this, &CartExportRow::refresh);
    connect(&state, &CartScreenState::changed, this, &CartExportRow::refresh);
    refresh();
}

QMenu* CartExportRow::makeExportMenu() {
    auto* menu = new QMenu(this);
    const auto entry = [&](ui::CommandId id, const QString& symbol) {
        QAction* action = m_registry.action(id);
        action->setIcon(ui::SymbolRegistry::instance().icon(symbol, ui::colors::label()));
        // The menu does not take ownership of an added action, so deleting the menu leaves the
        // registry's action in place for the next one.
        menu->addAction(action);
    };
    entry(commands::exportLightBlue, QStringLiteral("square.and.arrow.up"));
    entry(commands::sendToCRM, QStringLiteral("paperplane"));
    return menu;
}

void CartExportRow::refresh() {
    const bool hasLines = !m_orders.activeOrder().cart.empty();
    m_lightBlue->setEnabled(hasLines && !m_state.sendingToCRM);
    m_spinner->setVisible(m_state.sendingToCRM);
    m_export->setEnabled(hasLines && !m_state.sendingToCRM);
    // Stays enabled during a CRM hand-off, unlike Export; saveOrderPDF itself returns early while
    // a PDF is under way.
    m_orderPdf->setEnabled(hasLines);
}

}  // namespace corvane::cart
