#include "ui/Popover.h"

#include "platform/WindowCompositing.h"
#include "ui/PopupPlacement.h"
#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {
namespace {

constexpr qreal kArrowWidth = 22;
constexpr qreal kArrowHeight = 10;
constexpr qreal kPopoverRadius = 10;
constexpr int kPadding = 14;
constexpr int kPopoverGap = 2;    // between the arrow's tip and the anchor
constexpr int kScreenMargin = 8;  // kept free at the window's edges

const Shadow& popoverShadow() {
    static const Shadow shadow{QColor(0, 0, 0, 56), 16, QPointF(0, 5)};
    return shadow;
}

const QColor kPanelColour(250, 250, 250);
// Without its shadow the panel needs a firmer edge to stand off the window beneath (the sheets' hairline).
const QColor kEdgeColour(0, 0, 0, 36);
const QColor kOpaqueEdgeColour(0, 0, 0, 56);

Qt::Edge opposite(Qt::Edge edge) {
    switch (edge) {
        case Qt::TopEdge:
            return Qt::BottomEdge;
        case Qt::BottomEdge:
            return Qt::TopEdge;
        case Qt::LeftEdge:
            return Qt::RightEdge;
        case Qt::RightEdge:
            return Qt::LeftEdge;
    }
    return Qt::BottomEdge;
}

bool vertical(Qt::Edge edge) { return edge == Qt::TopEdge || edge == Qt::BottomEdge; }

}  // namespace

Popover::Popover(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    updateMargins();
}

Popover::~Popover() { markClosed(); }

void Popover::setContent(QWidget* content) {
    delete m_content;
    m_content = content;
    if (content) layout()->addWidget(content);
}

QMarginsF Popover::shadowRoom() const { return m_opaque ? QMarginsF() : shadowMargins(popoverShadow()); }

QRectF Popover::panelRect() const {
    QRectF r = QRectF(rect()) - shadowRoom();
    // The arrow points back at the anchor, so it sits on the bubble's side that faces it.
    switch (m_placement) {
        case Qt::TopEdge:
            return r.adjusted(0, 0, 0, -kArrowHeight);
        case Qt::BottomEdge:
            return r.adjusted(0, kArrowHeight, 0, 0);
        case Qt::LeftEdge:
            return r.adjusted(0, 0, -kArrowHeight, 0);
        case Qt::RightEdge:
            return r.adjusted(kArrowHeight, 0, 0, 0);
    }
    return r;
}

QPainterPath Popover::bubblePath() const {
    const QRectF b = panelRect();
    const qreal half = kArrowWidth / 2;
    QPolygonF arrow;
    switch (m_placement) {
        case Qt::TopEdge: {
            const qreal x = b.left() + m_arrowOffset;
            arrow << QPointF(x - half, b.bottom() - 1) << QPointF(x, b.bottom() + kArrowHeight)
                  << QPointF(x + half, b.bottom() - 1);
            break;
        }
        case Qt::BottomEdge: {
            const qreal x = b.left() + m_arrowOffset;
            arrow << QPointF(x - half, b.top() + 1) << QPointF(x, b.top() - kArrowHeight)
                  << QPointF(x + half, b.top() + 1);
            break;
        }
        case Qt::LeftEdge: {
            const qreal y = b.top() + m_arrowOffset;
            arrow << QPointF(b.right() - 1, y - half) << QPointF(b.right() + kArrowHeight, y)
                  << QPointF(b.right() - 1, y + half);
            break;
        }
        case Qt::RightEdge: {
            const qreal y = b.top() + m_arrowOffset;
            arrow << QPointF(b.left() + 1, y - half) << QPointF(b.left() - kArrowHeight, y)
                  << QPointF(b.left() + 1, y + half);
            break;
        }
    }
    QPainterPath tip;
    tip.addPolygon(arrow);
    tip.closeSubpath();
    return continuousRoundedRect(b, kPopoverRadius).united(tip);
}

void Popover::followCompositing() {
    const bool opaque = !platform::translucentWindowsComposited();
    if (opaque == m_opaque || isVisible()) return;
    m_opaque = opaque;
    // A window's translucency is fixed when its native window is made: the next show makes a new one.
    if (testAttribute(Qt::WA_WState_Created)) destroy();
    setAttribute(Qt::WA_TranslucentBackground, !opaque);
    setAttribute(Qt::WA_NoSystemBackground, !opaque);
}

void Popover::updateShape() {
    // Cut to the panel and its arrow: the window system leaves out what lies outside, with no blending.
    if (m_opaque)
        setMask(QRegion(bubblePath().toFillPolygon().toPolygon()));
    else
        clearMask();
}

void Popover::updateMargins() {
    const QMarginsF s = shadowRoom();
    QMargins m(qRound(s.left()) + kPadding, qRound(s.top()) + kPadding, qRound(s.right()) + kPadding,
               qRound(s.bottom()) + kPadding);
    const int arrow = int(kArrowHeight);
    switch (m_placement) {
        case Qt::TopEdge:
            m.setBottom(m.bottom() + arrow);
            break;
        case Qt::BottomEdge:
            m.setTop(m.top() + arrow);
            break;
        case Qt::LeftEdge:
            m.setRight(m.right() + arrow);
            break;
        case Qt::RightEdge:
            m.setLeft(m.left() + arrow);
            break;
    }
    layout()->setContentsMargins(m);
}

void Popover::showFor(QWidget* anchor, Qt::Edge edge) {
    if (!anchor) return;
    followCompositing();
    m_anchor = anchor;
    place(edge, true);
    show();
    update();
}

void Popover::place(Qt::Edge edge, bool mayTurn) {
    const QWidget* anchor = m_anchor;
    const QRect target(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const QRect avail = popupBounds(anchor, kScreenMargin);
    const QScopedValueRollback<bool> placing(m_placing, true);

    // Size and place for one side; the bubble's own rectangle decides whether it fits the window.
    auto placeOn = [&](Qt::Edge side) {
        m_placement = side;
        updateMargins();
        layout()->activate();
        adjustSize();
        const QRectF b = panelRect();
        QPointF pos;
        switch (side) {
            case Qt::TopEdge:
                pos = QPointF(target.center().x() - b.center().x(),
                              target.top() - kPopoverGap - b.bottom() - kArrowHeight);
                break;
            case Qt::BottomEdge:
                pos = QPointF(target.center().x() - b.center().x(),
                              target.bottom() + 1 + kPopoverGap - b.top() + kArrowHeight);
                break;
            case Qt::LeftEdge:
                pos = QPointF(target.left() - kPopoverGap - b.right() - kArrowHeight,
                              target.center().y() - b.center().y());
                break;
            case Qt::RightEdge:
                pos = QPointF(target.right() + 1 + kPopoverGap - b.left() + kArrowHeight,
                              target.center().y() - b.center().y());
                break;
        }
        return std::pair{pos, b.translated(pos)};
    };
    auto [pos, bubble] = placeOn(edge);
    const bool fits = vertical(edge) ? (bubble.top() >= avail.top() && bubble.bottom() <= avail.bottom())
                                     : (bubble.left() >= avail.left() && bubble.right() <= avail.right());
    if (!fits && mayTurn) std::tie(pos, bubble) = placeOn(opposite(edge));

    // Slide along the anchor's side to stay inside; the arrow keeps pointing at the anchor.
    const qreal minArrow = kPopoverRadius + kArrowWidth / 2;
    if (vertical(m_placement)) {
        const qreal dx =
            bubble.left() < avail.left() ? avail.left() - bubble.left() : std::min(0.0, avail.right() - bubble.right());
        pos.rx() += dx;
        bubble.translate(dx, 0);
        m_arrowOffset = std::clamp(target.center().x() - bubble.left(), minArrow, bubble.width() - minArrow);
    } else {
        const qreal dy =
            bubble.top() < avail.top() ? avail.top() - bubble.top() : std::min(0.0, avail.bottom() - bubble.bottom());
        pos.ry() += dy;
        bubble.translate(0, dy);
        m_arrowOffset = std::clamp(target.center().y() - bubble.top(), minArrow, bubble.height() - minArrow);
    }
    move(pos.toPoint());
    updateShape();
}

void Popover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = bubblePath();
    if (m_opaque) {
        // The mask cuts the window along the path, so the edge is drawn just inside it.
        painter.fillRect(rect(), kPanelColour);
        painter.setClipPath(path);
        painter.setPen(QPen(kOpaqueEdgeColour, 2));
        painter.drawPath(path);
        return;
    }
    paintShadow(painter, panelRect(), kPopoverRadius, popoverShadow());
    painter.fillPath(path, kPanelColour);
    painter.setPen(QPen(kEdgeColour, 1));
    painter.drawPath(path);
}

void Popover::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Content that grows or shrinks while shown keeps the side facing the anchor where it was (a popover
    // over its button grows upwards, so its last row holds still) and the arrow on the anchor.
    if (isVisible() && m_anchor && !m_placing) {
        place(m_placement, false);
        update();
    } else {
        updateShape();
    }
}

void Popover::showEvent(QShowEvent* event) {
    m_open = true;
    QWidget::showEvent(event);
}

void Popover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    markClosed();
}

void Popover::markClosed() {
    if (!m_open) return;
    m_open = false;
    Q_EMIT closed();
}

}  // namespace corvane::ui
