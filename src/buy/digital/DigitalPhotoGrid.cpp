/*
 * Paints a list of photos as square cells and sets the widget's height from its width.
 * GridColumns::forWidth gives the column count and cell side to both heightForWidth and
 * paintEvent, so the rows drawn match the height taken. A new list or a new width leads to a new
 * fixed height, and a thumbnail that finishes loading leads to a repaint.
 */
#include "buy/digital/DigitalPhotoGrid.h"

#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "ui/photos/ThumbnailCell.h"
#include "store/StudioCatalogue.h"
#include "ui/Shapes.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

constexpr double kMinSide = 80;
constexpr double kMaxSide = 120;
constexpr double kGridSpacing = 8;
constexpr double kCorner = 7;

}  // namespace

GridColumns GridColumns::forWidth(double width) {
    // Each cell counts with one gap, and the gap added to the width makes up for the last cell
    // having none. At 400 that is 408 / 88, so 4 columns with a side of (400 - 24) / 4 = 94. Below
    // 80 there is still one column, and its side stays 80.
    const int count = std::max(1, int(std::floor((width + kGridSpacing) / (kMinSide + kGridSpacing))));
    const double side = std::clamp((width - kGridSpacing * (count - 1)) / count, kMinSide, kMaxSide);
    return {count, side};
}

DigitalPhotoGrid::DigitalPhotoGrid(BuyState& state, ui::ThumbnailLoader& thumbnails, QWidget* parent)
    : QWidget(parent), m_state(state), m_thumbnails(thumbnails) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&thumbnails, &ui::ThumbnailLoader::loaded, this, qOverload<>(&QWidget::update));
}

void DigitalPhotoGrid::setPhotos(std::vector<ImageItem> photos) {
    if (photos == m_photos) return;
    m_photos = std::move(photos);
    setFixedHeight(heightForWidth(width()));
    // Needed even when the height stays the same, as when one photo replaces another.
    update();
}

int DigitalPhotoGrid::heightForWidth(int width) const {
    if (m_photos.empty()) return 0;
    const GridColumns columns = GridColumns::forWidth(width);
    // Rounds up: 10 photos in 4 columns give (10 + 3) / 4 = 3 rows, and with a side of 94 a height
    // of 3 * 94 + 2 * 8 = 298.
    const int rows = int((m_photos.size() + std::size_t(columns.count) - 1) / std::size_t(columns.count));
    return int(std::ceil(rows * columns.side + (rows - 1) * kGridSpacing));
}

QSize DigitalPhotoGrid::sizeHint() const { return QSize(int(kMaxSide), heightForWidth(int(kMaxSide))); }

// Setting the height can resize the widget again, but the height depends on the width alone, so
// the second pass sets the same value and ends.
void DigitalPhotoGrid::resizeEvent(QResizeEvent*) {
    // The rows follow the width: the grid takes exactly their height.
    setFixedHeight(heightForWidth(width()));
}

void DigitalPhotoGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const GridColumns columns = GridColumns::forWidth(width());
    ui::ThumbnailCellLook look;
    look.bwContrast = m_state.catalogue().settings().bwContrast;
    look.cornerRadius = kCorner;
    for (std::size_t i = 0; i < m_photos.size(); ++i) {
        const ImageItem& photo = m_photos[i];
        const int row = int(i) / columns.count;
        const int column = int(i) % columns.count;
        const QRectF cell(column * (columns.side + kGridSpacing), row * (columns.side + kGridSpacing), columns.side,
                          columns.side);
        // The clip is undone before the outline is drawn; the half-point inset below then keeps
        // the 1-wide pen wholly inside the cell.
        painter.save();
        painter.setClipPath(ui::continuousRoundedRect(cell, kCorner));
        ui::paintLoadedThumbnailCell(painter, cell, photo, m_thumbnails, look);
        painter.restore();
        painter.setPen(QPen(QColor(0, 0, 0, 15), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ui::continuousRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), kCorner - 0.5));
    }
}

}  // namespace corvane::buy
