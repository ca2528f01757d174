/*
 * Shows a filtered photo model as a grid of square thumbnails, with a second page for the empty
 * states. The grid derives its cell size from the viewport width and the thumbnail side, and
 * painting, hit testing and tool tips share one square per row. Mouse handling is the grid's own:
 * a press remembers a row, and then either a long enough move turns it into a drag or a release on
 * the same row reports a click. Marks and menu selection are asked from callbacks when needed, so
 * the grid holds no copy that could go stale. The surrounding stack picks its page again whenever
 * the model or the library changes.
 */
#include "buy/strip/PhotoStrip.h"

#include "platform/ShownText.h"
#include "ui/photos/FilteredPhotoModel.h"
#include "ui/photos/PhotoGrid.h"
#include "ui/photos/ThumbnailCell.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/photomenu/PhotoMenuView.h"
#include "ui/thumbs/ThumbnailLoader.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::buy {

namespace {

constexpr double kStripSpacing = 6;
constexpr double kStripPadding = 8;
constexpr double kNameGap = 2;
constexpr double kCornerRadius = 5;
constexpr int kDragSide = 84;
constexpr double kDragCornerRadius = 6;

QFont nameFont() { return ui::systemFont(9); }

// Both the cell height in relayout and the name's rectangle in paint use this height, so the text
// fits the room kept for it.
double nameHeight() { return QFontMetricsF(nameFont()).height(); }

// A pen is centred on its path, so the outline is drawn half its width further in to stay inside
// the square. A ring of 3 is inset by 1.5 and its corner radius drops from 5 to 3.5.
void paintRing(QPainter& p, const QRectF& square, double width) {
    const double half = width / 2;
    p.setPen(QPen(ui::colors::accent(), width));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(square.adjusted(half, half, -half, -half), kCornerRadius - half, kCornerRadius - half);
}

// Positions count from 0 and are shown from 1: position 0 is drawn as "1".
void paintPosition(QPainter& p, const QRectF& square, int position) {
    const QRectF circle(square.left() + 3, square.top() + 3, 18, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::colors::accent());
    p.drawEllipse(circle);
    p.setFont(ui::textFont(ui::TextStyle::Caption2, QFont::Bold));
    p.setPen(Qt::white);
    p.drawText(circle, Qt::AlignCenter, QString::number(position + 1));
}

}  // namespace

/// Paints one cell: the thumbnail, the ring and place of a compared or used photo, and the file name.
class PhotoStripGrid::Delegate : public QStyledItemDelegate {
public:
    // The grid is the delegate's QObject parent and deletes it, as a view does not own the
    // delegate it is given.
    explicit Delegate(PhotoStripGrid& grid) : QStyledItemDelegate(&grid), m_grid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_grid.gridSize(); }

    // Takes its square from the grid instead of the style option, so what is drawn is what rowAt
    // hits. The painter is shared between cells, hence the save and restore.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ImageItem& photo = m_grid.m_model.photo(index.row());
        const QRectF square = m_grid.squareOf(index.row());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        ui::ThumbnailCellLook look;
        look.showDecisionBadge = m_grid.m_decisionBadge;
        look.tags = m_grid.m_photos.tags(photo);
        look.bwContrast = m_grid.m_catalogue.settings().bwContrast;
        look.cornerRadius = kCornerRadius;
        ui::paintLoadedThumbnailCell(*painter, square, photo, m_grid.m_thumbnails, look);
        // Asked on each paint, so a repaint of the viewport is enough to show changed marks.
        const StripMarks marks = m_grid.m_marks ? m_grid.m_marks(photo.id) : StripMarks{};
        // The comparison wins over use in the design, so a photo that is both gets the 3 point
        // ring alone. The test is for a position being present; place 0 counts.
        if (marks.comparePosition)
            paintRing(*painter, square, 3);
        else if (marks.inDesign)
            paintRing(*painter, square, 2);
        if (marks.comparePosition) paintPosition(*painter, square, *marks.comparePosition);

        const QFont font = nameFont();
        painter->setFont(font);
        painter->setPen(ui::colors::secondaryLabel());
        const QRectF name(square.left(), square.bottom() + kNameGap, square.width(), nameHeight());
        // Eliding in the middle keeps the start of the name and its extension readable.
        painter->drawText(name, Qt::AlignHCenter | Qt::AlignTop,
                          platform::elidedText(QFontMetricsF(font), photo.filename, Qt::ElideMiddle, name.width()));
        painter->restore();
        Q_UNUSED(option);
    }

private:
    PhotoStripGrid& m_grid;
};

PhotoStripGrid::PhotoStripGrid(ui::FilteredPhotoModel& model, store::PhotoLibrary& photos,
                               store::StudioCatalogue& catalogue, ui::ThumbnailLoader& thumbnails,
                               const ui::SectionContext* menuContext, QWidget* parent)
    : QListView(parent),
      m_model(model),
      m_photos(photos),
      m_catalogue(catalogue),
      m_thumbnails(thumbnails),
      m_menuContext(menuContext) {
    setItemDelegate(new Delegate(*this));
    setModel(&model);
    // The shared setup runs before the strip's own flow, scroll bar and margin settings, so that
    // these are applied last.
    ui::setUpPhotoGrid(*this, thumbnails, photos, catalogue);
    setFlow(QListView::LeftToRight);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each cell already leaves half the spacing above its square, so the margin is 8 - 6 / 2 = 5
    // and the first row's square starts 5 + 3 = 8 points down.
    const int margin = int(kStripPadding - kStripSpacing / 2);
    setViewportMargins(margin, margin, margin, margin);
    relayout();
}

// Either function may be empty: paint then draws no marks and the menu gets an empty selection.
void PhotoStripGrid::setMarks(Marks marks, MenuSelection menuSelection) {
    m_marks = std::move(marks);
    m_menuSelection = std::move(menuSelection);
    viewport()->update();
}

void PhotoStripGrid::setThumbSide(double side) {
    if (side == m_side) return;
    m_side = side;
    relayout();
}

void PhotoStripGrid::setShowsDecisionBadge(bool shows) {
    if (shows == m_decisionBadge) return;
    m_decisionBadge = shows;
    viewport()->update();
}

void PhotoStripGrid::relayout() {
    // Adaptive columns at least a thumbnail wide share the width; one pixel is left so that the list does
    // not wrap before a column that would reach the edge exactly.
    const int width = viewport()->width() - 1;
    // With a viewport 321 wide and a side of 72, 320 / 78 gives 4 columns of 80. The lower bound
    // of 1 avoids a division by zero when the viewport is narrower than one cell.
    const int columns = std::max(1, int((width) / (m_side + kStripSpacing)));
    const QSize grid(std::max(1, width / columns), int(std::ceil(m_side + kNameGap + nameHeight() + kStripSpacing)));
    // Setting the grid size makes the list lay out its items again, so an unchanged size is
    // skipped; many resizes leave it the same.
    if (grid != gridSize()) setGridSize(grid);
    viewport()->update();
}

void PhotoStripGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayout();
}

// Centres the square across the cell and puts half the spacing above it: in a cell 80 wide, a side
// of 72 starts 4 from the left and 3 from the top.
QRect PhotoStripGrid::squareOf(int row) const {
    const QRect item = visualRect(m_model.index(row, 0));
    const int side = int(std::lround(m_side));
    return QRect(item.left() + (item.width() - side) / 2, item.top() + int(kStripSpacing / 2), side, side);
}

// The list's own lookup covers the whole cell, so the square is tested as well: the file name and
// the gaps belong to no photo.
int PhotoStripGrid::rowAt(QPoint pos) const {
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return -1;
    return squareOf(index.row()).contains(pos) ? index.row() : -1;
}

QString PhotoStripGrid::dragText(const QUuid& photoID) { return photoID.toString(QUuid::WithoutBraces).toUpper(); }

// The base class is not called, which keeps the list's own selection and drag out of the way. A
// left press outside the squares stores -1, and the later move and release then do nothing.
void PhotoStripGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    m_pressRow = rowAt(event->position().toPoint());
    m_pressAt = event->position().toPoint();
    m_pressModifiers = event->modifiers();
}

// Qt sends this in place of the second press, so treating it as a press lets the second release
// report a click too.
void PhotoStripGrid::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PhotoStripGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_pressRow < 0 || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance()) return;
    // The row is cleared before the drag starts, so that a release afterwards is not taken for a
    // click.
    const int row = std::exchange(m_pressRow, -1);
    startDrag(row);
}

void PhotoStripGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    const int row = std::exchange(m_pressRow, -1);
    // Releasing on another photo or in a gap cancels the click. The comparison also ensures that
    // the row still exists in the model.
    if (row < 0 || rowAt(event->position().toPoint()) != row) return;
    // Joining both sets of modifiers keeps a key that was let go just before the button.
    Q_EMIT photoClicked(m_model.photo(row).id, m_pressModifiers | QApplication::keyboardModifiers());
}

// `photo` refers into the model and is read only before exec, which runs an event loop in which
// the model may change.
void PhotoStripGrid::startDrag(int row) {
    const ImageItem& photo = m_model.photo(row);
    auto* mime = new QMimeData;
    mime->setText(dragText(photo.id));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels but painted in points: at a ratio of 2 it has 168 pixels
    // a side for 84 points.
    QImage image(QSize(kDragSide, kDragSide) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted to a pixmap.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, kDragSide, kDragSide), kDragCornerRadius, kDragCornerRadius);
        p.setClipPath(clip);
        ui::ThumbnailCellLook look;
        look.bwContrast = m_catalogue.settings().bwContrast;
        look.cornerRadius = kDragCornerRadius;
        const QImage picture =
            m_thumbnails.picture(photo.thumbnailPath, photo.displayPath, QSize(kDragSide, kDragSide) * ratio, ratio,
                                 {.cornerRadius = kDragCornerRadius});
        ui::paintThumbnailCell(p, QRectF(0, 0, kDragSide, kDragSide), photo, picture, look);
    }
    drag->setPixmap(QPixmap::fromImage(image));
    drag->setHotSpot(QPoint(kDragSide / 2, kDragSide / 2));
    drag->exec(Qt::CopyAction);
}

void PhotoStripGrid::contextMenuEvent(QContextMenuEvent* event) {
    const int row = rowAt(event->pos());
    // Tested before anything opens: a right-click outside the squares, or a grid without a menu
    // context, shows no menu.
    if (row < 0 || !m_menuContext) return;
    ui::openPhotoContextMenu(*m_menuContext, m_model.photo(row).id,
                             m_menuSelection ? m_menuSelection() : std::vector<QUuid>{}, event->globalPos(), this);
}

// All cells share one text, so the tip is handled here and the event stops before the base class
// would ask the delegate for one. Over a gap, or with no text set, a tip still showing is hidden.
bool PhotoStripGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (rowAt(help->pos()) >= 0 && !m_toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), m_toolTip, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QListView::viewportEvent(event);
}

PhotoStrip::PhotoStrip(ui::FilteredPhotoModel& model, store::PhotoLibrary& photos, store::StudioCatalogue& catalogue,
                       ui::ThumbnailLoader& thumbnails, const ui::SectionContext* menuContext, QWidget* parent)
    : QStackedWidget(parent), m_model(model), m_photos(photos) {
    m_empty = new QWidget(this);
    auto* column = new QVBoxLayout(m_empty);
    column->setSpacing(6);
    column->addStretch(1);
    column->addWidget(
        new ui::SymbolIcon(QStringLiteral("photo.on.rectangle"), 30, ui::colors::tertiaryLabel(), m_empty), 0,
        Qt::AlignHCenter);
    m_title = ui::makeLabel({}, ui::textFont(ui::TextStyle::Callout), ui::colors::label(), m_empty);
    m_message = ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel(), m_empty);
    for (QLabel* label : {m_title, m_message}) {
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        column->addWidget(label);
    }
    column->addStretch(1);
    m_grid = new PhotoStripGrid(model, photos, catalogue, thumbnails, menuContext, this);
    addWidget(m_empty);
    addWidget(m_grid);
    // These two signals have the same signature and can share a loop; the reset and layout signals
    // differ and are connected separately.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &PhotoStrip::follow);
    connect(&model, &QAbstractItemModel::modelReset, this, &PhotoStrip::follow);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &PhotoStrip::follow);
    // The library is followed as well as the model: when a filter already hides everything and the
    // last photo is then removed, the model has no row change to report, yet the title must
    // change.
    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &PhotoStrip::follow);
    follow();
}

// Goes by the current page, because the label keeps its last text while the grid shows.
QString PhotoStrip::emptyTitle() const { return currentWidget() == m_empty ? m_title->text() : QString(); }

void PhotoStrip::follow() {
    // The library is tested first, since without photos the model has no rows either and the
    // filters would be blamed.
    if (m_photos.items().empty()) {
        m_title->setText(QStringLiteral("No images"));
        m_message->setText(QStringLiteral("Import them in Show first."));
        setCurrentWidget(m_empty);
    } else if (m_model.rowCount() == 0) {
        m_title->setText(QStringLiteral("Nothing here"));
        m_message->setText(QStringLiteral("No photos match this filter."));
        setCurrentWidget(m_empty);
    } else {
        setCurrentWidget(m_grid);
    }
}

}  // namespace corvane::buy
