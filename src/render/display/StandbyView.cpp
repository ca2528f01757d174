#include "render/display/StandbyView.h"

#include "render/ProductFonts.h"
#include "render/display/DisplayPaint.h"

#include <QPainter>

namespace corvane::display {

std::array<WordmarkRun, 2> twoToneWordmark(const QColor& accent) {
    return {WordmarkRun{QStringLiteral("COR"), whiteAt(0.85)}, WordmarkRun{QStringLiteral("VANE"), accent}};
}

QSizeF wordmarkSize(const QFont& font, const QColor& accent) {
    QSizeF size;
    for (const WordmarkRun& run : twoToneWordmark(accent)) {
        const QSizeF part = displayLine(run.text, font).rect.size();
        size = QSizeF(size.width() + part.width(), std::max(size.height(), part.height()));
    }
    return size;
}

void paintWordmark(QPainter& painter, QPointF topLeft, const QFont& font, const QColor& accent) {
    for (const WordmarkRun& run : twoToneWordmark(accent)) {
        const auto line = displayLine(run.text, font);
        paintLine(painter, line, topLeft, run.colour);
        topLeft.rx() += line.rect.width();
    }
}

QColor StandbyView::coral() { return QColor::fromRgbF(0.933f, 0.49f, 0.361f); }

StandbyView::StandbyView(QColor accent, QWidget* parent) : QWidget(parent), m_accent(accent) {}

QFont StandbyView::wordmarkFont(double side) {
    return productFonts::systemFont(SystemFontDesign::rounded, side * 0.032, QFont::ExtraBold);
}

QRectF StandbyView::wordmarkRect(const QRectF& area, const QColor& accent) {
    const double side = std::min(area.width(), area.height());
    const QSizeF size = wordmarkSize(wordmarkFont(side), accent);
    const QPointF bottomRight = area.bottomRight() - QPointF(side * 0.05, side * 0.05);
    return {bottomRight - QPointF(size.width(), size.height()), size};
}

void StandbyView::paint(QPainter& painter, const QRectF& area, const QColor& accent) {
    painter.fillRect(area, Qt::black);
    const double side = std::min(area.width(), area.height());
    paintWordmark(painter, wordmarkRect(area, accent).topLeft(), wordmarkFont(side), accent);
}

void StandbyView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_accent);
}

}  // namespace corvane::display
