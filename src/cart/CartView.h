#pragma once
// The cart screen: the order of the active customer of the open Folio, shown in the main window's cart
// sheet until its close action runs. It owns the frame (header, customer block, the list of lines with the
// empty state and the order-notes card, the footer), the keyboard, every confirmation dialog of the cart and
// the view state the regions share. While shown it holds the cart's key handler; when hidden it writes a
// pending save, takes down what it shows on the customer display and lets the keys go. Main thread; owned
// by its sheet.

#include "cart/CartExports.h"
#include "cart/CartKeys.h"
#include "platform/KeyMonitor.h"

#include <QUuid>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::store {
class FolioActions;
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Preferences;
class Prompter;
}  // namespace corvane::platform
namespace corvane::ui {
class Button;
class CommandRegistry;
struct SectionContext;
}  // namespace corvane::ui

namespace corvane::cart {

class CartExportRow;
class CartLineList;
class CartScreenState;

class CartView : public QWidget {
    Q_OBJECT
public:
    /// `onClose` closes the screen ("Done"); the dialogs are asked through `prompter`; the watermark switch
    /// is read from `preferences`. The facets, the Folio, the preferences and the prompter must outlive the
    /// view. The export menu's entries are commands of `commands` (null: a registry of the view's own, signed
    /// in).
    CartView(store::OrderBook& orders, const store::StudioCatalogue& catalogue, store::FolioActions& folio,
             platform::Preferences& preferences, platform::Prompter& prompter, std::function<void()> onClose,
             QWidget* parent = nullptr, ui::CommandRegistry* commands = nullptr, CartExportHooks exportHooks = {});
    ~CartView() override;

    CartScreenState& state() const { return *m_state; }
    CartLineList* lineList() const { return m_list; }
    ui::Button* doneButton() const { return m_done; }
    ui::Button* removeSelectedButton() const { return m_removeSelected; }
    ui::Button* deselectButton() const { return m_deselect; }
    ui::Button* clearButton() const { return m_clear; }
    QLabel* itemCountLabel() const { return m_count; }
    CartExportRow* exportRow() const { return m_exportRow; }
    CartExports& exports() const { return *m_exports; }

    /// The cart's key handler while the screen is shown: true when it took the press.
    bool handleCartKey(const QKeyEvent& press);

    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    void followCart();
    void followState();
    /// Shows the dialogs the state asks for, one after the other, on the next turn of the event loop.
    void scheduleDialogs();
    void runDialogs();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    store::FolioActions& m_folio;
    platform::Preferences& m_preferences;
    platform::Prompter& m_prompter;
    std::function<void()> m_onClose;
    CartScreenState* m_state = nullptr;
    CartDisplayStep m_stepDisplay;
    platform::KeyMonitor::Token m_keys;
    std::vector<QUuid> m_lineIDs;
    bool m_dialogsQueued = false;
    bool m_inDialog = false;

    QLabel* m_count = nullptr;
    ui::Button* m_removeSelected = nullptr;
    ui::Button* m_deselect = nullptr;
    ui::Button* m_clear = nullptr;
    ui::Button* m_done = nullptr;
    CartLineList* m_list = nullptr;
    CartExports* m_exports = nullptr;
    CartExportRow* m_exportRow = nullptr;
};

/// The main window's cart factory: a cart screen over the context's order book, catalogue, Folio and prompter.
QWidget* makeCartView(const ui::SectionContext& context, std::function<void()> onClose);

}  // namespace corvane::cart
