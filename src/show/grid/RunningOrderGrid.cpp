#include "show/grid/RunningOrderGrid.h"

#include "ui/photos/ThumbnailCell.h"
#include "show/screen/ShowScreen.h"
#include "store/StudioCatalogue.h"
#include "store/lists/PhotoListModel.h"
#include "ui/Tokens.h"
#include "ui/photomenu/PhotoMenuView.h"
#include "ui/section/SectionContext.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace corvane::show {

namespace {

constexpr qreal kCornerRadius = 6;
constexpr qreal kRingWidth = 3;
constexpr qreal kDraggedOpacity = 0.4;
constexpr int kSpinnerMilliseconds = 100;

/// Paints one cell: the thumbnail clipped to a rounded square, the selection ring, the drag mark.
class RunningOrderDelegate : public QStyledItemDelegate {
public:
    RunningOrderDelegate(RunningOrderGrid& grid, ShowScreen& screen)
        : QStyledItemDelegate(&grid), m_grid(grid), m_screen(screen) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(m_grid.cellSide(), m_grid.cellSide());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ImageItem& photo = m_grid.photos().photo(index.row());
        const QRectF cell = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (m_screen.draggingID() == photo.id) painter->setOpacity(kDraggedOpacity);
        ui::ThumbnailCellLook look;
        look.bwContrast = m_screen.catalogue().settings().bwContrast;
        look.cornerRadius = kCornerRadius;
        ui::paintLoadedThumbnailCell(*painter, cell, photo, m_grid.thumbnails(), look);
        if (m_screen.selectedID() == photo.id) {
            // Stroked inside the cell's edge.
            const qreal half = kRingWidth / 2;
            QPen ring(ui::colors::accent(), kRingWidth);
            painter->setPen(ring);
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(cell.adjusted(half, half, -half, -half), kCornerRadius - half,
                                     kCornerRadius - half);
        }
        painter->restore();
    }

private:
    RunningOrderGrid& m_grid;
    ShowScreen& m_screen;
};

}  // namespace

RunningOrderGrid::RunningOrderGrid(ShowScreen& screen, const ui::SectionContext& context, QWidget* parent)
    : QListView(parent), m_screen(screen), m_context(context) {
    m_photos = new store::PhotoListModel(context.photos, store::PhotoListModel::Order::show, this);
    m_thumbnails = new ui::ThumbnailLoader(context.images, {ui::kThumbnailCellMaxPixel}, this);
    setModel(m_photos);
    setItemDelegate(new RunningOrderDelegate(*this, screen));
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSpacing(kSpacing / 2);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(kPadding - kSpacing / 2, 0, kPadding - kSpacing / 2, kPadding - kSpacing / 2);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // An opaque viewport in the window's colour: a scroll repaints the grid alone, not the page behind it.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(24);

    m_spinner.setInterval(kSpinnerMilliseconds);
    connect(&m_spinner, &QTimer::timeout, this, [this] {
        if (!m_thumbnails->isLoading()) m_spinner.stop();
        viewport()->update();
    });
    connect(m_thumbnails, &ui::ThumbnailLoader::loaded, this, [this] {
        viewport()->update();
        if (m_thumbnails->isLoading() && !m_spinner.isActive()) m_spinner.start();
    });
    connect(&screen, &ShowScreen::selectedIDChanged, this, [this] { viewport()->update(); });
    connect(&screen, &ShowScreen::draggingIDChanged, this, [this] { viewport()->update(); });
    // The cells draw black and white photos with the display settings' contrast.
    connect(&screen.catalogue(), &store::StudioCatalogue::displaySettingsChanged, this,
            [this] { viewport()->update(); });
}

RunningOrderGrid::~RunningOrderGrid() = default;

QRect RunningOrderGrid::cellRect(int row) const { return visualRect(m_photos->index(row)); }

void RunningOrderGrid::resizeEvent(QResizeEvent* event) {
    layoutColumns();
    QListView::resizeEvent(event);
}

void RunningOrderGrid::layoutColumns() {
    // Columns of at least the minimum share the width. Each cell carries half the gap on every side, and the
    // list keeps half a gap more at the end of a row.
    const int width = viewport()->width() - kSpacing / 2;
    const int columns = std::max(1, width / (kMinimumColumn + kSpacing));
    const int side = std::max(kMinimumColumn / 2, width / columns - kSpacing);
    if (side == m_cellSide) return;
    m_cellSide = side;
    scheduleDelayedItemsLayout();
}

std::optional<QUuid> RunningOrderGrid::photoAt(const QPoint& pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return std::nullopt;
    return m_photos->photo(index.row()).id;
}

void RunningOrderGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    setFocus(Qt::MouseFocusReason);
    m_pressAt.reset();
    m_pressRow = -1;
    if (!index.isValid() || event->button() != Qt::LeftButton) return;
    m_pressAt = event->position().toPoint();
    m_pressRow = index.row();
    m_screen.select(m_photos->photo(index.row()).id);
}

void RunningOrderGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    const int row = m_pressRow;
    m_pressAt.reset();
    if (row >= 0 && row < m_photos->rowCount()) startPhotoDrag(row);
}

void RunningOrderGrid::mouseReleaseEvent(QMouseEvent*) { m_pressAt.reset(); }

void RunningOrderGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void RunningOrderGrid::startPhotoDrag(int row) {
    const ImageItem& photo = m_photos->photo(row);
    const QUuid id = photo.id;
    m_screen.setDraggingID(id);
    m_lastEntered.reset();
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setText(id.toString(QUuid::WithoutBraces).toUpper());
    drag->setMimeData(mime);
    const QRect cell = cellRect(row);
    if (!cell.isEmpty()) drag->setPixmap(viewport()->grab(cell).scaledToWidth(std::min(cell.width(), 120)));
    drag->exec(Qt::MoveAction);
    // A drag that ends outside every cell leaves nothing dimmed.
    m_screen.setDraggingID(std::nullopt);
}

void RunningOrderGrid::dragEnterEvent(QDragEnterEvent* event) {
    // Files dragged in from outside are the screen's import, not a reorder: they go on to the screen.
    if (event->mimeData()->hasUrls() && !m_screen.draggingID()) {
        event->ignore();
        return;
    }
    if (!event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void RunningOrderGrid::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasUrls() && !m_screen.draggingID()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const std::optional<QUuid> target = photoAt(event->position().toPoint());
    if (!target || target == m_lastEntered) return;
    m_lastEntered = target;
    m_screen.dragEntered(*target);
}

void RunningOrderGrid::dragLeaveEvent(QDragLeaveEvent* event) {
    m_lastEntered.reset();
    event->accept();
}

void RunningOrderGrid::dropEvent(QDropEvent* event) {
    if (event->mimeData()->hasUrls() && !m_screen.draggingID()) {
        event->ignore();
        return;
    }
    // The payload is never read: the move follows the photo this grid is dragging, if any.
    if (const std::optional<QUuid> target = photoAt(event->position().toPoint()))
        m_screen.dropped(*target);
    else
        m_screen.setDraggingID(std::nullopt);
    m_lastEntered.reset();
    event->acceptProposedAction();
}

void RunningOrderGrid::contextMenuEvent(QContextMenuEvent* event) {
    const std::optional<QUuid> photoID = photoAt(event->pos());
    if (!photoID) return;
    std::vector<QUuid> selection;
    if (m_screen.selectedID()) selection.push_back(*m_screen.selectedID());
    ui::openPhotoContextMenu(m_context, *photoID, std::move(selection), event->globalPos(), this);
}

}  // namespace corvane::show
