#pragma once
// One line of the cart: the tick for bulk removal, the line's picture (also the handle that drags the line
// to a new place), its name, description, detail and notes with the notes and customer-display buttons, and
// on the right the line total, the unit price and the quantity stepper; a right click opens the line's menu.
// The row keeps no data of its own: its frame hands it the line as the store holds it and whether it is
// ticked, it follows the cart screen's shared state, and every edit goes straight to the order book, addressed
// by the line's id. Hosted by the line's frame (background, border, dimming, the context menu), which lives as
// long as the line is in the active cart. Main thread; the facets and the state must outlive it.

#include "cart/CartScreenState.h"
#include "model/CustomerOrder.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Preferences;
}

namespace corvane::ui {
class Button;
class Popover;
class Stepper;
}  // namespace corvane::ui

namespace corvane::cart {

class CartPriceField;
class CartThumb;

/// The symbol of a line while its picture is missing: by kind, and for a custom line by whether its title
/// mentions "digital" in any case.
QString cartLineIcon(const CartItem& line);

/// One entry of a line's context menu; an entry without text is a divider.
struct LineMenuEntry {
    QString text;
    bool destructive = false;
    std::function<void()> run;
};

/// The context menu of `line` (`selected`: ticked) in the order book's active cart, in order.
std::vector<LineMenuEntry> lineContextMenu(const store::OrderBook& orders, CartScreenState& state, const CartItem& line,
                                           bool selected);

class CartLineRow : public QWidget {
    Q_OBJECT
public:
    /// The row of `line`, ticked when `ticked`; its display button reads the watermark switch from
    /// `preferences`.
    CartLineRow(store::OrderBook& orders, const store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                CartScreenState& state, const CartItem& line, bool ticked, QWidget* parent = nullptr);
    ~CartLineRow() override;

    QUuid lineID() const { return m_line.id; }
    /// The line as the row shows it now.
    const CartItem& line() const { return m_line; }
    /// The line as the store holds it now (same id): the row shows its new values, leaving alone the text a
    /// person is typing.
    void setLine(const CartItem& line);
    bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);

    /// Opens the line's context menu at `globalPos` (the frame's right click).
    void openContextMenu(const QPoint& globalPos);

    // The row's controls, for the frame's layout checks and for tests.
    ui::Button* tickButton() const { return m_tick; }
    CartThumb* thumb() const { return m_thumb; }
    QLabel* titleLabel() const { return m_title; }                 ///< null on a custom line
    QLineEdit* nameField() const { return m_name; }                ///< custom lines only
    QLabel* subtitleLabel() const { return m_subtitle; }           ///< null on a custom line
    QLineEdit* descriptionField() const { return m_description; }  ///< custom lines only
    QLabel* detailLabel() const { return m_detail; }
    QLabel* notesLabel() const { return m_notes; }
    ui::Button* notesButton() const { return m_notesButton; }
    ui::Popover* notesPopover() const { return m_notesPopover; }
    QPlainTextEdit* notesEditor() const { return m_notesEditor; }
    ui::Button* displayButton() const { return m_displayButton; }
    QLabel* totalLabel() const { return m_total; }
    ui::Button* signButton() const { return m_sign; }  ///< custom lines only
    QLabel* currencyLabel() const { return m_currency; }
    CartPriceField* priceField() const { return m_price; }
    ui::Stepper* quantityStepper() const { return m_quantity; }
    /// Where Tab goes in the row, in order: the line's fields as they read (name, description, price, quantity),
    /// then its buttons. Every control of the row that may take the focus is listed, whether it can now or not
    /// (the notes popover's editor too: the caller keeps to the controls of its own window).
    std::vector<QWidget*> tabOrder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMiddle();
    QWidget* buildRight();
    QWidget* buildNotesEditor();
    void followState();
    void showLine();
    void showTick();
    void showDisplayButton();
    void showNotesPopover();
    void stepQuantity(int direction);
    void startDrag();

    store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CartScreenState& m_state;
    CartItem m_line;
    bool m_ticked;
    QPoint m_pressAt;

    ui::Button* m_tick = nullptr;
    CartThumb* m_thumb = nullptr;
    QLabel* m_title = nullptr;
    QLineEdit* m_name = nullptr;
    QLabel* m_subtitle = nullptr;
    QLineEdit* m_description = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_notes = nullptr;
    ui::Button* m_notesButton = nullptr;
    ui::Popover* m_notesPopover = nullptr;
    QPlainTextEdit* m_notesEditor = nullptr;
    ui::Button* m_displayButton = nullptr;
    QLabel* m_total = nullptr;
    ui::Button* m_sign = nullptr;
    QLabel* m_currency = nullptr;
    CartPriceField* m_price = nullptr;
    ui::Stepper* m_quantity = nullptr;
};

}  // namespace corvane::cart
