#include "ui/Button.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace corvane::ui {

Button::Button(const QString& text, ButtonStyle style, ControlSize size, QWidget* parent)
    : KeyboardFocusRing<QAbstractButton>(parent), m_style(style), m_size(size) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Button::setButtonStyle(ButtonStyle style) {
    m_style = style;
    updateGeometry();
    update();
}

void Button::setControlSize(ControlSize size) {
    m_size = size;
    updateGeometry();
    update();
}

void Button::setSymbol(const QString& name) {
    m_symbol = name;
    updateGeometry();
    update();
}

void Button::setTint(const QColor& tint) {
    m_tint = tint;
    update();
}

void Button::setDestructive(bool destructive) {
    m_destructive = destructive;
    update();
}

Button::Metrics Button::metrics() const {
    const bool prominent = m_style == ButtonStyle::Prominent;
    switch (m_size) {
        case ControlSize::Small:
            return {20, 8, 5, 12, 4, systemFont(11, prominent ? QFont::Medium : QFont::Normal)};
        case ControlSize::Large:
            return {30, 16, 8, 16, 6, systemFont(14, QFont::Medium)};
        case ControlSize::Regular:
            break;
    }
    return {24, 12, 6, 14, 5, systemFont(13, prominent ? QFont::Medium : QFont::Normal)};
}

QSize Button::sizeHint() const {
    const Metrics m = metrics();
    if (text().isEmpty()) return QSize(m.height + (m_style == ButtonStyle::Bordered ? 4 : 0), m.height);
    qreal width = QFontMetricsF(m.font).horizontalAdvance(platform::lineShown(text())) + 2 * m.padding;
    if (!m_symbol.isEmpty()) width += m.symbol + m.gap;
    return QSize(int(std::ceil(width)), m.height);
}

QColor Button::tintColor() const {
    if (m_destructive) return colors::red();
    // The accent of the surroundings: the system blue in the window, the brand coral inside a sheet.
    return m_tint.isValid() ? m_tint : palette().color(QPalette::Highlight);
}

QColor Button::contentColor() const {
    switch (m_style) {
        case ButtonStyle::Prominent:
            return Qt::white;
        case ButtonStyle::Borderless:
            return tintColor();
        case ButtonStyle::Bordered:
        case ButtonStyle::Plain:
            break;
    }
    if (m_destructive) return colors::red();
    return m_tint.isValid() ? m_tint : colors::label();
}

void Button::paintBezel(QPainter& painter, const QRectF& r, const Metrics& m) const {
    const bool pressed = isDown();
    const bool hovered = underMouse() && isEnabled();
    const QPainterPath shape = continuousRoundedRect(r, m.radius);
    switch (m_style) {
        case ButtonStyle::Bordered: {
            paintShadow(painter, r, m.radius, Shadow{QColor(0, 0, 0, 38), 1.5, QPointF(0, 0.5)});
            const QColor fill = pressed ? QColor(226, 226, 228) : hovered ? QColor(250, 250, 251) : Qt::white;
            painter.fillPath(shape, fill);
            painter.setPen(QPen(QColor(0, 0, 0, 30), 1));
            painter.drawPath(continuousRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), m.radius - 0.5));
            break;
        }
        case ButtonStyle::Prominent: {
            const QColor base = tintColor();
            paintShadow(painter, r, m.radius, Shadow{colors::withOpacity(base, 0.35), 4, QPointF(0, 1.5)});
            QLinearGradient gradient(r.topLeft(), r.bottomLeft());
            gradient.setColorAt(0, pressed ? base.darker(112) : base.lighter(hovered ? 112 : 106));
            gradient.setColorAt(1, pressed ? base.darker(118) : base.darker(hovered ? 100 : 104));
            painter.fillPath(shape, gradient);
            painter.setPen(QPen(QColor(255, 255, 255, 46), 1));
            painter.drawLine(QPointF(r.left() + m.radius, r.top() + 0.5), QPointF(r.right() - m.radius, r.top() + 0.5));
            break;
        }
        case ButtonStyle::Borderless:
        case ButtonStyle::Plain: {
            const bool toggled = isCheckable() && isChecked();
            if (toggled) painter.fillPath(shape, colors::withOpacity(palette().color(QPalette::Highlight), 0.2));
            if (m_style == ButtonStyle::Borderless && (pressed || hovered))
                painter.fillPath(shape, pressed ? colors::quaternaryLabel() : colors::controlFill());
            break;
        }
    }
}

void Button::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Metrics m = metrics();
    // Keep the bezel at its control height, centred, when a layout makes the button taller.
    const qreal height = std::min<qreal>(this->height(), m.height);
    QRectF r(0, (this->height() - height) / 2, width(), height);
    if (m_style == ButtonStyle::Bordered || m_style == ButtonStyle::Prominent) r.adjust(0.5, 0.5, -0.5, -1.5);
    if (!isEnabled()) painter.setOpacity(0.4);
    paintBezel(painter, r, m);
    if (showsFocusRing()) {
        painter.setPen(QPen(colors::withOpacity(palette().color(QPalette::Highlight), 0.55), 2));
        painter.drawPath(continuousRoundedRect(r.adjusted(1, 1, -1, -1), m.radius - 1));
    }

    QColor content = contentColor();
    if (m_style == ButtonStyle::Plain && isDown()) content = colors::withOpacity(content, 0.55);
    const QFontMetricsF fm(m.font);
    const QString shown = platform::lineShown(text());
    const qreal textWidth = shown.isEmpty() ? 0 : fm.horizontalAdvance(shown);
    const qreal symbolWidth = m_symbol.isEmpty() ? 0 : m.symbol;
    const qreal gap = (textWidth > 0 && symbolWidth > 0) ? m.gap : 0;
    qreal x = r.center().x() - (textWidth + symbolWidth + gap) / 2;
    if (symbolWidth > 0) {
        SymbolRegistry::instance().paint(painter, QRectF(x, r.center().y() - m.symbol / 2.0, m.symbol, m.symbol),
                                         m_symbol, content);
        x += symbolWidth + gap;
    }
    if (textWidth > 0) {
        painter.setFont(m.font);
        painter.setPen(content);
        painter.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
}

}  // namespace corvane::ui
