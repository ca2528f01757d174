/*
 * Draws a logo of a lens tile followed by two lines of text, with sizes taken as fractions of one
 * height so that it scales as a whole. The size hint and the painting repeat the same proportions
 * and must change together.
 */
#include "ui/BrandLogo.h"

#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane::ui {
namespace {

// Shared by sizeHint() and paintEvent(), so the width measured is that of the word drawn.
QFont wordFont(qreal height) { return systemFont(height * 0.5, QFont::Bold); }

}  // namespace

BrandLogo::BrandLogo(int height, QWidget* parent) : QWidget(parent), m_height(height) {
    setAccessibleName(QStringLiteral("Corvane View"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BrandLogo::sizeHint() const {
    const qreal word = QFontMetricsF(wordFont(m_height)).horizontalAdvance(QStringLiteral("Corvane"));
    // Tile, gap, word and 2 spare pixels, rounded up: at height 50 the text starts at 50 + 14 =
    // 64.
    return QSize(int(std::ceil(m_height + m_height * 0.28 + word + 2)), m_height);
}

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = m_height;

    // The lens: a white ring and pupil on a coral tile.
    const QRectF tile(0, 0, h, h);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, colors::brandCoral().lighter(112));
    fill.setColorAt(1, colors::brandCoral().darker(112));
    p.fillPath(continuousRoundedRect(tile, h * 0.26), fill);
    const QPointF c = tile.center();
    p.setPen(QPen(Qt::white, h * 0.09));
    p.setBrush(Qt::NoBrush);
    // The pen straddles the outline: at height 100 the ring covers radii 22.5 to 31.5, leaving a
    // coral gap around the pupil of radius 10.
    p.drawEllipse(c, h * 0.27, h * 0.27);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, h * 0.1, h * 0.1);

    const qreal x = tile.right() + h * 0.28;
    p.setPen(colors::label());
    p.setFont(wordFont(h));
    p.drawText(QRectF(x, 0, width() - x, h * 0.62), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Corvane"));
    QFont small = systemFont(h * 0.27, QFont::DemiBold);
    small.setLetterSpacing(QFont::AbsoluteSpacing, h * 0.06);
    p.setPen(colors::brandCoral().darker(115));
    p.setFont(small);
    p.drawText(QRectF(x + 1, h * 0.6, width() - x, h * 0.4), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("VIEW"));
}

}  // namespace corvane::ui
