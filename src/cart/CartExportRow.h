#pragma once
// The last row of the cart's footer: the Export menu ("Light Blue…", "Send to Corvane CRM"), with a spinner
// while a CRM hand-off runs, and the "Order PDF…" button. The menu's entries are commands of the command
// registry, so the menu shows their enabled state: both are off while the cart is empty or a hand-off
// runs, and "Send to Corvane CRM" is never switched on. Main thread; owned by the cart screen.

#include "ui/section/CommandRegistry.h"

#include <QWidget>

class QMenu;

namespace corvane::store {
class OrderBook;
}
namespace corvane::ui {
class Button;
class ProgressSpinner;
}  // namespace corvane::ui

namespace corvane::cart {

class CartExports;
class CartScreenState;

namespace commands {
inline constexpr ui::CommandId exportLightBlue{"cart.exportLightBlue"};
inline constexpr ui::CommandId sendToCRM{"cart.sendToCRM"};
}  // namespace commands

class CartExportRow : public QWidget {
    Q_OBJECT
public:
    CartExportRow(const store::OrderBook& orders, CartScreenState& state, CartExports& exports,
                  ui::CommandRegistry& registry, QWidget* parent = nullptr);

    ui::Button* exportButton() const { return m_export; }
    ui::Button* orderPdfButton() const { return m_orderPdf; }
    /// The Export menu as the button opens it (the caller owns it).
    QMenu* makeExportMenu();

private:
    void refresh();

    const store::OrderBook& m_orders;
    CartScreenState& m_state;
    ui::CommandRegistry& m_registry;
    ui::CommandHandler* m_lightBlue = nullptr;
    ui::CommandHandler* m_crm = nullptr;
    ui::ProgressSpinner* m_spinner = nullptr;
    ui::Button* m_export = nullptr;
    ui::Button* m_orderPdf = nullptr;
};

}  // namespace corvane::cart
