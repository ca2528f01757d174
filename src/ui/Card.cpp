#include "ui/Card.h"

#include <QPainter>
#include <QVBoxLayout>

namespace corvane::ui {

CardStyle CardStyle::tinted(const QColor& tint) {
    CardStyle style;
    style.fill = colors::withOpacity(tint, 0.16);
    style.border = colors::withOpacity(tint, 0.45);
    style.shadow.color = colors::withOpacity(tint, 0.14);
    return style;
}

CardStyle CardStyle::inset() {
    CardStyle style;
    style.fill = colors::controlFill();
    style.borderWidth = 0;
    style.cornerRadius = 10;
    style.shadow = {};
    style.padding = 12;
    return style;
}

void paintCard(QPainter& painter, const QRectF& rect, const CardStyle& style) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, rect, style.cornerRadius, style.shadow);
    painter.fillPath(continuousRoundedRect(rect, style.cornerRadius), style.fill);
    if (style.borderWidth > 0 && style.border.alpha() > 0) {
        const qreal inset = style.borderWidth / 2;
        painter.setPen(QPen(style.border, style.borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(
            continuousRoundedRect(rect.adjusted(inset, inset, -inset, -inset), style.cornerRadius - inset));
    }
    painter.restore();
}

Card::Card(QWidget* parent) : Card(CardStyle{}, parent) {}

Card::Card(const CardStyle& style, QWidget* parent) : QWidget(parent), m_style(style) {
    m_body = new QVBoxLayout(this);
    m_body->setSpacing(10);
    applyMargins();
}

void Card::setCardStyle(const CardStyle& style) {
    m_style = style;
    applyMargins();
    update();
}

QRectF Card::cardRect() const { return QRectF(rect()) - shadowMargins(m_style.shadow); }

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCard(painter, cardRect(), m_style);
}

void Card::applyMargins() {
    const QMarginsF shadow = shadowMargins(m_style.shadow);
    const qreal pad = m_style.padding;
    m_body->setContentsMargins(qRound(shadow.left() + pad), qRound(shadow.top() + pad), qRound(shadow.right() + pad),
                               qRound(shadow.bottom() + pad));
}

}  // namespace corvane::ui
