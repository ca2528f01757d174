/*
 * Fills the customer display with one product picture, an enlarged preview pane or a grid of
 * photos. Each widget keeps its images and passes them, with its own rectangle, to a static paint
 * that works from its arguments alone. The grid reads its images once, on construction, so later
 * changes to the items do not show in it.
 */
#include "render/display/PresentationViews.h"

#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/display/DisplayPaint.h"
#include "store/photos/ImageCache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane::display {
PresentationProductView::PresentationProductView(QImage image, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)) {}

void PresentationProductView::paint(QPainter& painter, const QRectF& area, const QImage& image) {
    painter.fillRect(area, Qt::black);
    // If the area is 120 points or less in either direction, the inset box is empty and only the
    // black is drawn.
    paintFittedPicture(painter, image, area.adjusted(60, 60, -60, -60), Shadow{blackAt(0.5), 30, QPointF(0, 12)});
}

void PresentationProductView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_image);
}

PresentationMirrorView::PresentationMirrorView(QImage image, QSizeF previewSize, QWidget* parent)
    : QWidget(parent), m_image(std::move(image)), m_previewSize(previewSize) {}

namespace {
// The scale divides by these sides and paint multiplies them by it, so both must take them from
// here: the division is never by zero and the pane matches its scale.
QSizeF paneSize(QSizeF previewSize) {
    // Not a number, or anything up to 1 point, counts as 1.
    const auto side = [](double v) { return std::isfinite(v) && v > 1 ? v : 1.0; };
    return {side(previewSize.width()), side(previewSize.height())};
}
}  // namespace

double PresentationMirrorView::scale(QSizeF area, QSizeF previewSize) {
    const QSizeF pane = paneSize(previewSize);
    return std::min(area.width() / pane.width(), area.height() / pane.height());
}

void PresentationMirrorView::paint(QPainter& painter, const QRectF& area, const QImage& image, QSizeF previewSize) {
    painter.fillRect(area, Qt::black);
    const double s = scale(area.size(), previewSize);
    const QRectF pane = centredIn(area, paneSize(previewSize) * s);
    painter.fillRect(pane, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    // The inset and shadow grow with the pane to keep the composition: an 800 × 600 preview on
    // 1600 × 1200 has scale 2 and an inset of 112 points.
    const double inset = 56 * s;
    paintFittedPicture(painter, image, pane.adjusted(inset, inset, -inset, -inset),
                       Shadow{blackAt(0.35), 10 * s, QPointF(0, 5 * s)});
}

void PresentationMirrorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_image, m_previewSize);
}

DigitalPresentationView::DigitalPresentationView(const std::vector<ImageItem>& items, QWidget* parent)
    : QWidget(parent) {
    m_images.reserve(items.size());
    for (const ImageItem& item : items) m_images.push_back(ImageCache::shared().image(item.displayPath));
}

int DigitalPresentationView::columns(int count) {
    // The root is rounded up, so 5 photos give 3 columns; a negative count is treated as 0 and
    // gives 1.
    return std::max(int(std::ceil(std::sqrt(double(std::max(count, 0))))), 1);
}

std::vector<QRectF> DigitalPresentationView::cells(const QRectF& area, int count) {
    std::vector<QRectF> out;
    if (count <= 0) return out;
    const int cols = columns(count);
    // Division rounded up: 5 photos in 3 columns give (5 + 2) / 3 = 2 rows.
    const int rows = (count + cols - 1) / cols;
    const double gap = 12;
    const QRectF grid = area.adjusted(40, 40, -40, -40);
    // The gaps come off before dividing: an area 1004 wide leaves a grid of 924, and 3 columns get
    // (924 - 24) / 3 = 300 points each.
    const double cellWidth = std::max((grid.width() - gap * (cols - 1)) / cols, 10.0);
    // A height of 0 makes the cells empty, so their pictures are not drawn.
    const double cellHeight = std::max((grid.height() - gap * (rows - 1)) / rows, 0.0);
    // The grid is as wide as its columns (at least 10 points each), centred on the area.
    const double gridWidth = cellWidth * cols + gap * (cols - 1);
    // Where the 10-point minimum makes the columns wider than the inset grid, the excess spreads
    // evenly to both sides.
    const double left = area.center().x() - gridWidth / 2;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / cols, col = i % cols;
        out.emplace_back(left + col * (cellWidth + gap), grid.top() + row * (cellHeight + gap), cellWidth, cellHeight);
    }
    return out;
}

void DigitalPresentationView::paint(QPainter& painter, const QRectF& area, const std::vector<QImage>& images) {
    painter.fillRect(area, Qt::black);
    if (images.empty()) {
        const auto line = displayLine(QStringLiteral("Digital files"),
                                      productFonts::systemFont(SystemFontDesign::standard, 40, QFont::DemiBold));
        paintLine(painter, line, centredIn(area, line.rect.size()).topLeft(), whiteAt(0.6));
        return;
    }
    // There is one box for each image, in the same order, so one index serves both; a null image
    // is skipped but keeps its place in the grid.
    const auto boxes = cells(area, int(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i)
        paintFittedPicture(painter, images[i], boxes[i], Shadow{blackAt(0.4), 10, QPointF(0, 5)});
}

void DigitalPresentationView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_images);
}

}  // namespace corvane::display
