#include "ui/Chip.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane::ui {

Chip::Chip(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Chip::setColor(const QColor& color) {
    m_color = color;
    update();
}

void Chip::setSymbol(const QString& name) {
    m_symbol = name;
    updateGeometry();
    update();
}

void Chip::setCount(std::optional<qint64> count) {
    m_count = count;
    updateGeometry();
    update();
}

void Chip::setFilled(bool filled) {
    m_filled = filled;
    update();
}

void Chip::setControlSize(ControlSize size) {
    m_size = size;
    updateGeometry();
    update();
}

Chip::Metrics Chip::metrics() const {
    switch (m_size) {
        case ControlSize::Small:
            return {14, 5, 9, 3, systemFont(8, QFont::DemiBold)};
        case ControlSize::Large:
            return {28, 13, 14, 5, systemFont(13, QFont::Medium)};
        case ControlSize::Regular:
            break;
    }
    return {22, 10, 12, 4, systemFont(12, QFont::Medium)};
}

QString Chip::countText() const { return m_count ? QString::number(*m_count) : QString(); }

QSize Chip::sizeHint() const {
    const Metrics m = metrics();
    const QFontMetricsF fm(m.font);
    qreal width = 2 * m.padding + fm.horizontalAdvance(platform::lineShown(text()));
    if (!m_symbol.isEmpty()) width += m.symbol + (text().isEmpty() ? 0 : m.gap);
    if (m_count) width += m.gap + fm.horizontalAdvance(countText());
    return QSize(std::max(m.height, int(std::ceil(width))), m.height);
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.4);
    const Metrics m = metrics();
    const qreal height = std::min<qreal>(this->height(), m.height);
    const QRectF r(0, (this->height() - height) / 2, width(), height);

    const bool neutral = !m_color.isValid();
    const QColor base = neutral ? colors::label() : m_color;
    const bool hot = isDown() || (underMouse() && isEnabled() && isCheckable());
    QColor fill, content;
    if (isFilled()) {
        fill = neutral ? colors::gray() : base;
        if (hot) fill = fill.darker(isDown() ? 118 : 108);
        content = Qt::white;
    } else {
        fill = colors::withOpacity(base, neutral ? (hot ? 0.1 : 0.06) : (hot ? 0.22 : 0.14));
        content = neutral ? colors::label() : base.darker(125);
    }
    paintCapsule(painter, r, fill, isFilled() || neutral ? QColor() : colors::withOpacity(base, 0.25));

    const QFontMetricsF fm(m.font);
    const QString shown = platform::lineShown(text());
    const qreal textWidth = fm.horizontalAdvance(shown);
    const qreal countWidth = m_count ? fm.horizontalAdvance(countText()) + m.gap : 0;
    const qreal symbolWidth = m_symbol.isEmpty() ? 0 : m.symbol + (text().isEmpty() ? 0 : m.gap);
    qreal x = r.center().x() - (symbolWidth + textWidth + countWidth) / 2;
    if (!m_symbol.isEmpty()) {
        SymbolRegistry::instance().paint(painter, QRectF(x, r.center().y() - m.symbol / 2.0, m.symbol, m.symbol),
                                         m_symbol, content);
        x += symbolWidth;
    }
    painter.setFont(m.font);
    painter.setPen(content);
    painter.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (m_count) {
        x += textWidth + m.gap;
        painter.setPen(colors::withOpacity(content, 0.7));
        painter.drawText(QRectF(x, r.top(), countWidth, r.height()), Qt::AlignVCenter | Qt::AlignLeft, countText());
    }
}

}  // namespace corvane::ui
