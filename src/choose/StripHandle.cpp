#include "choose/StripHandle.h"

#include "ui/Tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::choose {

namespace {
constexpr int kThickness = 6;
}

StripHandle::StripHandle(bool bottom, std::function<double()> storedSize, QWidget* parent)
    : QWidget(parent), m_storedSize(std::move(storedSize)), m_drag(bottom) {
    setBottom(bottom);
}

void StripHandle::setBottom(bool bottom) {
    m_drag = StripDrag(bottom);
    m_pressed = false;
    setCursor(bottom ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    if (bottom) {
        setFixedHeight(kThickness);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setMinimumWidth(0);
    } else {
        setFixedWidth(kThickness);
        setMaximumHeight(QWIDGETSIZE_MAX);
        setMinimumHeight(0);
    }
    update();
}

void StripHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.12));
    const QSizeF grip = isBottom() ? QSizeF(40, 3) : QSizeF(3, 40);
    const QRectF r(QPointF(width() - grip.width(), height() - grip.height()) / 2, grip);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.40));
    p.drawRoundedRect(r, 1.5, 1.5);
}

void StripHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_pressed = true;
    m_pressAt = event->globalPosition();
}

void StripHandle::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed) return;
    // Measured on the screen, not in the band, which moves with the strip it resizes.
    if (const auto size = m_drag.change(event->globalPosition() - m_pressAt, m_storedSize()))
        Q_EMIT liveSizeChanged(*size);
}

void StripHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    Q_EMIT dragEnded(m_drag.end());
}

}  // namespace corvane::choose
