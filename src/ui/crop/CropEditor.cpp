#include "ui/crop/CropEditor.h"

#include <QLineF>

#include <algorithm>
#include <array>

namespace corvane::ui {

CropEditor::CropEditor(const std::optional<CropRect>& initial) {
    if (initial) m_crop = QRectF(initial->x, initial->y, initial->w, initial->h);
}

QRectF CropEditor::fittedImageRect(QSizeF area) const {
    const double r = m_imageSize.height() > 0 ? m_imageSize.width() / m_imageSize.height() : 1.0;
    double w = area.width();
    double h = area.width() / r;
    if (area.height() < area.width() / r) {
        w = area.height() * r;
        h = area.height();
    }
    return QRectF((area.width() - w) / 2, (area.height() - h) / 2, w, h);
}

QRectF CropEditor::cropBoxRect(const QRectF& r) const {
    return QRectF(r.x() + m_crop.x() * r.width(), r.y() + m_crop.y() * r.height(), m_crop.width() * r.width(),
                  m_crop.height() * r.height());
}

QPointF CropEditor::handleCentre(CropCorner corner, const QRectF& box) {
    switch (corner) {
        case CropCorner::topLeft:
            return box.topLeft();
        case CropCorner::topRight:
            return QPointF(box.right(), box.top());
        case CropCorner::bottomLeft:
            return QPointF(box.left(), box.bottom());
        case CropCorner::bottomRight:
            return box.bottomRight();
    }
    return {};
}

CropHit CropEditor::hitTest(QPointF point, QSizeF area) const {
    const QRectF box = cropBoxRect(fittedImageRect(area));
    // Later handles are drawn over earlier ones, so they are tried first.
    constexpr std::array corners{CropCorner::bottomRight, CropCorner::bottomLeft, CropCorner::topRight,
                                 CropCorner::topLeft};
    for (CropCorner corner : corners)
        if (QLineF(point, handleCentre(corner, box)).length() <= handleDiameter / 2) return corner;
    return std::nullopt;
}

void CropEditor::press(QPointF point, QSizeF area) {
    m_base.reset();
    m_press.reset();
    if (!hasImage()) return;
    m_press = Press{point, fittedImageRect(area), hitTest(point, area)};
}

bool CropEditor::moveTo(QPointF point) {
    if (!m_press) return false;
    const QPointF translation = point - m_press->point;
    if (!m_base && QLineF(QPointF(), translation).length() < dragThreshold) return false;
    const QRectF before = m_crop;
    if (m_press->hit)
        resizeCorner(*m_press->hit, translation, m_press->imageRect);
    else
        moveCrop(translation, m_press->imageRect);
    return m_crop != before;
}

void CropEditor::release() {
    m_press.reset();
    endDrag();
}

void CropEditor::moveCrop(QPointF t, const QRectF& imageRect) {
    if (!m_base) m_base = m_crop;
    const QRectF b = *m_base;
    double x = b.x() + t.x() / imageRect.width();
    x = std::min(1 - b.width(), std::max(x, 0.0));
    double y = b.y() + t.y() / imageRect.height();
    y = std::min(1 - b.height(), std::max(y, 0.0));
    m_crop = QRectF(x, y, b.width(), b.height());
}

void CropEditor::resizeCorner(CropCorner corner, QPointF t, const QRectF& imageRect) {
    if (!m_base) m_base = m_crop;
    const QRectF b = *m_base;
    const double dx = t.x() / imageRect.width();
    const double dy = t.y() / imageRect.height();
    const double m = minSize;
    double minX = b.left(), maxX = b.right(), minY = b.top(), maxY = b.bottom();
    const bool left = corner == CropCorner::topLeft || corner == CropCorner::bottomLeft;
    const bool top = corner == CropCorner::topLeft || corner == CropCorner::topRight;
    // The photo's edge first, the minimum size second: the minimum size wins.
    if (left)
        minX = std::min(b.right() - m, std::max(b.left() + dx, 0.0));
    else
        maxX = std::max(b.left() + m, std::min(b.right() + dx, 1.0));
    if (top)
        minY = std::min(b.bottom() - m, std::max(b.top() + dy, 0.0));
    else
        maxY = std::max(b.top() + m, std::min(b.bottom() + dy, 1.0));
    m_crop = QRectF(minX, minY, maxX - minX, maxY - minY);
}

void CropEditor::reset() { m_crop = QRectF(0, 0, 1, 1); }

std::optional<CropRect> CropEditor::result() const {
    const CropRect rect{m_crop.x(), m_crop.y(), m_crop.width(), m_crop.height()};
    if (rect.coversFullFrame()) return std::nullopt;
    return rect;
}

}  // namespace corvane::ui
