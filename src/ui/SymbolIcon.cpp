/*
 * Paints one registry symbol centred in the widget; the setters store the new value and schedule a
 * repaint.
 */
#include "ui/SymbolIcon.h"

#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::ui {

SymbolIcon::SymbolIcon(const QString& name, int size, const QColor& color, QWidget* parent)
    : QWidget(parent), m_name(name), m_size(size), m_color(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolIcon::setName(const QString& name) {
    m_name = name;
    update();
}

void SymbolIcon::setColor(const QColor& color) {
    m_color = color;
    update();
}

void SymbolIcon::setSymbolSize(int size) {
    m_size = size;
    // The size hint has changed, and under the fixed policy a layout goes by that hint, so it has
    // to be told.
    updateGeometry();
    update();
}

void SymbolIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.4);
    // A 16-pixel symbol in a 20 by 30 widget is drawn from (2, 7).
    const QRectF box(QPointF(0, 0), QSizeF(m_size, m_size));
    SymbolRegistry::instance().paint(painter, box.translated(QRectF(rect()).center() - box.center()), m_name,
                                     m_color.isValid() ? m_color : colors::label());
}

}  // namespace corvane::ui
