/*
 * Measures a row built of strips, finds how many fit in a given room, and paints a chosen range.
 * Measuring and painting share one spacing rule: a part starting after the first strip drops the
 * head and its own first strip's space above.
 */
#include "make/documents/RowStrips.h"

#include <algorithm>

namespace corvane::make {

RowExtent RowExtent::fixed(double height) {
    RowExtent extent;
    extent.head = height;
    return extent;
}

std::size_t RowExtent::end(StripRange range) const {
    const std::size_t first = std::min(range.first, strips.size());
    // Clamping the count to what remains keeps a huge `count` from overflowing `first + count`.
    return first + std::min(range.count, strips.size() - first);
}

double RowExtent::height(StripRange range) const {
    const std::size_t first = std::min(range.first, strips.size());
    double column = 0;
    for (std::size_t i = first; i < end(range); ++i)
        column += (i == first && i > 0 ? 0 : strips[i].above) + strips[i].height;
    return padTop + std::max(first == 0 ? head : 0.0, column) + padBottom;
}

// With strips 20 high, 5 above each later one, no head or padding and a room of 50, the column
// grows 20, 45, 70, so two fit.
std::size_t RowExtent::fitting(std::size_t first, double room) const {
    std::size_t count = 0;
    double column = 0;
    for (std::size_t i = first; i < strips.size(); ++i) {
        column += (i == first && i > 0 ? 0 : strips[i].above) + strips[i].height;
        if (padTop + std::max(first == 0 ? head : 0.0, column) + padBottom > room) break;
        count = i - first + 1;
    }
    // Backs off to avoid parting a strip from the one it stays with; if that leaves nothing, the
    // plain count stands.
    std::size_t kept = count;
    while (kept > 0 && first + kept < strips.size() && strips[first + kept - 1].keepWithNext) --kept;
    return kept > 0 ? kept : count;
}

void RowLayout::addStrip(StripSize size, Paint paint) {
    extent.strips.push_back(size);
    strips.push_back(std::move(paint));
}

double RowLayout::paint(QPainter* painter, StripRange range, double left, double top) const {
    const double height = extent.height(range);
    if (!painter) return height;
    const std::size_t first = std::min(range.first, strips.size());
    const std::size_t last = extent.end(range);
    double y = top + extent.padTop;
    if (first == 0 && head) head(*painter, left, y);
    for (std::size_t i = first; i < last; ++i) {
        y += i == first && i > 0 ? 0 : extent.strips[i].above;
        if (strips[i]) strips[i](*painter, left, y);
        y += extent.strips[i].height;
    }
    // The end piece is drawn only with the part that reaches the last strip.
    if (last == strips.size() && end) end(*painter, left, top + height);
    return height;
}

}  // namespace corvane::make
