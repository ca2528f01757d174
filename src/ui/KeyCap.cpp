#include "ui/KeyCap.h"

#include "platform/ShownText.h"
#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

namespace {

constexpr qreal kCapPadX = 6;
constexpr qreal kCapPadY = 3;
constexpr qreal kMinWidth = 22;
constexpr qreal kCapRadius = 5;

QFont capFont() { return textFont(TextStyle::Caption, QFont::DemiBold); }

}  // namespace

KeyCap::KeyCap(const QString& text, QWidget* parent) : QWidget(parent), m_text(text) {
    setFont(capFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyCap::sizeHint() const {
    const QFontMetricsF fm(font());
    const qreal width = std::max(kMinWidth, fm.horizontalAdvance(m_text) + 2 * kCapPadX);
    return QSize(int(std::ceil(width)), int(std::ceil(fm.height() + 2 * kCapPadY)));
}

void KeyCap::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillPath(continuousRoundedRect(r, kCapRadius), colors::controlBackground());
    p.setPen(QPen(colors::withOpacity(colors::label(), 0.15), 1));
    p.drawPath(continuousRoundedRect(r, kCapRadius));
    p.setPen(colors::label());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, platform::elidedText(p.fontMetrics(), m_text, Qt::ElideRight, width()));
}

}  // namespace corvane::ui
