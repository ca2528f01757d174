/*
 * Paints the logo from fixed ratios of the widget's height, so tile, lens and lettering keep their
 * proportions at any size.
 */
#include "app/shell/BrandMark.h"

#include "ui/Shapes.h"
#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::app {

using namespace corvane::ui;

BrandMark::BrandMark(QWidget* parent) : QWidget(parent) {
    // The lettering is painted, not a label, so a screen reader has only this name to read.
    setAccessibleName(QStringLiteral("Corvane View"));
    setMinimumWidth(120);
}

void BrandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = height();
    // At the hinted height of 46 the tile is 35.88 on a side, with 5.06 free above and below.
    const qreal mark = h * 0.78;
    const QRectF tile(0, (h - mark) / 2, mark, mark);
    QLinearGradient fill(tile.topLeft(), tile.bottomRight());
    fill.setColorAt(0, colors::brandCoral().lighter(112));
    fill.setColorAt(1, colors::brandCoral().darker(112));
    p.fillPath(continuousRoundedRect(tile, mark * 0.26), fill);
    // A lens: ring and pupil in white.
    const QPointF c = tile.center();
    p.setPen(QPen(Qt::white, mark * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, mark * 0.27, mark * 0.27);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c, mark * 0.1, mark * 0.1);

    const qreal x = tile.right() + 10;
    p.setPen(colors::label());
    p.setFont(systemFont(h * 0.37, QFont::Bold));
    // The two text boxes meet at 0.56 of the height, one aligned down and the other up, which
    // keeps the lines together.
    p.drawText(QRectF(x, 0, width() - x, h * 0.56), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Corvane"));
    p.setPen(colors::brandCoral().darker(115));
    p.setFont(systemFont(h * 0.24, QFont::DemiBold));
    p.drawText(QRectF(x, h * 0.56, width() - x, h * 0.44), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("VIEW"));
}

}  // namespace corvane::app
