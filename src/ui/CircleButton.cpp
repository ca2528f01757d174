#include "ui/CircleButton.h"

#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::ui {

namespace {

constexpr int kBadgeSymbol = 8;
constexpr int kBadgePadding = 3;

}  // namespace

CircleButton::CircleButton(const QString& symbol, int symbolSize, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_symbolSize(symbolSize) {
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void CircleButton::setSymbol(const QString& symbol) {
    if (symbol == m_symbol) return;
    m_symbol = symbol;
    update();
}

QColor CircleButton::symbolColor() const { return m_color.isValid() ? m_color : colors::label(); }

void CircleButton::setSymbolColor(const QColor& color) {
    m_color = color;
    update();
}

void CircleButton::setBadge(const QString& symbol) {
    m_badge = symbol;
    update();
}

void CircleButton::setOuterPadding(int padding) {
    m_outerPadding = padding;
    updateGeometry();
}

void CircleButton::setTextLabel(const QString& text, int pointSize, int side, int padding) {
    m_textLabel = text;
    m_textPointSize = pointSize;
    if (!text.isEmpty()) {
        m_symbolSize = side;
        m_innerPadding = padding;
    }
    updateGeometry();
    update();
}

int CircleButton::diameter() const { return m_symbolSize + 2 * m_innerPadding; }

QSize CircleButton::sizeHint() const {
    const int side = diameter() + 2 * m_outerPadding;
    return QSize(side, side);
}

void CircleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.4);
    const qreal d = diameter();
    const QRectF circle(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d));
    // A thin, light material: what lies beneath shows through a little.
    painter.setPen(QPen(colors::withOpacity(colors::label(), 0.08), 1));
    painter.setBrush(QColor(250, 250, 250, isDown() ? 200 : underMouse() ? 240 : 215));
    painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));

    const QColor content = isDown() ? colors::withOpacity(symbolColor(), 0.6) : symbolColor();
    const QRectF inner = circle.adjusted(m_innerPadding, m_innerPadding, -m_innerPadding, -m_innerPadding);
    if (!m_textLabel.isEmpty()) {
        painter.setFont(systemFont(m_textPointSize, QFont::Bold));
        painter.setPen(content);
        painter.drawText(inner, Qt::AlignCenter, m_textLabel);
    } else {
        SymbolRegistry::instance().paint(painter, inner, m_symbol, content);
    }

    if (!m_badge.isEmpty()) {
        const qreal b = kBadgeSymbol + 2 * kBadgePadding;
        const QRectF badge(circle.right() - b * 0.75, circle.top() - b * 0.25, b, b);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors::accent());
        painter.drawEllipse(badge);
        SymbolRegistry::instance().paint(
            painter, badge.adjusted(kBadgePadding, kBadgePadding, -kBadgePadding, -kBadgePadding), m_badge, Qt::white);
    }
}

}  // namespace corvane::ui
