#pragma once
// The geometry of the comparison grid without a widget: the grid shape that makes the photos largest, the
// slots, photo frames and captions of one layout pass, the magnification of a frame, the pan limits of a
// drag and the zoom label. Plain functions of plain values; any thread.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace corvane::choose {

/// Points between grid slots, horizontally and vertically.
inline constexpr double kCompareCellSpacing = 6;
/// Points reserved under each photo when the grid shape is chosen.
inline constexpr double kCompareCellChromeHeight = 18;
/// The margin around the whole grid.
inline constexpr double kCompareGridMargin = 8;
/// Points between a photo frame and its caption.
inline constexpr double kCompareCaptionGap = 2;
/// Zooms at or below this count as unmagnified (the ladder's tolerance above 1.0).
inline constexpr double kUnzoomedLimit = 1.01;

struct GridShape {
    int columns = 1;
    int rows = 1;
    bool operator==(const GridShape&) const = default;
};

/// The screen aspect the grid shape is chosen for: `width` ÷ `height` of the primary screen, at least 0.2;
/// 1.6 without a screen or with a height that is not positive.
double compareScreenAspect(const QSizeF& primaryScreen);

/// The mean width ÷ height of `sizes`, leaving out sizes without a positive width and height; 1.0 when
/// none counts.
double averagePhotoAspect(const std::vector<QSizeF>& sizes);

/// The columns and rows that make `count` photos of aspect `photoAspect` largest on a virtual canvas 1600
/// points wide of aspect `screenAspect`; ties keep fewer columns. 0 or 1 photo: one column, one row.
GridShape compareGridShape(int count, double screenAspect, double photoAspect);

/// One slot of a laid-out grid.
struct CompareSlot {
    int index = -1;  ///< the compared photo drawn here (its place among the drawn photos); −1 for an empty slot
    QRectF slot;     ///< the slot's share of the grid; everything drawn in it is clipped to it
    QRectF frame;    ///< the photo frame, unmagnified
    QRectF caption;  ///< the file-name line under the frame (at most max(frame width, 60) wide, centred)
};

/// The slots of `count` photos in a view of `bounds` for `shape`, rows of `shape.columns` slots filled with
/// empty slots. `imageSizes[i]` is photo i's display image size (empty when it cannot be read: the frame is
/// then the whole room); `captionReserve` is the caption font size + 6, `captionHeight` the line's height.
std::vector<CompareSlot> compareSlots(const QRectF& bounds, const GridShape& shape,
                                      const std::vector<QSizeF>& imageSizes, double captionReserve,
                                      double captionHeight);

/// Where a photo slot shows its photo, however magnified: the slot down to the bottom of the unmagnified
/// frame, so that a magnified photo never runs under its file name. Empty for an empty slot.
QRectF photoRoom(const CompareSlot& slot);

/// Where `frame` is drawn at `zoom` and `pan`: scaled about its centre, then moved by pan × frame × zoom.
QRectF magnifiedFrame(const QRectF& frame, double zoom, QPointF pan);

/// The largest pan either way at `zoom` that keeps the magnified photo over its frame: (zoom − 1) ÷ 2 zoom.
double panLimit(double zoom);

/// The pan of a drag: `base` moved by `translation` points over a `frame` magnified by `zoom`, each part
/// held to ±panLimit(zoom). `base` itself when the frame has no area.
QPointF draggedPan(QPointF base, QPointF translation, const QSizeF& frame, double zoom);

/// The zoom label: the integer part of zoom × 100 and "%" ("150%"); empty at or below kUnzoomedLimit.
QString zoomLabelText(double zoom);
/// The zoom-out button works above kUnzoomedLimit, the zoom-in button below 3.99.
bool canZoomOut(double zoom);
bool canZoomIn(double zoom);

}  // namespace corvane::choose
