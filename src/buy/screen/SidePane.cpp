/*
 * Sizes a side pane from its chosen width: that width is both the preferred and the maximum width,
 * while the minimum lets the layout squeeze the pane below it.
 */
#include "buy/screen/SidePane.h"

#include <algorithm>

namespace corvane::buy {

SidePane::SidePane(QWidget* parent) : QWidget(parent) { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); }

void SidePane::setChosenWidth(int width) {
    if (width == m_chosen) return;
    m_chosen = width;
    setMaximumWidth(width);
    updateGeometry();
}

QSize SidePane::sizeHint() const { return QSize(m_chosen, QWidget::sizeHint().height()); }

// With 200 chosen and controls needing 120, min gives 92 and max then 120; with 60 chosen and
// controls needing 40 it stays 60.
QSize SidePane::minimumSizeHint() const {
    const QSize content = QWidget::minimumSizeHint();
    return QSize(std::max(std::min(m_chosen, kNarrowestSidePane), content.width()), content.height());
}

}  // namespace corvane::buy
