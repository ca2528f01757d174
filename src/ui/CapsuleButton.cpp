#include "ui/CapsuleButton.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

namespace {

constexpr qreal kPadX = 10;
constexpr qreal kPadY = 5;
constexpr qreal kGap = 4;

QFont labelFont() { return textFont(TextStyle::Caption, QFont::Medium); }

/// The symbol as tall as the text's capitals and a little more, as a symbol beside caption text is.
qreal symbolSide() { return std::round(QFontMetricsF(labelFont()).height() * 0.85); }

}  // namespace

CapsuleButton::CapsuleButton(const QString& symbol, const QString& text, bool symbolFirst, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_symbolFirst(symbolFirst) {
    setText(text);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::ArrowCursor);
}

void CapsuleButton::placeRow(std::initializer_list<CapsuleButton*> buttons, QPoint topLeft, int spacing) {
    int height = 0;
    for (CapsuleButton* button : buttons) height = std::max(height, button->sizeHint().height());
    int x = topLeft.x();
    for (CapsuleButton* button : buttons) {
        if (button->isHidden()) continue;
        const QSize size = button->sizeHint();
        button->setGeometry(x, topLeft.y() + (height - size.height()) / 2, size.width(), size.height());
        button->raise();
        x += size.width() + spacing;
    }
}

QSize CapsuleButton::sizeHint() const {
    const QFontMetricsF fm(labelFont());
    const qreal width = 2 * kPadX + symbolSide() + kGap + fm.horizontalAdvance(platform::lineShown(text()));
    const qreal height = 2 * kPadY + std::max(fm.height(), symbolSide());
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.4);
    const QRectF r(rect());
    // A thin, light material: what lies beneath shows through a little.
    QColor fill(250, 250, 250, isDown() ? 200 : underMouse() ? 235 : 215);
    paintCapsule(painter, r, fill, colors::withOpacity(colors::label(), 0.08));

    const QFontMetricsF fm(labelFont());
    const qreal side = symbolSide();
    const QString shown = platform::lineShown(text());
    const qreal textWidth = fm.horizontalAdvance(shown);
    qreal x = r.center().x() - (side + kGap + textWidth) / 2;
    const QColor content = isDown() ? colors::secondaryLabel() : colors::label();
    const auto drawSymbol = [&] {
        SymbolRegistry::instance().paint(painter, QRectF(x, r.center().y() - side / 2, side, side), m_symbol, content);
        x += side + kGap;
    };
    if (m_symbolFirst) drawSymbol();
    painter.setFont(labelFont());
    painter.setPen(content);
    painter.drawText(QRectF(x, r.top(), textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    x += textWidth + kGap;
    if (!m_symbolFirst) drawSymbol();
}

}  // namespace corvane::ui
