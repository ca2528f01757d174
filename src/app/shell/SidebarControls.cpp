#include "app/shell/SidebarControls.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::app {

using namespace corvane::ui;

SectionRow::SectionRow(const QString& symbol, const QString& title, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(title);
}

void SectionRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SectionRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SectionRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0, 1, 0, -1);
    if (isChecked()) {
        p.fillPath(continuousRoundedRect(r, 6), colors::withOpacity(colors::brandCoral(), 0.22));
    } else if (m_hovered) {
        p.fillPath(continuousRoundedRect(r, 6), colors::withOpacity(colors::label(), 0.05));
    }
    const QColor tint = isChecked() ? colors::brandCoral().darker(125) : colors::label();
    SymbolRegistry::instance().paint(p, QRectF(10, (height() - 16) / 2.0, 16, 16), m_symbol,
                                     isChecked() ? colors::brandCoral() : colors::secondaryLabel());
    p.setPen(tint);
    p.setFont(textFont(TextStyle::Body, isChecked() ? QFont::DemiBold : QFont::Normal));
    p.drawText(QRectF(34, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft,
               platform::shownPart(text(), width() - 40, Qt::ElideNone));
}

FooterIconButton::FooterIconButton(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol) {
    setFixedSize(25, 26);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void FooterIconButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void FooterIconButton::setLit(bool lit) {
    m_lit = lit;
    update();
}

void FooterIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_lit) p.fillPath(continuousRoundedRect(QRectF(rect()), 6), colors::withOpacity(colors::accent(), 0.2));
    QColor color = m_lit ? colors::accent() : colors::secondaryLabel();
    if (isDown()) color = colors::withOpacity(color, 0.5);
    SymbolRegistry::instance().paint(p, QRectF(rect()).adjusted(5, 5, -5, -5), m_symbol, color);
}

}  // namespace corvane::app
