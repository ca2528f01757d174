/*
 * Shows the current design in one of three ways: on the photo of a chosen room, as a 3D model, or
 * as a flat drawing, tried in that order. Changes in the state, session, photos and catalogue run
 * follow(), which makes or drops the model, shows or hides the layers above it, lays them out and
 * repaints. Pointer input becomes a Press of one kind, and moves and the release go by that kind
 * to functions that change the state, whose signals bring the result back. The drawing's source is
 * cached until something it is taken from changes.
 */
#include "buy/preview/PreviewCanvas.h"

#include "buy/state/ProductSettings.h"
#include "buy/preview/RoomControls.h"
#include "buy/preview/RoomWall.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/FrameNumberBadge.h"
#include "buy/drawing/CellPlacement.h"
#include "buy/preview/CropBar.h"
#include "buy/drawing/DesignModel3D.h"
#include "ui/CrossFade.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/drawing/PreviewGeometry.h"
#include "buy/preview/PreviewDrops.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "render/PaintSupport.h"
#include "render/Shapes.h"
#include "render/SymbolRegistry.h"
#include "render/display/scene3d/Frame3DView.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/DropOverlay.h"
#include "ui/ToggleTransition.h"
#include "ui/Tokens.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace corvane::buy {
namespace {

/// The least the preview is drawn in, either way.
constexpr int kSmallest = 120;

QColor groundColour() { return QColor::fromRgbF(0.9f, 0.9f, 0.9f); }

/// The shadow under a design pinned on the wall.
Shadow pinnedShadow() { return Shadow{QColor::fromRgbF(0, 0, 0, 0.45f), 16, QPointF(0, 8)}; }

// The session holds room offsets as sizes, with width and height as x and y, so points are
// converted on the way in and out.
QPointF toPoint(QSizeF size) { return {size.width(), size.height()}; }
QSizeF toSize(QPointF point) { return {point.x(), point.y()}; }

}  // namespace

/// The clear layer over the 3D model while the crop bar is open: its drags pan the selected opening's photo
/// instead of turning the model, under the open (and, while dragging, the closed) hand.
class PreviewCanvas::CropLayer : public QWidget {
public:
    CropLayer(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) { setCursor(Qt::OpenHandCursor); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_start = event->position();
        setCursor(Qt::ClosedHandCursor);
        // The press sends a zero offset first; each move then sends the whole way from `m_start`,
        // not the step since the last move.
        cropPanChanged(m_state, m_drag, {});
    }
    void mouseMoveEvent(QMouseEvent* event) override { cropPanChanged(m_state, m_drag, event->position() - m_start); }
    void mouseReleaseEvent(QMouseEvent*) override {
        cropPanEnded(m_drag);
        setCursor(Qt::OpenHandCursor);
    }

private:
    BuyState& m_state;
    QPointF m_start;
    CellDrag m_drag;
};

PreviewCanvas::PreviewCanvas(BuyState& state, PreviewToolbarHostButtons host, QWidget* parent)
    : QWidget(parent), m_state(state) {
    setAcceptDrops(true);
    m_dropOverlay = new ui::DropOverlay(QString(), this);
    m_roomBanner = new RoomBanner(state, this);
    host.room = new RoomButton(state);
    m_toolbar = new PreviewToolbar(state, host, this);
    m_cropBar = new CropBar(state, this);
    m_cropBar->setVisible(state.showCropBar() && selectedCellHasPhoto(state));
    m_cropFade = new ui::ToggleTransition(m_cropBar);
    // The toggles start at the state's values, so the follow() that ends this constructor sees no
    // change and nothing fades in at the start.
    m_cropToggle = state.showCropBar();
    m_model3DToggle = state.framed3D();
    m_cropLayer = new CropLayer(state, this);

    // For changes that leave the design's picture as it is; `redraw` also drops the cached source,
    // which pictureSource() builds again when painting next needs it.
    const auto refresh = [this] { follow(); };
    // Everything the design's drawing is taken from announces its changes through these signals.
    const auto redraw = [this] {
        m_source.reset();
        follow();
    };
    connect(&state, &BuyState::designChanged, this, redraw);
    for (auto signal : {&BuyState::selectedCellChanged, &BuyState::framed3DChanged, &BuyState::showCropBarChanged,
                        &BuyState::showFrameMountsChanged, &BuyState::previewDropTargetedChanged}) {
        connect(&state, signal, this, refresh);
    }
    for (auto signal : {&BuySession::roomPinnedChanged, &BuySession::roomOffsetChanged,
                        &BuySession::roomLiveHiddenChanged, &BuySession::pinDragChanged})
        connect(&state.session(), signal, this, refresh);
    connect(&state.session(), &BuySession::selectedRoomChanged, this, refresh);
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, redraw);
    store::StudioCatalogue& catalogue = state.catalogue();
    for (auto signal : {&store::StudioCatalogue::framesChanged, &store::StudioCatalogue::customLayoutsChanged})
        connect(&catalogue, signal, this, redraw);
    followProductSettings(catalogue, this, redraw);
    follow();
}

PreviewCanvas::~PreviewCanvas() = default;

// ---- following the state ------------------------------------------------------------------------------

void PreviewCanvas::follow() {
    // Goes first, so that relayout() below finds the model and the fade that this call may create.
    followModel();
    m_dropOverlay->setText(cellCount(m_state) == 1 ? QStringLiteral("Drop a photo onto the image")
                                                   : QStringLiteral("Drop a photo onto a cell"));
    m_dropOverlay->setShown(m_state.previewDropTargeted());
    m_roomBanner->setVisible(m_state.session().selectedRoom().has_value());
    // The crop button fades the bar in and out; a photo placed or taken away shows or hides it at once.
    const bool toggled = m_state.showCropBar() != m_cropToggle;
    m_cropToggle = m_state.showCropBar();
    // The bar needs both the flag and a photo in the selected opening; `toggled` is true only when
    // the flag itself changed.
    m_cropFade->setShown(m_state.showCropBar() && selectedCellHasPhoto(m_state), toggled);
    relayout();
    update();
}

void PreviewCanvas::followModel() {
    // A usable room wall wins over the 3D model, even with 3D switched on.
    const bool shown = shows3DModel(m_state) && !wall();
    // The 3D button cross-fades between the drawing and the model; any other change swaps them at once.
    const bool toggled = m_state.framed3D() != m_model3DToggle;
    m_model3DToggle = m_state.framed3D();
    // Called before the model is made or deleted below, while the old look is still there to fade
    // from. The test on `m_model` leaves out a toggle that does not swap anything, as in a room.
    if (toggled && shown != (m_model != nullptr) && isVisible()) m_switchFade = ui::crossFadeFrom(this);
    if (!shown) {
        delete std::exchange(m_model, nullptr);  // the customer display's mirror loses its source with it
        m_cropLayer->hide();
        return;
    }
    if (!m_model) {
        m_model = new display::Frame3DView(this, &m_state.scene3DHub());
        m_model->setOnPhotoDrop([this](const QString& text, const Frame3DDropTarget& target) {
            return dropPhotoOnModel(m_state, text, target);
        });
        m_model->setGeometry(rect());
        m_model->show();
    }
    if (const auto design = model3DDesign(m_state)) m_model->setDesign(*design);
    // While the crop bar is open, drags belong to the crop layer, so the model stops turning and
    // the layer comes up to take them.
    m_model->setInteractionDisabled(m_state.showCropBar());
    m_cropLayer->setVisible(m_state.showCropBar());
}

QSize PreviewCanvas::minimumSizeHint() const {
    // The column's slots that keep their room count whether or not their buttons show now; the actual-size and
    // room buttons, which come with the customer display and the studio's rooms, count while shown.
    return QSize(kSmallest, std::max(kPreviewLeast, toolColumnRoom(*m_toolbar)));
}

void PreviewCanvas::relayout() {
    // minimumSizeHint() depends on the toolbar, so the parent layout is told when the toolbar's
    // height changes, and only then, as relayout() runs on every follow().
    if (const int room = m_toolbar->sizeHint().height(); room != m_toolbarRoom) {
        m_toolbarRoom = room;
        updateGeometry();
    }
    if (m_model) m_model->setGeometry(rect());
    if (m_switchFade) {
        m_switchFade->setGeometry(rect());
        // Raised before the loop at the end, so the controls stay above the fade.
        m_switchFade->raise();
    }
    m_cropLayer->setGeometry(rect());
    // The toolbar lies over the preview's bottom-trailing corner; the design is fitted to the whole area.
    m_toolbar->setGeometry(toolColumnRect(rect(), m_toolbar->sizeHint()));
    const QSize banner = m_roomBanner->sizeHint();
    m_roomBanner->setGeometry((width() - banner.width()) / 2, 10, banner.width(), banner.height());
    const QSize bar = m_cropBar->sizeHint();
    m_cropBar->setGeometry((width() - bar.width()) / 2, height() - 16 - bar.height(), bar.width(), bar.height());
    // Back to front: the model, the crop layer, the drop hint, then the controls.
    for (QWidget* layer :
         std::initializer_list<QWidget*>{m_cropLayer, m_dropOverlay, m_roomBanner, m_toolbar, m_cropBar})
        layer->raise();
}

void PreviewCanvas::resizeEvent(QResizeEvent*) {
    m_state.setPreviewSize(QSizeF(size()));
    relayout();
}

// ---- the room wall --------------------------------------------------------------------------------------

std::optional<PreviewCanvas::Wall> PreviewCanvas::wall() const {
    // Without a value the canvas falls back to the model or the drawing. That covers no room, a
    // room with no scale, a photo that is not there, and a scale of zero or NaN, which the negated
    // comparison below catches as well.
    const auto& room = m_state.session().selectedRoom();
    if (!room || !room->pixelsPerInch) return std::nullopt;
    Wall w;
    w.photo = roomPhoto(m_state, *room);
    w.pointsPerInch = wallScale(QSizeF(size()), w.photo, *room);
    if (w.photo.isNull() || !(w.pointsPerInch > 0)) return std::nullopt;
    // The whole photo is fitted and centred: 3000 by 2000 in a 600 by 600 canvas becomes 600 by
    // 400, with 100 left above and below.
    w.photoRect = centredIn(QRectF(rect()), QSizeF(w.photo.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio));
    return w;
}

QRectF PreviewCanvas::liveDesignRect(const Wall& wall) const {
    // The rectangle is inches times the wall's scale, moved from the canvas centre by the room
    // offset: 20 by 16 inches at 10 points per inch is 200 by 160. An empty one means there is no
    // live design to paint or press.
    if (m_state.session().roomLiveHidden() || !isDesignFilled(m_state)) return {};
    const QSizeF size = outerSize(m_state) * wall.pointsPerInch;
    return centredRect(QRectF(rect()).center() + toPoint(m_state.session().roomOffset()), size);
}

std::vector<std::pair<QUuid, QRectF>> PreviewCanvas::pinnedRects(const Wall& wall) const {
    std::vector<std::pair<QUuid, QRectF>> rects;
    // Kept in the order of roomPinned(): paintWall() takes the image by the same index, and
    // press() goes backwards for the topmost.
    for (const RoomPinnedDesign& pinned : m_state.session().roomPinned()) {
        // At least one point each way, so a tiny design still has an area.
        const QSizeF size(std::max(pinned.wInches * wall.pointsPerInch, 1.0),
                          std::max(pinned.hInches * wall.pointsPerInch, 1.0));
        const QPointF centre =
            QRectF(rect()).center() + toPoint(pinnedDesignOffset(pinned, m_state.session().pinDrag()));
        rects.emplace_back(pinned.id, centredRect(centre, size));
    }
    return rects;
}

// Centred on the corner, so the button reaches 9 points beyond the design, and press() has to test
// it before the design's own box.
QRectF PreviewCanvas::removeButtonRect(const QRectF& design) { return centredRect(design.topRight(), {18, 18}); }

QRectF PreviewCanvas::hideButtonRect(const QRectF& design) const {
    // The button is gone while a pinned design is dragged; paintWall() checks for the empty
    // rectangle, and contains() is false for it.
    if (m_state.session().pinDrag()) return {};
    return centredRect(design.center() + liveHideButtonOffset(design.size()), {18, 18});
}

// Builds the source at the first use after a reset. The reference is good only until the next
// design, photo or catalogue signal.
const DesignPictureSource& PreviewCanvas::pictureSource() {
    if (!m_source) m_source = std::make_unique<const DesignPictureSource>(designPictureSource(m_state));
    return *m_source;
}

void PreviewCanvas::paintWall(QPainter& painter, const Wall& wall) {
    painter.drawImage(wall.photoRect, wall.photo);
    SymbolRegistry& symbols = SymbolRegistry::instance();
    const auto rects = pinnedRects(wall);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRectF& box = rects[i].second;
        paintShadow(painter, box, 0, pinnedShadow(), rasterScale(painter, {}));
        painter.drawImage(box, m_state.session().roomPinned()[i].image);
        symbols.paint(painter, removeButtonRect(box), QStringLiteral("xmark.circle.fill"),
                      ui::colors::secondaryLabel());
    }
    const QRectF live = liveDesignRect(wall);
    if (live.isEmpty()) return;
    const DesignPictureSource& source = pictureSource();
    paintDesignDrawing(painter, live, previewDrawing(source, wall.pointsPerInch), designRenderContext(source));
    if (const QRectF hide = hideButtonRect(live); !hide.isEmpty()) {
        // A white disc of 14 points, the 18 of the button less 2 on each side, backs the cross so
        // it shows over a dark photo.
        paintShadow(painter, hide.adjusted(2, 2, -2, -2), hide.width() / 2, Shadow{QColor(0, 0, 0, 77), 2, {}}, 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(hide.adjusted(2, 2, -2, -2));
        symbols.paint(painter, hide, QStringLiteral("xmark.circle.fill"), QColor::fromRgbF(0, 0, 0, 0.55f));
    }
}

// ---- painting -------------------------------------------------------------------------------------------

void PreviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), groundColour());
    if (const auto w = wall()) {
        paintWall(painter, *w);
        return;
    }
    if (m_model) return;  // the model covers the area
    const DesignPictureSource& source = pictureSource();
    // Fitted to the whole area, as the openings' hit tests (cellRects) are.
    const double ppi = fittedPointsPerInch(QSizeF(size()), source.product.outer);
    paintDesignDrawing(painter, QRectF(rect()), previewDrawing(source, ppi), designRenderContext(source));
    paintOverlays(painter);
}

void PreviewCanvas::paintOverlays(QPainter& painter) {
    const std::vector<CanvasCell> cells = cellRects(m_state, QSizeF(size()));
    if (const auto target = m_cellDrag.target) {
        const auto cell =
            std::find_if(cells.begin(), cells.end(), [&](const CanvasCell& c) { return c.index == *target; });
        if (cell != cells.end()) {
            const QPainterPath shape = continuousRoundedRect(cell->rect, 4);
            painter.fillPath(shape, ui::colors::withOpacity(ui::colors::accent(), 0.18));
            strokeInside(painter, cell->rect, 4, 3, ui::colors::accent());
        }
    }
    if (m_state.showFrameMounts() && currentKind(m_state.design()) == ProductKind::cluster) {
        for (const CanvasCell& cell : cells) paintFrameNumberBadge(painter, cell.rect.center(), cell.index + 1);
    }
}

// ---- pointer ------------------------------------------------------------------------------------------

void PreviewCanvas::press(const QPointF& point, int clicks) {
    // On a wall, a press is tried against the remove buttons and boxes of the pinned designs, then
    // the live design's hide button, and otherwise counts as a press on the wall itself.
    Press p{Press::Kind::preview, point, {}, clicks};
    if (const auto w = wall()) {
        p.kind = Press::Kind::wall;
        p.roomOffset = m_state.session().roomOffset();
        const auto rects = pinnedRects(*w);
        for (auto it = rects.rbegin(); it != rects.rend(); ++it) {  // the one drawn on top first
            if (removeButtonRect(it->second).contains(point)) {
                removePinnedDesign(m_state, it->first);
                // Returns before `m_press` is set, so the moves and the release that follow do
                // nothing.
                return;
            }
            if (it->second.contains(point)) {
                p.kind = Press::Kind::pinned;
                p.pinned = it->first;
                break;
            }
        }
        const QRectF live = liveDesignRect(*w);
        // A pinned design under the pointer takes the press before the hide button.
        if (p.kind == Press::Kind::wall && !live.isEmpty() && hideButtonRect(live).contains(point)) {
            m_state.session().setRoomLiveHidden(true);
            return;
        }
    }
    m_press = p;
    if (p.kind == Press::Kind::preview)
        stepCellDrag([&](CellDrag& drag) { previewDragChanged(m_state, drag, point, point, {}); });
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) press(event->position(), 1);
}

void PreviewCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends press, release, double click, release, so the first click is already handled as a
    // single one; this press carries 2 to wallDragEnded() or pinDragEnded().
    if (event->button() == Qt::LeftButton) press(event->position(), 2);
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) return;
    // Measured from the press, not from the last move; the wall drag therefore gets the room
    // offset as it was at the press.
    const QPointF translation = event->position() - m_press->start;
    switch (m_press->kind) {
        case Press::Kind::preview:
            stepCellDrag([&](CellDrag& drag) {
                previewDragChanged(m_state, drag, m_press->start, event->position(), translation);
            });
            break;
        case Press::Kind::wall:
            wallDragChanged(m_state, m_press->roomOffset, toSize(translation));
            break;
        case Press::Kind::pinned:
            pinDragChanged(m_state, m_press->pinned, toSize(translation));
            break;
    }
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Another button's release leaves the drag going.
    if (!m_press || event->button() != Qt::LeftButton) return;
    // Taken out and cleared before the calls below, so nothing they set off finds a press still
    // under way.
    const Press p = *std::exchange(m_press, std::nullopt);
    const QSizeF translation = toSize(event->position() - p.start);
    switch (p.kind) {
        case Press::Kind::preview:
            stepCellDrag([&](CellDrag& drag) { previewDragEnded(m_state, drag); });
            break;
        case Press::Kind::wall:
            wallDragEnded(m_state, translation, p.clicks);
            break;
        case Press::Kind::pinned:
            pinDragEnded(m_state, p.pinned, translation, p.clicks);
            break;
    }
}

void PreviewCanvas::stepCellDrag(const std::function<void(CellDrag&)>& step) {
    // `m_cellDrag` lives in this widget and no signal tells of it, so a changed target is noticed
    // here and repainted through follow().
    const std::optional<int> target = m_cellDrag.target;
    step(m_cellDrag);
    if (m_cellDrag.target != target) follow();
}

// ---- drops --------------------------------------------------------------------------------------------

void PreviewCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // A drag without text is not accepted, and Qt then sends no drop for it.
    if (!event->mimeData()->hasText()) return;
    event->acceptProposedAction();
    m_state.setPreviewDropTargeted(true);
}

void PreviewCanvas::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText()) event->acceptProposedAction();
}

void PreviewCanvas::dragLeaveEvent(QDragLeaveEvent*) { m_state.setPreviewDropTargeted(false); }

void PreviewCanvas::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the flag is cleared here too, whether or not the
    // drop is taken.
    m_state.setPreviewDropTargeted(false);
    const QStringList texts{event->mimeData()->text()};
    if (handlePreviewDrop(m_state, texts, event->position(), QSizeF(size()), &pinDesignOnWall))
        event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace corvane::buy
