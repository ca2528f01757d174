#include "ui/FlowLayout.h"

#include <QWidget>

#include <algorithm>

namespace corvane::ui {

FlowPlacement flowPlacement(const std::vector<QSize>& sizes, std::optional<int> width, int spacing, bool centreRows) {
    FlowPlacement placement;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    std::size_t rowStart = 0;
    const auto closeRow = [&] {
        if (!centreRows) return;
        for (std::size_t i = rowStart; i < placement.boxes.size(); ++i)
            placement.boxes[i].moveTop(y + (rowHeight - placement.boxes[i].height()) / 2);
    };
    for (const QSize& size : sizes) {
        // Only a child that is not the first of its row wraps, so one wider than the row stands alone.
        if (x > 0 && width && x + size.width() > *width) {
            closeRow();
            y += rowHeight + spacing;
            x = 0;
            rowHeight = 0;
            rowStart = placement.boxes.size();
        }
        placement.boxes.emplace_back(QPoint(x, y), size);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    closeRow();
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

std::vector<QSize> FlowLayout::childSizes(std::optional<int> width) const {
    std::vector<QSize> sizes;
    // A hidden child takes no place (Qt's own layouts skip it too).
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        QSize size = item->sizeHint();
        if (width && size.width() > *width) {
            const int narrowed = std::max(*width, item->minimumSize().width());
            size = QSize(narrowed, item->hasHeightForWidth() ? item->heightForWidth(narrowed) : size.height());
        }
        sizes.push_back(size);
    }
    return sizes;
}

int FlowLayout::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    const int room = std::max(inner, 0);
    return flowPlacement(childSizes(room), room, m_spacing, m_centred).size.height() + margins.top() + margins.bottom();
}

QSize FlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    return flowPlacement(childSizes(std::nullopt), std::nullopt, m_spacing).size.grownBy(margins);
}

QSize FlowLayout::minimumSize() const {
    QSize largest(0, 0);
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        // As narrow as the child may be; as high as it stands at that width.
        const QSize least = item->minimumSize();
        largest = largest.expandedTo(
            QSize(least.width(), item->hasHeightForWidth() ? least.height() : item->sizeHint().height()));
    }
    return largest.grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const FlowPlacement placement = flowPlacement(childSizes(inner.width()), inner.width(), m_spacing, m_centred);
    std::size_t next = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        item->setGeometry(placement.boxes[next++].translated(inner.topLeft()));
    }
}

}  // namespace corvane::ui
