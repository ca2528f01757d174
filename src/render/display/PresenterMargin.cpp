/*
 * Holds one child widget inside a black border. Each resize works out the child's geometry again
 * from the stored percentage, and painting fills the whole widget black beneath it.
 */
#include "render/display/PresenterMargin.h"

#include <QPainter>

#include <cmath>

namespace corvane::display {

PresenterMargin::PresenterMargin(double percent, std::unique_ptr<QWidget> content, QWidget* parent)
    : QWidget(parent), m_percent(percent), m_content(content.release()) {
    // The content must not be null, as it is used at once. From here on the Qt parent deletes it.
    m_content->setParent(this);
    setFocusProxy(m_content);
}

QMarginsF PresenterMargin::insets(QSizeF size, double percent) {
    if (!std::isfinite(percent) || percent <= 0) return {};
    // 5 percent of 1920 × 1080 gives 96 points left and right and 54 at the top and bottom.
    const double x = size.width() * percent / 100, y = size.height() * percent / 100;
    return {x, y, x, y};
}

void PresenterMargin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void PresenterMargin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Widgets sit on whole points: the inset is rounded to the nearest.
    m_content->setGeometry(QRectF(rect()).marginsRemoved(insets(size(), m_percent)).toRect());
}

}  // namespace corvane::display
