/*
 * Draws the card around one cart line and keeps its tick, dimming and row up to date. Line changes
 * arrive through setLine() and state changes through followState(); neither is connected to a
 * signal here, so the owner has to call them. Drops are accepted here, while the reordering itself
 * is left to m_reorder.
 */
#include "cart/CartLineFrame.h"

#include "cart/CartLineRow.h"
#include "cart/CartScreenState.h"
#include "ui/Card.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>

namespace corvane::cart {

namespace {

ui::CardStyle frameStyle(bool ticked) {
    ui::CardStyle style;
    style.fill = ticked ? ui::colors::withOpacity(ui::colors::accent(), 0.1) : ui::colors::controlBackground();
    // An unticked card has a transparent border, so the border width is the same in both states.
    style.border = ticked ? ui::colors::withOpacity(ui::colors::accent(), 0.6) : QColor(Qt::transparent);
    style.borderWidth = 1.5;
    style.cornerRadius = 11;
    // The shadow's alpha is 255 * 0.06 = 15.3, rounded to 15.
    style.shadow = ui::Shadow{QColor(0, 0, 0, qRound(255 * 0.06)), 4, QPointF(0, 2)};
    return style;
}

}  // namespace

CartLineFrame::CartLineFrame(store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                             platform::Preferences& preferences, CartScreenState& state, const CartItem& line,
                             QWidget* parent)
    : QWidget(parent), m_state(state), m_line(line), m_reorder(line.id, state, orders) {
    setAcceptDrops(true);
    m_layout = new QHBoxLayout(this);
    const QMarginsF shadow = ui::shadowMargins(frameStyle(false).shadow);
    m_layout->setContentsMargins(qRound(shadow.left() + 12), qRound(shadow.top() + 8), qRound(shadow.right() + 12),
                                 qRound(shadow.bottom() + 8));
    // Read before the row is made, so the row starts with the right tick and followState() below
    // has only a running drag left to apply.
    m_ticked = m_state.selectedCartIDs.contains(m_line.id);
    m_row = new CartLineRow(orders, catalogue, preferences, m_state, m_line, m_ticked, this);
    m_layout->addWidget(m_row);
    followState();
}

void CartLineFrame::setLine(const CartItem& line) {
    if (line == m_line) return;
    m_line = line;
    m_row->setLine(line);
}

void CartLineFrame::followState() {
    const bool ticked = m_state.selectedCartIDs.contains(m_line.id);
    const bool dimmed = m_state.draggingCartItem && m_state.draggingCartItem->id == m_line.id;
    if (ticked != m_ticked) {
        m_ticked = ticked;
        m_row->setTicked(ticked);
        // paintEvent() picks the fill and border from m_ticked, so a new tick needs a repaint.
        update();
    }
    if (dimmed != m_dimmed) {
        m_dimmed = dimmed;
        if (dimmed) {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.4);
            setGraphicsEffect(effect);
        } else {
            // The widget owns its effect: setting null deletes it and brings back full opacity.
            setGraphicsEffect(nullptr);
        }
    }
}

void CartLineFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const ui::CardStyle style = frameStyle(m_ticked);
    // The card is drawn inside the shadow's margins, since painting beyond the widget's edge would
    // be clipped.
    ui::paintCard(painter, QRectF(rect()) - ui::shadowMargins(style.shadow), style);
}

void CartLineFrame::dragEnterEvent(QDragEnterEvent* event) {
    // Any text is taken (the dragged line's identifier travels as text); the line itself comes from the state.
    if (!event->mimeData()->hasText()) return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_reorder.dropEntered();
}

void CartLineFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!event->mimeData()->hasText()) return;
    // The action is set to move whatever the drag source proposed.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CartLineFrame::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasText()) return;
    event->setDropAction(Qt::MoveAction);
    event->accept();
    m_reorder.performDrop();
}

void CartLineFrame::contextMenuEvent(QContextMenuEvent* event) {
    // Right clicks anywhere on the line, its margins included, that no control inside took for itself.
    m_row->openContextMenu(event->globalPos());
    event->accept();
}

}  // namespace corvane::cart
