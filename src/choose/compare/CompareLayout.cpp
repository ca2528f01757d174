/*
 * Turns screen and photo sizes into the rectangles a comparison draws and hit-tests. The two
 * aspect helpers feed compareGridShape(), whose shape goes with the view's bounds into
 * compareSlots(); the slots then pass through magnifiedFrame() for the zoomed position and
 * photoRoom() for the clip. draggedPan() inverts the pan step of magnifiedFrame(), so a dragged
 * photo stays under the pointer until the limit holds it. Nothing is stored between calls.
 */
#include "choose/compare/CompareLayout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace corvane::choose {

double compareScreenAspect(const QSizeF& primaryScreen) {
    // The negated test also catches a NaN height, besides zero and the -1 of a default QSizeF,
    // which shapeFor() passes when there is no screen.
    if (!(primaryScreen.height() > 0)) return 1.6;
    return std::max(primaryScreen.width() / primaryScreen.height(), 0.2);
}

double averagePhotoAspect(const std::vector<QSizeF>& sizes) {
    double sum = 0;
    int counted = 0;
    for (const QSizeF& size : sizes) {
        if (!(size.width() > 0) || !(size.height() > 0)) continue;
        sum += size.width() / size.height();
        ++counted;
    }
    return counted ? sum / counted : 1.0;
}

GridShape compareGridShape(int count, double screenAspect, double photoAspect) {
    if (count <= 1) return {};
    constexpr double canvasWidth = 1600;
    const double canvasHeight = canvasWidth / screenAspect;
    constexpr double s = kCompareCellSpacing;
    constexpr double k = kCompareCellChromeHeight;
    std::optional<GridShape> best;
    double bestArea = 0;
    for (int c = 1; c <= count; ++c) {
        // Rounded up so that a part-filled last row counts: 5 photos in 2 columns take (5 + 2 - 1)
        // / 2 = 3 rows.
        const int r = (count + c - 1) / c;
        const double cw = (canvasWidth - s * (c + 1)) / c;
        if (cw <= 0) continue;
        const double ch = (canvasHeight - s * (r + 1)) / r - k;
        if (ch <= 0) continue;
        // The photo is as wide as the cell's height or width allows, whichever is less. Four
        // photos of aspect 1.5 on a 1.6 screen (canvas 1600 × 1000): 2 columns give cells of 791 ×
        // 473 and photos 709.5 wide, 3 columns photos about 525 wide, so 2 × 2 wins.
        const double w = std::min(photoAspect * ch, cw);
        const double area = w * (w / photoAspect);
        if (!best || area > bestArea) {
            best = GridShape{c, r};
            bestArea = area;
        }
    }
    return best.value_or(GridShape{1, count});
}

std::vector<CompareSlot> compareSlots(const QRectF& bounds, const GridShape& shape,
                                      const std::vector<QSizeF>& imageSizes, double captionReserve,
                                      double captionHeight) {
    const QRectF grid =
        bounds.adjusted(kCompareGridMargin, kCompareGridMargin, -kCompareGridMargin, -kCompareGridMargin);
    const int columns = std::max(shape.columns, 1);
    const int rows = std::max(shape.rows, 1);
    const double sw = std::max((grid.width() - kCompareCellSpacing * (columns - 1)) / columns, 0.0);
    const double sh = std::max((grid.height() - kCompareCellSpacing * (rows - 1)) / rows, 0.0);
    const int count = int(imageSizes.size());
    std::vector<CompareSlot> slots;
    slots.reserve(std::size_t(columns * rows));
    for (int k = 0; k < columns * rows; ++k) {
        CompareSlot slot;
        const int row = k / columns;
        const int column = k % columns;
        slot.slot = QRectF(grid.left() + column * (sw + kCompareCellSpacing),
                           grid.top() + row * (sh + kCompareCellSpacing), sw, sh);
        if (k < count) {
            slot.index = k;
            // The floor of 1 keeps the scale below positive when the slot is shorter than the
            // caption's reserve.
            const QSizeF room(sw, std::max(sh - captionReserve, 1.0));
            const QSizeF image = imageSizes[std::size_t(k)];
            QSizeF frame = room;
            if (image.width() > 0 && image.height() > 0 && sw > 0) {
                const double scale = std::min(sw / image.width(), room.height() / image.height());
                frame = image * scale;
            }
            // Here `column` is the height of frame, gap and caption stacked, not the slot's column
            // number above. The stack is centred as one: in a slot 200 high, a frame of 183 with a
            // caption of 14 makes 199, so it starts 0.5 below the slot's top.
            const double column = frame.height() + kCompareCaptionGap + captionHeight;
            const double top = slot.slot.top() + (sh - column) / 2;
            slot.frame = QRectF(slot.slot.left() + (sw - frame.width()) / 2, top, frame.width(), frame.height());
            const double captionWidth = std::max(frame.width(), 60.0);
            slot.caption = QRectF(slot.slot.center().x() - captionWidth / 2, slot.frame.bottom() + kCompareCaptionGap,
                                  captionWidth, captionHeight);
        }
        slots.push_back(slot);
    }
    return slots;
}

QRectF photoRoom(const CompareSlot& slot) {
    if (slot.index < 0) return {};
    return QRectF(slot.slot.topLeft(), QPointF(slot.slot.right(), std::min(slot.frame.bottom(), slot.slot.bottom())));
}

QRectF magnifiedFrame(const QRectF& frame, double zoom, QPointF pan) {
    const QSizeF size = frame.size() * zoom;
    // A pan is a fraction of the magnified size: 0.25 at zoom 2 moves a frame 200 wide by 0.25 ×
    // 400 = 100 points, which puts its left edge back on the unmagnified one. That is the most
    // panLimit(2) allows.
    const QPointF centre = frame.center() + QPointF(pan.x() * size.width(), pan.y() * size.height());
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

double panLimit(double zoom) { return zoom > 0 ? std::max((zoom - 1) / (2 * zoom), 0.0) : 0.0; }

QPointF draggedPan(QPointF base, QPointF translation, const QSizeF& frame, double zoom) {
    if (!(frame.width() > 0) || !(frame.height() > 0) || !(zoom > 0)) return base;
    const double limit = panLimit(zoom);
    return {std::clamp(base.x() + translation.x() / (frame.width() * zoom), -limit, limit),
            std::clamp(base.y() + translation.y() / (frame.height() * zoom), -limit, limit)};
}

QString zoomLabelText(double zoom) {
    if (!(zoom > kUnzoomedLimit)) return {};
    // Rounds down, so 1.999 reads 199%; the cap keeps the number within what the cast can hold.
    return QString::number(static_cast<long long>(std::min(std::floor(zoom * 100), 1e9))) + QLatin1Char('%');
}

bool canZoomOut(double zoom) { return zoom > kUnzoomedLimit; }
bool canZoomIn(double zoom) { return zoom < 3.99; }

}  // namespace corvane::choose
