/*
 * Shows the compared photos in a grid and turns keys, clicks and drags into changes of the session
 * and the library. It keeps no copy of the photos: painting and hit-testing both build a fresh
 * Layout from the session's ids and the library's items, so they agree on where things are. Input
 * changes the session or library, whose signals lead back to follow(), followZoom() or a plain
 * repaint. The zoom and pan drawn (m_shownZoom, m_shownPan) may trail the session's during a
 * glide, and a snapshot in m_fadeFrom covers changes that fade.
 */
#include "choose/compare/CompareView.h"

#include "choose/ChooseKeys.h"
#include "choose/PhotoCell.h"
#include "choose/CompareSession.h"
#include "choose/QuickTag.h"
#include "choose/QuickTagPanel.h"
#include "choose/compare/CompareKeys.h"
#include "choose/compare/ComparePaint.h"
#include "choose/compare/ComparePictures.h"
#include "choose/compare/CompareZoomControls.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"
#include "ui/photomenu/PhotoMenuView.h"
#include "ui/section/SectionContext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace corvane::choose {

namespace {

/// Points the pointer moves while pressed before a press becomes a pan.
constexpr double kDragThreshold = 10;
/// The glide of the zoom buttons and of the reset on a click.
constexpr int kGlideMs = 150;

// The pointer leads into `items` and holds until that vector changes; null when the id is not
// there.
const ImageItem* findPhoto(const std::vector<ImageItem>& items, const QUuid& id) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == id; });
    return it == items.end() ? nullptr : &*it;
}

QString compareCountLine(qint64 count) {
    return count == 1 ? QStringLiteral("1 photo") : QString::number(count) + QStringLiteral(" photos");
}

}  // namespace

// Items and slots of one moment. CompareSlot::index counts into `items`, so the two must not be
// mixed with those of another layout.
struct CompareView::Layout {
    std::vector<ImageItem> items;
    std::vector<CompareSlot> slots;
};

// Lives from a left press to its release; while m_press is set, moves are followed. Position and
// modifiers are those of the press, and the click on release uses them.
struct CompareView::Press {
    QPointF position;
    Qt::KeyboardModifiers modifiers;
    std::optional<QSizeF> frame;  ///< the pressed photo's frame: a drag pans over it
    bool dragging = false;
    bool fromDoubleClick = false;  ///< the release ends a double click and is no click of its own
};

CompareView::CompareView(CompareSession& session, const ui::SectionContext& context, CompareViewConfig config,
                         QWidget* parent)
    : QWidget(parent),
      m_session(session),
      m_context(context),
      m_config(std::move(config)),
      m_names(std::make_unique<CellNames>()) {
    // A translucent background (the Choose pane's tint) lies over what the parent paints.
    setAttribute(Qt::WA_OpaquePaintEvent, m_config.background.alpha() == 255);
    m_pictures = new ComparePictures(context.images, this);
    connect(m_pictures, &ComparePictures::ready, this, qOverload<>(&QWidget::update));

    // Start level with the session. From here they differ from it just while glide() is running.
    m_shownZoom = session.zoom();
    m_shownPan = session.pan();
    m_glide = new QVariantAnimation(this);
    m_glide->setDuration(kGlideMs);
    m_glide->setEasingCurve(QEasingCurve::InOutQuad);
    // The animation supplies progress from 0 to 1; glide() works out zoom and pan from it, so one
    // animation serves both.
    m_glide->setStartValue(0.0);
    m_glide->setEndValue(1.0);

    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        // paintEvent() takes a null pixmap to mean that no fade is running; this also frees the
        // snapshot's memory.
        m_fadeFrom = QPixmap();
        update();
    });

    m_pendingClick = new QTimer(this);
    m_pendingClick->setSingleShot(true);
    // As long as the platform still accepts a second click as a double click, so a waiting click
    // cannot fire before that is settled.
    m_pendingClick->setInterval(QApplication::doubleClickInterval());

    if (isClickable() && !m_config.isCustomerDisplay) {
        m_controls = new CompareZoomControls(this);
        connect(m_controls->zoomOutButton(), &QAbstractButton::clicked, this,
                [this] { glide([this] { m_session.zoomOut(); }); });
        connect(m_controls->zoomInButton(), &QAbstractButton::clicked, this,
                [this] { glide([this] { m_session.zoomIn(); }); });
    }
    // m_quickTag and its panel exist in an interactive view alone; code that uses them checks
    // m_config.interactive or the pointer first.
    if (m_config.interactive) {
        setFocusPolicy(Qt::StrongFocus);
        m_quickTag = new QuickTag(
            context.photos, [this] { return actionTargetIDs(); }, this);
        m_quickTagPanel = new QuickTagPanel(*m_quickTag, {&compareCountLine, false, 0.45}, this);
        connect(m_quickTag, &QuickTag::changed, this, [this] {
            // Once the quick-tag panel has closed, the keyboard comes back here; without focus the
            // comparison's keys would not reach this view.
            if (!m_quickTag->active() && isVisible()) setFocus(Qt::OtherFocusReason);
        });
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    // Mouse events then go to whatever lies beneath, as if this view were not there.
    if (!isClickable()) setAttribute(Qt::WA_TransparentForMouseEvents);

    // Changes that can alter which photos or files are shown go through follow(), which also
    // updates the kept pictures. Highlights and folio tags affect the marks alone, so a repaint is
    // enough.
    connect(&session, &CompareSession::idsChanged, this, &CompareView::follow);
    connect(&session, &CompareSession::highlightedChanged, this, qOverload<>(&QWidget::update));
    connect(&session, &CompareSession::zoomChanged, this, &CompareView::followZoom);
    connect(&session, &CompareSession::panChanged, this, &CompareView::followZoom);
    connect(&context.photos, &store::PhotoLibrary::itemsChanged, this, &CompareView::follow);
    connect(&context.catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &CompareView::follow);
    connect(&context.photos, &store::PhotoLibrary::folioTagsChanged, this, qOverload<>(&QWidget::update));
    // The signals report later changes only, so the present state is taken up here, after the
    // pictures and controls it uses exist.
    follow();
}

CompareView::~CompareView() = default;

// ---- state read from the session and the store -----------------------------------------------------------

std::vector<ImageItem> CompareView::compareItems() const {
    // In the session's order. An id the library no longer holds is skipped, so a place in this
    // list may differ from its place in the session's ids.
    std::vector<ImageItem> items;
    const auto& all = m_context.photos.items();
    for (const QUuid& id : m_session.ids())
        if (const ImageItem* photo = findPhoto(all, id)) items.push_back(*photo);
    return items;
}

std::vector<QUuid> CompareView::actionTargetIDs() const { return m_session.actionTargetIDs(); }

// One size per photo, in the same order, with an empty size for an unreadable file, so that
// indices keep matching `items`.
std::vector<QSizeF> CompareView::imageSizes(const std::vector<ImageItem>& items) const {
    std::vector<QSizeF> sizes;
    sizes.reserve(items.size());
    for (const ImageItem& photo : items) sizes.push_back(m_pictures->imageSize(photo.displayPath));
    return sizes;
}

// Depends on the screen and the photos, not on this widget's size, so resizing the view changes
// the slots' size but not the number of columns. The first screen listed counts as the primary
// one.
GridShape CompareView::shapeFor(const std::vector<QSizeF>& sizes) const {
    const auto screens = m_context.screens ? m_context.screens() : std::vector<platform::ScreenEntry>{};
    const double screenAspect =
        compareScreenAspect(screens.empty() ? QSizeF() : QSizeF(screens.front().geometry.size()));
    return compareGridShape(int(sizes.size()), screenAspect, choose::averagePhotoAspect(sizes));
}

double CompareView::averagePhotoAspect() const { return choose::averagePhotoAspect(imageSizes(compareItems())); }

GridShape CompareView::gridShape() const { return shapeFor(imageSizes(compareItems())); }

// Built anew on each call from the present items, settings and widget size, so there is no layout
// to invalidate. The image sizes, the costly part, are remembered by m_pictures.
CompareView::Layout CompareView::layoutNow() const {
    Layout layout;
    layout.items = compareItems();
    const std::vector<QSizeF> sizes = imageSizes(layout.items);
    const double fontSize = m_context.catalogue.settings().filenameFontSize;
    layout.slots = compareSlots(QRectF(rect()), shapeFor(sizes), sizes, fontSize + 6,
                                QFontMetricsF(ui::systemFont(fontSize)).height());
    return layout;
}

std::vector<CompareSlot> CompareView::slots() const { return layoutNow().slots; }

std::optional<QUuid> CompareView::photoAt(QPointF point) const {
    const Layout layout = layoutNow();
    for (const CompareSlot& slot : layout.slots) {
        // Tests the same room paintSlot() clips to, so a part of a magnified photo that is cut off
        // cannot be hit.
        if (slot.index < 0 || !photoRoom(slot).contains(point)) continue;
        // Uses the zoom and pan on screen rather than the session's, so a click during a glide
        // meets the photo where it is drawn.
        if (magnifiedFrame(slot.frame, m_shownZoom, m_shownPan).contains(point))
            return layout.items[std::size_t(slot.index)].id;
    }
    return std::nullopt;
}

// ---- following the session and the store ---------------------------------------------------------------

void CompareView::follow() {
    QSet<QString> paths;
    for (const ImageItem& photo : compareItems()) paths.insert(photo.displayPath);
    m_pictures->keepOnly(paths);
    placeControls();
    update();
}

// Answers zoom and pan signals. Ordinarily it ends a running glide and jumps to the session's
// values. While glide() makes its change, m_holdShown keeps the old values on screen as the
// starting point.
void CompareView::followZoom() {
    if (!m_holdShown) {
        m_glide->stop();
        m_shownZoom = m_session.zoom();
        m_shownPan = m_session.pan();
    }
    placeControls();
    update();
}

// Runs `change` on the session, then moves the drawn zoom and pan to the new values. From 1.0 to
// 1.5 the view draws 1.0 + 0.5 × 0.5 = 1.25 at half progress. The start is what is on screen, so a
// second glide during the first continues without a jump.
void CompareView::glide(const std::function<void()>& change) {
    const double fromZoom = m_shownZoom;
    const QPointF fromPan = m_shownPan;
    // Must be set before `change`, because the session's signals reach followZoom() from inside it
    // and would otherwise jump to the end at once.
    m_holdShown = true;
    change();
    m_holdShown = false;
    if (fromZoom == m_session.zoom() && fromPan == m_session.pan()) return;
    m_glide->stop();
    // Drops the connection of the previous glide, which holds the old starting values; both would
    // otherwise write the shown zoom in turn.
    m_glide->disconnect(this);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this, fromZoom, fromPan](const QVariant& value) {
        const double t = value.toDouble();
        // The target is read from the session at each step, so the last one, at progress 1, lands
        // on its present zoom.
        m_shownZoom = fromZoom + (m_session.zoom() - fromZoom) * t;
        m_shownPan = fromPan + (m_session.pan() - fromPan) * t;
        update();
    });
    m_glide->start();
}

// Asks for photos the library still holds; ids alone are not enough to show the controls.
bool CompareView::showsZoomControls() const { return m_controls && !compareItems().empty(); }

QAbstractButton* CompareView::zoomOutButton() const { return m_controls ? m_controls->zoomOutButton() : nullptr; }
QAbstractButton* CompareView::zoomInButton() const { return m_controls ? m_controls->zoomInButton() : nullptr; }
QString CompareView::zoomLabel() const { return m_controls ? m_controls->label() : QString(); }

void CompareView::placeControls() {
    if (!m_controls) return;
    m_controls->follow(m_session.zoom());
    m_controls->setVisible(showsZoomControls());
    constexpr int margin = 12;
    // Placed after the controls have taken up the zoom, since the position is worked out from
    // their own size: 12 points from the right and bottom edges.
    m_controls->move(width() - margin - m_controls->width(), height() - margin - m_controls->height());
    // Keeps the quick-tag panel above the zoom controls where the two overlap.
    if (m_quickTagPanel) m_quickTagPanel->raise();
}

void CompareView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

void CompareView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lets the keys work as soon as the view appears, without a click first.
    if (m_config.interactive) setFocus(Qt::OtherFocusReason);
}

// ---- painting ----------------------------------------------------------------------------------------

void CompareView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_config.background);
    const Layout layout = layoutNow();
    for (const CompareSlot& slot : layout.slots)
        if (slot.index >= 0) paintSlot(p, slot, layout.items[std::size_t(slot.index)], m_shownZoom, m_shownPan);
    // The new state is already painted in full; the old one lies over it and thins out. At
    // progress 0.25 it is drawn at 0.75 opacity.
    if (!m_fadeFrom.isNull()) {
        p.setOpacity(1.0 - m_fade->currentValue().toDouble());
        p.drawPixmap(0, 0, m_fadeFrom);
    }
}

void CompareView::paintSlot(QPainter& p, const CompareSlot& slot, const ImageItem& photo, double zoom, QPointF pan) {
    p.save();
    // A magnified photo is cut at its room, so that its file name stays on the tint below it.
    p.setClipRect(photoRoom(slot));
    const QRectF shown = magnifiedFrame(slot.frame, zoom, pan);
    // The picture is made for the session's zoom; while a zoom glides the painter stretches it.
    const qreal ratio = devicePixelRatioF();
    // In device pixels: a 300 × 200 frame at zoom 1.5 on a screen of ratio 2 asks for 900 × 600.
    const QSizeF wanted = slot.frame.size() * m_session.zoom() * ratio;
    const QImage picture = m_pictures->picture(
        photo.displayPath, QSize(int(std::lround(wanted.width())), int(std::lround(wanted.height()))),
        photo.blackAndWhite, m_config.bwContrast);
    if (!picture.isNull()) {
        // The wanted size was rounded to whole pixels, so a match allows half a pixel either way.
        // During a glide, or while a new size is being made, the sizes differ and the picture is
        // stretched.
        const QSizeF devicePixels = shown.size() * ratio;
        if (std::abs(devicePixels.width() - picture.width()) < 0.5 &&
            std::abs(devicePixels.height() - picture.height()) < 0.5) {
            // Made for this size: copied at a whole device pixel, not resampled.
            const QPointF at(std::round(shown.left() * ratio) / ratio, std::round(shown.top() * ratio) / ratio);
            p.drawImage(QRectF(at, QSizeF(picture.size()) / ratio), picture);
        } else {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(shown, picture);
        }
    }
    const bool chips = !m_config.isCustomerDisplay || m_context.catalogue.settings().showTagsOnCustomerDisplay;
    // The marks are magnified with the photo, about the same centre.
    p.save();
    p.translate(shown.center());
    p.scale(zoom, zoom);
    // The frame about the origin, since the painter now has its origin at the shown centre; heart,
    // chips and border grow with the zoom.
    const QRectF local(-slot.frame.width() / 2, -slot.frame.height() / 2, slot.frame.width(), slot.frame.height());
    paintFrameMarks(p, local, photo.isFavorite, chips ? m_context.photos.tags(photo) : std::vector<TagDef>{},
                    m_session.highlighted().contains(photo.id));
    p.restore();
    // Replaces the clip to the photo's room, which ends at the frame's bottom and would cut away
    // the caption below it.
    p.setClipRect(slot.slot);
    const QFont font = ui::systemFont(m_context.catalogue.settings().filenameFontSize);
    paintCaption(p, slot.caption, m_names->text(photo.filename, slot.caption.width(), font), font, photo.decision);
    p.restore();
}

// ---- keys ------------------------------------------------------------------------------------------------

bool CompareView::handleKey(const QKeyEvent& press) {
    // Has to come first: m_quickTag is null in a view that is not interactive, and the rule below
    // reads it.
    if (!m_config.interactive) return false;
    const CompareKeyPress key{press.key(), ChooseKeyPress::from(press).text};
    const CompareKeyRule rule =
        compareKeyRule(key, m_quickTag->active(), !actionTargetIDs().empty(), m_context.catalogue.settings().tags);
    switch (rule.action) {
        case CompareKeyAction::none:
            break;
        case CompareKeyAction::openQuickTag:
            openQuickTag();
            break;
        case CompareKeyAction::zoomIn:
            // Keys change the zoom at once through followZoom(); the buttons go through glide().
            m_session.zoomIn();
            break;
        case CompareKeyAction::zoomOut:
            m_session.zoomOut();
            break;
        case CompareKeyAction::resetZoom:
            m_session.resetZoomAndPan();
            break;
        case CompareKeyAction::clear:
            m_session.clear();
            break;
        case CompareKeyAction::decide:
            applyDecision(rule.decision);
            break;
        case CompareKeyAction::favourite:
            // A critically damped spring of 0.3 s: no overshoot, a quick start and a soft end.
            crossFade(300, QEasingCurve::OutCubic, [this] {
                // actionTargetIDs() returns a list of its own, evaluated once for the loop, so
                // changes made to the library on the way do not disturb it.
                for (const QUuid& id : actionTargetIDs()) m_context.photos.toggleFavorite(id);
            });
            break;
        case CompareKeyAction::tag:
            crossFade(200, QEasingCurve::InOutQuad, [this, tagID = rule.tagID] {
                for (const QUuid& id : actionTargetIDs()) m_context.photos.toggleTag(tagID, id);
            });
            break;
    }
    return rule.handled;
}

void CompareView::applyDecision(Decision decision) {
    crossFade(200, QEasingCurve::InOutQuad,
              [this, decision] { applyCompareDecision(m_context.photos, m_session, actionTargetIDs(), decision); });
}

// Snapshots the view, runs `change`, then fades the snapshot out over the new state. `change` runs
// exactly once in either branch; a view that is hidden or has no area just skips the fade.
void CompareView::crossFade(int milliseconds, QEasingCurve::Type curve, const std::function<void()>& change) {
    if (!isVisible() || size().isEmpty()) {
        change();
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels and given the ratio, so the snapshot is as sharp as the screen.
    QPixmap before(size() * ratio);
    before.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels, and a translucent background would let them show
    // through.
    before.fill(Qt::transparent);
    // Taken before the running fade is stopped, so a key pressed in mid-fade starts the next fade
    // from the blend on screen.
    render(&before, {}, {}, {});  // this view's own drawing, without its controls
    change();
    m_fade->stop();
    m_fadeFrom = before;
    m_fade->setDuration(milliseconds);
    m_fade->setEasingCurve(curve);
    m_fade->start();
}

void CompareView::openQuickTag() {
    if (m_quickTag) m_quickTag->open();
}

bool CompareView::event(QEvent* event) {
    // Keys this view uses are not left to the window's shortcuts (Escape, digits, letters).
    if (event->type() == QEvent::ShortcutOverride && m_config.interactive && hasFocus()) {
        // Qt offers a key as ShortcutOverride before it looks for shortcuts; accepting it makes
        // the key arrive as an ordinary key press. The rule is just consulted here and handleKey()
        // acts on it later, so nothing happens twice.
        const auto* press = static_cast<QKeyEvent*>(event);
        const CompareKeyRule rule =
            compareKeyRule({press->key(), ChooseKeyPress::from(*press).text}, m_quickTag->active(),
                           !actionTargetIDs().empty(), m_context.catalogue.settings().tags);
        if (rule.handled) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CompareView::keyPressEvent(QKeyEvent* event) {
    if (handleKey(*event))
        event->accept();
    else
        event->ignore();
}

// ---- the pointer -----------------------------------------------------------------------------------------

void CompareView::clickPhoto(const QUuid& id, Qt::KeyboardModifiers modifiers) {
    // A click on a magnified photo also takes the zoom back; the highlight below changes either
    // way.
    if (m_session.zoom() > kUnzoomedLimit) glide([this] { m_session.resetZoomAndPan(); });
    if (modifiers.testFlag(Qt::ShiftModifier))
        m_session.extendHighlight(id, m_session.ids());
    else if (modifiers.testFlag(Qt::ControlModifier))
        m_session.toggleHighlight(id);
    else
        m_session.highlightOnly(id);
}

// Sorts a finished click into one on a photo or one on the background beside it. Without a
// double-click action the photo's click acts at once.
void CompareView::tapAt(QPointF point, Qt::KeyboardModifiers modifiers) {
    if (const auto photo = photoAt(point)) {
        if (!m_config.onDoubleClick) {
            clickPhoto(*photo, modifiers);
            return;
        }
        // A double click must not also act as a single click: the click waits to see whether a second follows.
        m_pendingClick->disconnect(this);
        connect(m_pendingClick, &QTimer::timeout, this, [this, id = *photo, modifiers] { clickPhoto(id, modifiers); });
        m_pendingClick->start();
        return;
    }
    const Layout layout = layoutNow();
    for (const CompareSlot& slot : layout.slots) {
        // The background is the part of a photo's slot beside the photo. Captions, empty slots,
        // the gaps between slots and the outer margin do nothing.
        if (slot.index < 0 || !slot.slot.contains(point) || slot.caption.contains(point)) continue;
        if (m_config.onBackgroundTap) m_config.onBackgroundTap();
        return;
    }
}

void CompareView::mousePressEvent(QMouseEvent* event) {
    if (!isClickable() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_press = std::make_unique<Press>();
    m_press->position = event->position();
    m_press->modifiers = event->modifiers();
    // Notes the frame when the press meets the visible part of a photo. A press elsewhere leaves
    // it empty, and dragging from there pans nothing.
    for (const CompareSlot& slot : slots())
        if (slot.index >= 0 && photoRoom(slot).contains(event->position()) &&
            magnifiedFrame(slot.frame, m_shownZoom, m_shownPan).contains(event->position()))
            m_press->frame = slot.frame.size();
}

void CompareView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_press) {
        event->ignore();
        return;
    }
    const QPointF translation = event->position() - m_press->position;
    if (!m_press->dragging) {
        // Measured in a straight line: 6 across and 7 down is about 9.2 and still a click, 6 and 8
        // is 10 and a drag. Once a drag, the press stays one even if the pointer returns.
        if (std::hypot(translation.x(), translation.y()) < kDragThreshold) return;
        m_press->dragging = true;
    }
    const std::optional<QSizeF>& frame = m_press->frame;
    // Comes after `dragging` is set, so a drag over an unmagnified photo pans nothing but is no
    // click on release either.
    if (!frame || !(m_session.zoom() > kUnzoomedLimit) || frame->isEmpty()) return;
    // The pan at the drag's start is kept because `translation` counts from the press; adding it
    // to the current pan would count earlier moves again.
    if (!m_panDragBase) m_panDragBase = m_session.pan();
    m_session.setPan(draggedPan(*m_panDragBase, translation, *frame, m_session.zoom()));
}

void CompareView::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_press || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Taken out of the member first, so that the press is over before a click runs callbacks or
    // changes the session.
    const std::unique_ptr<Press> press = std::move(m_press);
    m_panDragBase.reset();
    if (!press->dragging && !press->fromDoubleClick) tapAt(press->position, press->modifiers);
}

void CompareView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!isClickable() || event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (!m_config.onDoubleClick) {
        // Without a double-click action the second click is a click of its own.
        mousePressEvent(event);
        return;
    }
    // Cancels the first click, which tapAt() left waiting.
    m_pendingClick->stop();
    m_press = std::make_unique<Press>();
    m_press->position = event->position();
    // Qt sends a release after the double click too; this mark keeps it from becoming a third
    // click.
    m_press->fromDoubleClick = true;
    if (const auto photo = photoAt(event->position())) m_config.onDoubleClick(*photo);
}

void CompareView::contextMenuEvent(QContextMenuEvent* event) {
    // Left to the parent when the view takes no clicks or the point meets no photo.
    const auto photo = isClickable() ? photoAt(event->pos()) : std::nullopt;
    if (!photo) {
        event->ignore();
        return;
    }
    const QUuid id = *photo;
    std::function<void(QMenu&)> quickTagEntry;
    if (m_config.interactive) {
        quickTagEntry = [this, id](QMenu& menu) {
            menu.addSeparator();
            QAction* entry = menu.addAction(
                ui::SymbolRegistry::instance().icon(QStringLiteral("tag.badge.plus"), ui::colors::label()),
                QStringLiteral("New quick tag…"));
            connect(entry, &QAction::triggered, this, [this, id] {
                // A photo outside the highlight becomes the highlighted one before the panel
                // opens; one already in it leaves the whole highlight as it is.
                if (!m_session.highlighted().contains(id)) m_session.highlightOnly(id);
                openQuickTag();
            });
        };
    }
    ui::openPhotoContextMenu(m_context, id, actionTargetIDs(), event->globalPos(), this, quickTagEntry);
}

}  // namespace corvane::choose
