#include "buy/screen/PaneDivider.h"

#include "ui/Tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::buy {

PaneDivider::PaneDivider(QWidget* parent) : QWidget(parent) {
    setFixedWidth(9);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setCursor(Qt::SizeHorCursor);
}

void PaneDivider::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(QRect(4, 0, 1, height()), ui::colors::separator());
}

void PaneDivider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressX = event->globalPosition().x();
    event->accept();
}

void PaneDivider::mouseMoveEvent(QMouseEvent* event) {
    // The divider moves with the pane it sizes: the distance is taken on the screen, not in its own frame.
    if (m_pressX) Q_EMIT dragMoved(event->globalPosition().x() - *m_pressX);
}

void PaneDivider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressX) return;
    m_pressX.reset();
    Q_EMIT dragEnded();
}

}  // namespace corvane::buy
