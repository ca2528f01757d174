#pragma once
// The frame of one line in the cart list: a rounded card that shows whether the line is ticked, dims
// while the line is being dragged and takes drops that reorder the lines. The row's content sits inside.
// The list makes a line's frame when the line comes into view and lets it go once it is far from view, but
// never while it holds the focus, its notes or a drag: a drag that starts in it survives the list
// reordering under the pointer. Main thread; owned by the cart list.

#include "cart/CartReorderDelegate.h"
#include "model/CustomerOrder.h"

#include <QWidget>

class QHBoxLayout;

namespace corvane::platform {
class Preferences;
}
namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::cart {

class CartLineRow;
class CartScreenState;

class CartLineFrame : public QWidget {
    Q_OBJECT
public:
    CartLineFrame(store::OrderBook& orders, const store::StudioCatalogue& catalogue, platform::Preferences& preferences,
                  CartScreenState& state, const CartItem& line, QWidget* parent = nullptr);

    QUuid lineID() const { return m_line.id; }
    const CartItem& line() const { return m_line; }
    /// The line as the store holds it now (the frame's content follows it).
    void setLine(const CartItem& line);
    bool isTicked() const { return m_ticked; }
    bool isDimmed() const { return m_dimmed; }
    /// Reads the tick and the drag from the state.
    void followState();
    /// The line's row inside the frame.
    CartLineRow* row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CartScreenState& m_state;
    CartItem m_line;
    CartReorderDelegate m_reorder;
    QHBoxLayout* m_layout = nullptr;
    CartLineRow* m_row = nullptr;
    bool m_ticked = false;
    bool m_dimmed = false;
};

}  // namespace corvane::cart
