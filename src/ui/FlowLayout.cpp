#include "ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace corvane::ui {

FlowPlacement flowPlacement(const std::vector<QSize>& sizes, std::optional<int> width, int spacing) {
    FlowPlacement placement;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (const QSize& size : sizes) {
        // Only a child that is not the first of its row wraps, so one wider than the row stands alone.
        if (x > 0 && width && x + size.width() > *width) {
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
        }
        placement.boxes.emplace_back(QPoint(x, y), size);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    placement.size = QSize(width ? *width : x, y + rowHeight);
    return placement;
}

FlowLayout::FlowLayout(int spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { m_items.append(item); }

QLayoutItem* FlowLayout::itemAt(int index) const {
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

std::vector<QSize> FlowLayout::childSizes() const {
    std::vector<QSize> sizes;
    // A hidden child takes no place (Qt's own layouts skip it too).
    for (QLayoutItem* item : m_items)
        if (!item->isEmpty()) sizes.push_back(item->sizeHint());
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    return flowPlacement(childSizes(), std::max(inner, 0), m_spacing).size.height() + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    return flowPlacement(childSizes(), std::nullopt, m_spacing).size.grownBy(margins);
}

QSize FlowLayout::minimumSize() const {
    QSize largest(0, 0);
    for (const QSize& size : childSizes()) largest = largest.expandedTo(size);
    return largest.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const FlowPlacement placement = flowPlacement(childSizes(), inner.width(), m_spacing);
    std::size_t next = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        item->setGeometry(placement.boxes[next++].translated(inner.topLeft()));
    }
}

}  // namespace corvane::ui
