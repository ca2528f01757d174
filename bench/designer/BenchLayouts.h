#pragma once
// What the designer's benchmarks share: a 3:2 layout of photo boxes in a grid, and the clock in milliseconds.

#include "model/CustomLayout.h"

#include <QElapsedTimer>
#include <QPointF>
#include <QSizeF>

namespace corvane::bench {

inline double millisecondsSince(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

/// A 3:2 canvas named `name` with `count` photo boxes of size `box`, row by row `columns` to a row, the first
/// at `origin` and each `step` from the one before; each box keeps its real proportion.
inline CustomLayout boxGrid(const QString& name, int count, int columns, QPointF origin, QSizeF step, QSizeF box) {
    CustomLayout layout;
    layout.name = name;
    layout.aspectW = 3;
    layout.aspectH = 2;
    layout.cells.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        LayoutCell cell;
        cell.x = origin.x() + (i % columns) * step.width();
        cell.y = origin.y() + (i / columns) * step.height();
        cell.w = box.width();
        cell.h = box.height();
        cell.aspectW = box.width() * layout.aspectW;
        cell.aspectH = box.height() * layout.aspectH;
        layout.cells.push_back(cell);
    }
    return layout;
}

}  // namespace corvane::bench
