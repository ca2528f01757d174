#pragma once
// The crop sheet's state and rules without a window: the rectangle being edited (fractions of the upright
// photo, y downwards), where the photo and the box sit in the editing area, what a point in the area hits
// (a corner handle, else the whole area moves the box), and the drags. A drag starts once the pointer has
// moved 10 points from where it was pressed and always works from the rectangle it started with, so a long
// drag does not drift. Owned by the crop sheet's editing area; main thread.

#include "model/ImageItem.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace corvane::ui {

enum class CropCorner { topLeft, topRight, bottomLeft, bottomRight };

/// What a press lands on: a handle, or (none) the move target, which is the whole editing area.
using CropHit = std::optional<CropCorner>;

class CropEditor {
public:
    static constexpr double minSize = 0.05;       ///< smallest side a corner drag leaves, in photo fractions
    static constexpr double dragThreshold = 10;   ///< points the pointer moves before a drag starts
    static constexpr double handleDiameter = 16;  ///< points

    /// Starts from the photo's crop, or the full frame.
    explicit CropEditor(const std::optional<CropRect>& initial = std::nullopt);

    QRectF crop() const { return m_crop; }
    /// The photo's size in pixels once it is loaded; until then nothing can be dragged.
    void setImageSize(QSizeF size) { m_imageSize = size; }
    bool hasImage() const { return !m_imageSize.isEmpty(); }

    /// The photo fitted (aspect kept) and centred in an editing area of `area` points.
    QRectF fittedImageRect(QSizeF area) const;
    /// The crop box over the fitted photo `imageRect`.
    QRectF cropBoxRect(const QRectF& imageRect) const;
    static QPointF handleCentre(CropCorner corner, const QRectF& box);
    /// The handle under `point` (the top-most where handles overlap), else none: the move target.
    CropHit hitTest(QPointF point, QSizeF area) const;

    // Pointer events in the area's points. A press without an image does nothing.
    void press(QPointF point, QSizeF area);
    /// True when the crop changed.
    bool moveTo(QPointF point);
    void release();
    bool isDragging() const { return m_base.has_value(); }

    /// The rules behind the drags, by the total translation (points) since the drag began over `imageRect`.
    void moveCrop(QPointF translation, const QRectF& imageRect);
    void resizeCorner(CropCorner corner, QPointF translation, const QRectF& imageRect);
    /// Ends a drag: the next one starts from the crop as it stands.
    void endDrag() { m_base.reset(); }

    /// Back to the full frame.
    void reset();
    /// What "Apply Crop" reports: none for (nearly) the full frame, else the rectangle.
    std::optional<CropRect> result() const;

private:
    QRectF m_crop{0, 0, 1, 1};
    std::optional<QRectF> m_base;
    QSizeF m_imageSize;

    struct Press {
        QPointF point;
        QRectF imageRect;
        CropHit hit;
    };
    std::optional<Press> m_press;
};

}  // namespace corvane::ui
