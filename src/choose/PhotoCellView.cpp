/*
 * Shows the filtered photos as a strip at the left or bottom or as a grid, and passes clicks on
 * them to the controller. relayout() derives the list's grid size from the viewport, placement,
 * side and font, and a change to one of these ends in it. Painting and hit testing both go through
 * geometryIn(), so a click lands on what is drawn. Changes to the comparison come back through
 * followComparison(), which sets them against the list remembered in m_compared. Mouse events
 * bypass the list's own selection: a click is a press and a release on the same row.
 */
#include "choose/PhotoCellView.h"

#include "choose/ChooseController.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/photomenu/PhotoMenuView.h"
#include "ui/photos/PhotoGrid.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <cmath>

namespace corvane::choose {

namespace {

struct Spacing {
    double between;  ///< between tracks and between cells
    QMarginsF padding;
};

Spacing spacingOf(PhotoCellView::Placement placement) {
    switch (placement) {
        case PhotoCellView::Placement::left:
            return {6, QMarginsF(8, 8, 8, 8)};
        case PhotoCellView::Placement::bottom:
            return {6, QMarginsF(12, 6, 12, 6)};
        case PhotoCellView::Placement::grid:
            break;
    }
    return {18, QMarginsF(18, 18, 18, 18)};
}

constexpr double kGridMinimumColumn = 170;
/// Cells repainted one by one when the comparison changes; more repaint the whole strip.
constexpr std::size_t kMaxCellUpdates = 64;

/// `point` moved to the nearest device pixel, so that pictures made for a cell are copied pixel for pixel.
QPointF onDevicePixel(QPointF point, qreal ratio) {
    // At ratio 1.5 an x of 10.25 is device pixel 15.375, rounded to 15, which is 10 points.
    return {std::round(point.x() * ratio) / ratio, std::round(point.y() * ratio) / ratio};
}

}  // namespace

/// Paints one cell from the model's photo, the comparison and the loaded thumbnail.
class PhotoCellView::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(PhotoCellView& view) : QStyledItemDelegate(&view), m_view(view) {}

    /// Reads only what is in memory: the photo, the comparison, the loader's pictures and the laid-out names.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ImageItem& photo = m_view.m_model.photo(index.row());
        const CellKind kind = m_view.cellKind();
        const double side = m_view.cellSide();
        const qreal ratio = painter->device()->devicePixelRatioF();
        CellGeometry geometry = m_view.geometryIn(option.rect);
        geometry.square.moveTopLeft(onDevicePixel(geometry.square.topLeft(), ratio));
        CellContent content;
        content.photo = &photo;
        const int pixels = int(std::lround(side * ratio));
        content.thumbnail =
            m_view.m_thumbnails.picture(photo.thumbnailPath, photo.displayPath, QSize(pixels, pixels), ratio,
                                        {.cornerRadius = cornerRadius(kind), .grey = photo.blackAndWhite});
        if (content.thumbnail.isNull()) content.placeholder = m_view.placeholder(ratio);
        if (!photo.tagIDs.empty()) content.tags = m_view.m_choose.photos().tags(photo);
        content.compactTags = compactTags(kind, side);
        if (kind == CellKind::strip) content.comparePosition = m_view.m_choose.compare().positionOf(photo.id);
        // The pointer into the name cache holds because this cell is painted before the next name
        // is asked for.
        content.name = &m_view.m_names.text(photo.filename, geometry.name.width(), m_view.m_nameFont);
        paintPhotoCell(*painter, kind, geometry, content, m_view.m_nameFont);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_view.gridSize(); }

private:
    PhotoCellView& m_view;
};

PhotoCellView::PhotoCellView(Placement placement, ui::FilteredPhotoModel& model, ChooseController& choose,
                             ui::ThumbnailLoader& thumbnails, const ui::SectionContext* menuContext, QWidget* parent)
    : QListView(parent),
      m_placement(placement),
      m_model(model),
      m_choose(choose),
      m_thumbnails(thumbnails),
      m_menuContext(menuContext) {
    // A view does not own its delegate; the Delegate's constructor makes the view its parent,
    // which deletes it.
    setItemDelegate(new Delegate(*this));
    setModel(&model);
    ui::setUpPhotoGrid(*this, thumbnails, choose.photos(), choose.catalogue());
    // Outlines and badges follow the comparison; the thumbnails stay loaded.
    m_compared = choose.compare().ids();
    connect(&choose.compare(), &CompareSession::idsChanged, this, &PhotoCellView::followComparison);
    setPlacement(placement);
}

const QImage& PhotoCellView::placeholder(qreal ratio) const {
    const double side = cellSide();
    if (m_placeholder.isNull() || m_placeholderSide != side || m_placeholder.devicePixelRatio() != ratio) {
        m_placeholder = placeholderTile(cellKind(), side, ratio);
        m_placeholderSide = side;
    }
    return m_placeholder;
}

void PhotoCellView::followComparison() {
    std::vector<QUuid> compared = m_choose.compare().ids();
    // Only strip cells show the comparison, and only those whose outline or badge changes are drawn again;
    // past a screenful of them the whole strip is.
    if (cellKind() == CellKind::strip) {
        // One removal can touch many cells: taking the first of 70 photos out renumbers the other
        // 69, which with the removed one passes the limit of 64.
        const std::vector<QUuid> changed = comparisonChanges(m_compared, compared);
        if (changed.size() > kMaxCellUpdates) {
            viewport()->update();
        } else {
            for (const QUuid& id : changed)
                if (const int row = m_model.rowOf(id); row >= 0) viewport()->update(visualRect(m_model.index(row, 0)));
        }
    }
    // Kept up in the grid too, so that a view turned into a strip later compares with the current
    // list.
    m_compared = std::move(compared);
}

void PhotoCellView::setPlacement(Placement placement) {
    m_placement = placement;
    m_nameFont = cellNameFont(cellKind(), m_filenameFontSize);
    setFlow(placement == Placement::bottom ? QListView::TopToBottom : QListView::LeftToRight);
    const bool strip = placement != Placement::grid;
    setVerticalScrollBarPolicy(strip ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    const Spacing s = spacingOf(placement);
    const double half = s.between / 2;
    // Every item carries half the spacing on each side, so the margins leave that half out: 5 plus
    // 3 makes the left strip's padding of 8.
    setViewportMargins(int(s.padding.left() - half), int(s.padding.top() - half), int(s.padding.right() - half),
                       int(s.padding.bottom() - half));
    // Comes after the margins, because the layout measures the viewport they leave.
    relayout();
}

void PhotoCellView::setThumbSide(double side) {
    if (side == m_side) return;
    m_side = side;
    relayout();
}

void PhotoCellView::setFilenameFontSize(double size) {
    if (size == m_filenameFontSize) return;
    m_filenameFontSize = size;
    m_nameFont = cellNameFont(cellKind(), size);
    relayout();
}

// The grid's side is whatever relayout() last worked out; m_side counts in the strips only.
double PhotoCellView::cellSide() const { return m_placement == Placement::grid ? m_gridColumn : m_side; }

void PhotoCellView::relayout() {
    const Spacing s = spacingOf(m_placement);
    // Tracks share the room, never more than it: the list wraps before a track that would reach the edge
    // exactly, so one pixel is left.
    const QSize area = viewport()->size() - QSize(1, 1);
    const double nameHeight = cellHeight(cellKind(), 0, m_nameFont);
    QSize grid;
    switch (m_placement) {
        case Placement::left: {
            // With a viewport 250 wide and a side of 100, 249 / 106 gives 2 columns, each 124
            // wide; the surplus goes into the cells. A side wider than the viewport still gets one
            // column.
            const int columns = std::max(1, int(area.width() / (m_side + s.between)));
            grid = QSize(std::max(1, area.width() / columns), int(std::ceil(m_side + nameHeight + s.between)));
            break;
        }
        case Placement::bottom: {
            const double track = m_side + 14;
            const int rows = std::max(1, int(area.height() / (track + s.between)));
            grid = QSize(int(std::ceil(m_side + s.between)), std::max(1, area.height() / rows));
            break;
        }
        case Placement::grid: {
            // A viewport 800 wide gives 799 / 188, so 4 columns of 199; less the spacing of 18 the
            // squares are 181. m_gridColumn is set before the height, which depends on it.
            const int columns = std::max(1, int(area.width() / (kGridMinimumColumn + s.between)));
            const int cellWidth = std::max(1, area.width() / columns);
            m_gridColumn = cellWidth - s.between;
            grid = QSize(cellWidth, int(std::ceil(m_gridColumn + nameHeight + s.between)));
            break;
        }
    }
    // Setting the grid size lays the list out anew, so an equal one is skipped; the repaint still
    // comes, as the side or font can change without altering the rounded size.
    if (grid != gridSize()) setGridSize(grid);
    viewport()->update();
}

void PhotoCellView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

CellGeometry PhotoCellView::geometryOf(int row) const { return geometryIn(visualRect(m_model.index(row, 0))); }

CellGeometry PhotoCellView::geometryIn(const QRect& itemRect) const {
    const double half = spacingOf(m_placement).between / 2;
    QRectF cell = QRectF(itemRect).adjusted(half, half, -half, -half);
    if (m_placement == Placement::bottom) {
        // The cell sits in the middle of its row.
        const double height = cellHeight(CellKind::strip, m_side, m_nameFont);
        cell.setTop(cell.top() + std::max(0.0, (cell.height() - height) / 2));
    }
    return cellGeometry(cellKind(), cell, cellSide(), m_nameFont);
}

// indexAt() answers for the entire item; the spacing, and in the strip the name, count as empty
// here and give -1.
int PhotoCellView::rowAt(QPoint pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return -1;
    return geometryOf(index.row()).hit.contains(pos) ? index.row() : -1;
}

// The base class never sees presses, moves or releases, so it starts no selection or drag of its
// own.
void PhotoCellView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressed = true;
    m_pressRow = rowAt(event->position().toPoint());
    m_pressModifiers = event->modifiers();
    event->accept();
}

// Qt reports the second press of a quick pair as a double click; passing it on as a press lets its
// release count as a second click.
void PhotoCellView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PhotoCellView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void PhotoCellView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) return;
    m_pressed = false;
    const int row = rowAt(event->position().toPoint());
    // Dragging to another cell cancels the click. Two rows of -1 pass: pressed and released on
    // empty ground.
    if (row != m_pressRow) return;
    if (row < 0) {
        Q_EMIT emptyAreaClicked();
        return;
    }
    // The modifiers are those of the press, so letting go of Ctrl before the button still counts
    // as Ctrl+click.
    m_choose.handleStripClick(m_model.photo(row).id, m_model.ids(), clickKind(m_pressModifiers));
}

void PhotoCellView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos());
    if (row < 0 || !m_menuContext) return;
    // The photo under the pointer and the action targets go in separately: with nothing
    // highlighted the targets are every compared photo, which need not include this one.
    ui::openPhotoContextMenu(*m_menuContext, m_model.photo(row).id, m_choose.compare().actionTargetIDs(),
                             event->globalPos(), this);
}

bool PhotoCellView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (rowAt(help->pos()) >= 0)
            QToolTip::showText(help->globalPos(), photoCellTooltip(), viewport());
        else
            QToolTip::hideText();
        // Handled here either way, so the base class does not look for a tooltip in the model.
        return true;
    }
    return QListView::viewportEvent(event);
}

}  // namespace corvane::choose
