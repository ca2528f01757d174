#pragma once
// The cart screen's footer below the list of lines: a divider; the action row with the Add Collection
// menu, "Custom Item" and the payments button with its popover; the price adjustment of the order below it;
// and beside both at the trailing edge, while the active cart has lines, the totals column with tax, paid and
// balance. It redraws from the order book, the pricing settings and the cart screen's state; every change goes
// through the order book.
// Choosing a collection only sets the state's `pendingCollection`: the screen asks "Add collection".
// Main thread; owned by the cart screen; the facets, the Folio and the state outlive it.

#include <QWidget>

class QLabel;
class QMenu;

namespace corvane::store {
class FolioActions;
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
class Popover;
}  // namespace corvane::ui

namespace corvane::cart {

class CartScreenState;
class PaymentsPanel;
class TotalsColumn;
class TypedNumberField;

class CartFooter : public QWidget {
    Q_OBJECT
public:
    CartFooter(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
               CartScreenState& state, QWidget* parent = nullptr);
    ~CartFooter() override;

    ui::Button* collectionButton() const { return m_collections; }
    ui::Button* customItemButton() const { return m_customItem; }
    ui::Button* paymentsButton() const { return m_payments; }
    TypedNumberField* adjustmentField() const { return m_adjustment; }
    TotalsColumn* totalsColumn() const { return m_totals; }
    ui::Popover* paymentsPopover() const { return m_popover; }
    PaymentsPanel* paymentsPanel() const { return m_panel; }
    /// The Add Collection menu as the button opens it (the caller owns it).
    QMenu* makeCollectionMenu();

private:
    QWidget* makeActionRow();
    QWidget* makeAdjustmentRow();
    void refresh();
    void showPopoverFromState();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    store::FolioActions& m_folio;
    CartScreenState& m_state;
    ui::Button* m_collections = nullptr;
    ui::Button* m_customItem = nullptr;
    ui::Button* m_payments = nullptr;
    ui::Popover* m_popover = nullptr;
    PaymentsPanel* m_panel = nullptr;
    TypedNumberField* m_adjustment = nullptr;
    QLabel* m_symbol = nullptr;
    TotalsColumn* m_totals = nullptr;
    double m_shownAdjustment = 0;
};

}  // namespace corvane::cart
