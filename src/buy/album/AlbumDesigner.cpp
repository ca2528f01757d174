/*
 * Builds the album design screen and keeps it in step with the state. Changes made by the controls
 * go into BuyState, and its signals come back to the refresh methods, which reread the state
 * instead of taking values from the sender. The preview area holds either the flat drawing or a 3D
 * model with a drag layer over it; showPreviewMode swaps them, and m_model is null while the flat
 * one is up. Both kinds of preview pan the cover through CoverPanArea, which turns mouse movement
 * into the calls of AlbumCoverEditing.
 */
#include "buy/album/AlbumDesigner.h"

#include "buy/state/ProductSettings.h"
#include "buy/album/AlbumCart.h"
#include "buy/album/AlbumResolution.h"
#include "buy/album/AlbumBindings.h"
#include "buy/album/AlbumCoverEditing.h"
#include "buy/album/AlbumOptionsPanel.h"
#include "buy/album/AlbumToolbar.h"
#include "buy/controls/DesignerBindings.h"
#include "buy/controls/ProductControls.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/state/BuyState.h"
#include "model/AppSettings.h"
#include "render/AlbumPreview.h"
#include "render/display/scene3d/Album3DView.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"
#include "ui/CrossFade.h"
#include "ui/Divider.h"
#include "ui/ToggleTransition.h"
#include "ui/VerticalScroll.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::buy {
namespace {

/// A press becomes a drag once it has moved this far.
constexpr double kDragStart = 10;

// Straight-line distance: 6 across and 8 down is exactly 10 and already counts as a drag.
bool movedFar(QPointF from, QPointF to) { return std::hypot(to.x() - from.x(), to.y() - from.y()) >= kDragStart; }

/// The values of the 3D model: those of the flat drawing, with the box texture and the studio's contrast.
Album3DDesign modelDesign(const BuyState& state) {
    // The flat preview has already resolved the photo, colours and textures, so taking them from
    // it keeps the two pictures in agreement.
    const AlbumPreview flat = albumPreview(state, 300, true);
    Album3DDesign design;
    design.coverPhoto = flat.coverPhoto;
    design.coverPlacement = flat.coverPlacement;
    design.usePhotoCover = flat.usePhotoCover;
    design.coverColour = flat.coverColour;
    design.coverTexture = flat.coverTexture;
    design.showSpine = flat.showSpine;
    design.spineColour = flat.spineColour;
    design.spineTexture = flat.spineTexture;
    design.ribbonColour = flat.ribbonColour;
    design.showRibbon = flat.showRibbon;
    design.boxMode = flat.boxMode;
    design.boxColour = flat.boxColour;
    design.boxTexture =
        albumColourTexture(albumColour(currentAlbumType(state).boxColours, state.album().boxColourID), state.images());
    design.aspect = flat.aspect;
    design.bwContrast = state.catalogue().settings().bwContrast;
    return design;
}

}  // namespace

// ---- panning the cover ----------------------------------------------------------------------------------

CoverPanArea::CoverPanArea(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {}

void CoverPanArea::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave m_pressAt unset, so the moves that follow them are ignored.
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressAt = event->position();
    m_dragging = false;
    // Measured once per press, so the scale of a drag stays the same even if the area is resized
    // under it.
    m_pointsPerCover = pointsPerCover();
}

void CoverPanArea::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressAt) return;
    // The threshold applies until the drag begins. After that, coming back close to the press
    // point still pans, so the cover can be returned to where it was.
    if (!m_dragging && !movedFar(*m_pressAt, event->position())) return;
    if (!m_dragging) dragging(true);
    m_dragging = true;
    // Measured from the press and not from the previous move, as panAlbumCover expects. The first
    // step therefore carries the full distance covered while passing the threshold.
    panAlbumCover(m_state, event->position() - *m_pressAt, m_pointsPerCover);
}

void CoverPanArea::mouseReleaseEvent(QMouseEvent*) {
    // A plain click changes neither the pan base nor the cover.
    if (m_dragging) {
        endAlbumCoverPan(m_state);
        dragging(false);
    }
    m_pressAt.reset();
    m_dragging = false;
}

// ---- flat preview ---------------------------------------------------------------------------------------

AlbumFlatPreview::AlbumFlatPreview(BuyState& state, QWidget* parent) : CoverPanArea(state, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The drawing is built from the design, the catalogue's settings and the photo list, so a
    // change in any of the three asks for a repaint.
    connect(&state, &BuyState::albumChanged, this, qOverload<>(&QWidget::update));
    followProductSettings(state.catalogue(), this, qOverload<>(&QWidget::update));
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, qOverload<>(&QWidget::update));
}

double AlbumFlatPreview::fittedWidth(double aspect, QSizeF area) {
    // Leaves 90 points free in both directions. For aspect 1.5 in an area of 800 by 500, the
    // height allows 1.5 × 410 = 615 and the width 710, so the result is 615. The floor of 160
    // applies in very small areas and keeps the width positive for its use as a divisor when
    // panning.
    return std::max(std::min(aspect * (area.height() - 90), area.width() - 90), 160.0);
}

double AlbumFlatPreview::pointsPerCover() const {
    // paintEvent draws at this same width, so an unclamped drag moves the cover by as much as the
    // pointer.
    return fittedWidth(albumAspect(m_state.catalogue().settings(), m_state.album()), size());
}

void AlbumFlatPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintAlbumPreview(painter, rect(), albumPreview(m_state, pointsPerCover(), true), designerRenderContext(m_state));
}

// ---- crop drag layer over the model ---------------------------------------------------------------------

AlbumCropDragLayer::AlbumCropDragLayer(BuyState& state, QWidget* parent) : CoverPanArea(state, parent) {
    setCursor(Qt::OpenHandCursor);
    // No background is filled in, so the model underneath stays visible through the layer.
    setAttribute(Qt::WA_NoSystemBackground);
}

// ---- the designer ---------------------------------------------------------------------------------------

AlbumDesigner::AlbumDesigner(const DesignerServices& services, QWidget* parent)
    : QWidget(parent), m_state(services.state), m_shell(services.shell) {
    BuyState& state = m_state;
    auto* stack = new PreviewSplitLayout(services.state, this);

    m_preview = new DesignerPreviewArea(new AlbumFlatPreview(state));
    m_preview->setAcceptDrops(true);
    // Drags arrive at the preview area, a separate widget, so the designer handles them in
    // eventFilter.
    m_preview->installEventFilter(this);
    m_toolbar = new AlbumToolbar(state);
    // The factory is optional; without it the toolbar gets no customer display button.
    if (services.customerDisplayButton) m_toolbar->setCustomerDisplayButton(services.customerDisplayButton(m_toolbar));
    m_preview->setTools(m_toolbar);
    m_cropBar = new AlbumCropBar(state);
    m_preview->setBottomBar(m_cropBar, 16);
    m_cropBar->setVisible(state.showAlbumCrop() && coverPhotoSet(state));
    m_cropFade = new ui::ToggleTransition(m_cropBar);
    // Records the crop mode the screen opens with, so that the first refreshCropBar does not take
    // it for a toggle and fade the bar.
    m_cropToggle = state.showAlbumCrop();
    stack->addWidget(m_preview);
    stack->addWidget(new ui::Divider);

    auto* optionsCard = new ui::Card(optionsCardStyle());
    optionsCard->body()->setSpacing(kProductHeaderGap);
    optionsCard->body()->addWidget(productHeader(services.productPicker));
    m_options = new AlbumOptionsPanel(services);
    // The options scroll inside the card when the window leaves the card less height than they need.
    optionsCard->body()->addWidget(new ui::VerticalScroll(m_options));

    auto* actionsCard = new ui::Card(actionsCardStyle());
    actionsCard->body()->setSpacing(12);
    m_sizeSummary = new SizeSummary(QStringLiteral("Album size"));
    m_addToCart = makeAddToCartButton();
    m_viewCart = new ViewCartButton(state.orders(), m_shell);
    actionsCard->body()->addWidget(m_sizeSummary);
    addCartFoot(actionsCard->body(), {}, m_addToCart, m_viewCart);
    // The album is read from the state at the click, so the line matches the latest edit.
    connect(m_addToCart, &QAbstractButton::clicked, this, [this] { addAlbumToCart(m_state, m_shell); });

    stack->addWidget(new DesignerBottomRow(state, optionsCard, actionsCard));

    connect(&state, &BuyState::albumChanged, this, &AlbumDesigner::albumChanged);
    connect(&state, &BuyState::album3DChanged, this, &AlbumDesigner::showPreviewMode);
    connect(&state, &BuyState::showAlbumCropChanged, this, [this] {
        if (m_cropLayer) m_cropLayer->setVisible(m_state.showAlbumCrop());
        refreshModel();
        refreshCropBar();
    });
    followProductSettings(state.catalogue(), this, [this] {
        refreshModel();
        refreshActions();
        refreshCropBar();
    });
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &AlbumDesigner::refreshModel);
    // Taking the present cover as already seen keeps its saved zoom and offsets when the designer
    // opens; otherwise the first album change would reset them.
    m_seenCoverID = state.album().coverImageID;
    // The flat preview is already in place, so this call does work only if the state asks for 3D.
    // These first refreshes are needed because the signals connected above report later changes.
    showPreviewMode();
    refreshActions();
    refreshCropBar();
}

AlbumDesigner::~AlbumDesigner() = default;

void AlbumDesigner::albumChanged() {
    const AlbumDesign& album = m_state.album();
    // A new cover photo starts centred at zoom 1 (the type's defaults follow a new type by themselves).
    if (album.coverImageID != m_seenCoverID) {
        // Must be recorded before the reset: the reset writes the album, which can call this
        // method again, and an old identifier here would start another reset each time.
        m_seenCoverID = album.coverImageID;
        resetAlbumCoverPlacement(m_state);
    }
    refreshModel();
    refreshActions();
    refreshCropBar();
}

void AlbumDesigner::showPreviewMode() {
    if (!m_state.album3D()) {
        // Checking the content's type makes a repeated call harmless: a flat preview already
        // showing is kept.
        if (!qobject_cast<AlbumFlatPreview*>(m_preview->content())) {
            // The model goes with its holder once control returns; it is no longer this screen's.
            m_model = nullptr;
            // Cleared along with m_model before the content is replaced, so that no refresh or
            // crop toggle reaches widgets on their way out.
            m_cropLayer = nullptr;
            // The fade has to be made while the old content is still showing, and raised after the
            // swap so that it lies over the new one. A preview that is not visible is swapped
            // without a fade.
            QWidget* fade = m_preview->isVisible() ? ui::crossFadeFrom(m_preview) : nullptr;
            m_preview->setContent(new AlbumFlatPreview(m_state));
            if (fade) fade->raise();
        }
        return;
    }
    // The model is built once per switch to 3D; a repeated call keeps the existing one.
    if (m_model) return;
    // The 3D switch cross-fades from the flat drawing to the model.
    QWidget* fade = m_preview->isVisible() ? ui::crossFadeFrom(m_preview) : nullptr;
    auto* holder = new QWidget;
    m_model = new display::Album3DView(holder, &m_state.scene3DHub());
    // The model takes photo drops itself and passes their text to the same rule that eventFilter
    // uses for the preview area.
    m_model->setOnPhotoDrop([this](const QString& text) { return setAlbumCover(m_state, text); });
    m_cropLayer = new AlbumCropDragLayer(m_state, holder);
    // Hidden outside crop mode, the layer leaves the mouse to the model; showAlbumCropChanged
    // switches it later.
    m_cropLayer->setVisible(m_state.showAlbumCrop());
    auto* layout = new QGridLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Model and layer share one grid cell, so they always have the same size. The raise below puts
    // the layer in front, where it receives the presses.
    layout->addWidget(m_model, 0, 0);
    layout->addWidget(m_cropLayer, 0, 0);
    m_cropLayer->raise();
    m_preview->setContent(holder);
    if (fade) fade->raise();
    // The new model has no design yet; this gives it the current one and the current crop state.
    refreshModel();
}

void AlbumDesigner::refreshModel() {
    // Callers need not know the preview mode: in flat mode there is no model and the flat preview
    // repaints by its own connections.
    if (!m_model) return;
    m_model->setDesign(modelDesign(m_state));
    // In crop mode a drag is meant for the cover, so the model's own interaction is switched off.
    m_model->setInteractionDisabled(m_state.showAlbumCrop());
}

void AlbumDesigner::refreshActions() {
    const AppSettings& settings = m_state.catalogue().settings();
    const AlbumDesign& album = m_state.album();
    // Summary, button text and enabled state are worked out from the same settings and album, so
    // they change together.
    m_sizeSummary->showSize(settings, currentAlbumSize(currentAlbumType(m_state), album));
    m_addToCart->setText(albumAddToCartText(settings, album));
    m_addToCart->setEnabled(canAddAlbum(settings, album));
}

void AlbumDesigner::refreshCropBar() {
    // The crop button fades the bar in and out; a cover photo set or taken away shows or hides it at once.
    const bool toggled = m_state.showAlbumCrop() != m_cropToggle;
    // Updated on each call, so a refresh caused by an album or catalogue change finds no
    // difference and applies without a fade.
    m_cropToggle = m_state.showAlbumCrop();
    // Both conditions are needed: crop mode without a cover photo in use shows no bar, and the bar
    // comes back by itself once a photo is set.
    m_cropFade->setShown(m_state.showAlbumCrop() && coverPhotoSet(m_state), toggled);
    m_preview->setBottomBar(m_cropBar, 16);
}

bool AlbumDesigner::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_preview) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag-enter and drag-move events both derive from QDropEvent, so one cast serves the
            // two cases.
            auto* drag = static_cast<QDropEvent*>(event);
            // Any text is welcome while hovering; whether it is a photo identifier is decided at
            // the drop.
            if (drag->mimeData()->hasText())
                drag->acceptProposedAction();
            else
                drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // Several photos dragged at once arrive one identifier a line: the first becomes the cover.
            const QString first = drop->mimeData()->text().section(QLatin1Char('\n'), 0, 0).trimmed();
            // Text that is not a UUID makes setAlbumCover return false, and the drop is then
            // reported to its source as ignored.
            if (!first.isEmpty() && setAlbumCover(m_state, first))
                drop->acceptProposedAction();
            else
                drop->ignore();
            // Handled either way, so the preview area does not process the drop a second time.
            return true;
        }
        default:
            return QWidget::eventFilter(watched, event);
    }
}

}  // namespace corvane::buy
