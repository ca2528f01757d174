/*
 * Provides the tool buttons beside the album preview and the bar for zooming and ending a crop.
 * Both hold no album values of their own: a click or slider move changes BuyState, whose change
 * signals run refresh(), and that sets how the controls look. The crop button flips showAlbumCrop,
 * while the bar's Done button goes through endAlbumCrop.
 */
#include "buy/album/AlbumToolbar.h"

#include "buy/state/ProductSettings.h"
#include "buy/album/AlbumCoverEditing.h"
#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/CircleButton.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>

#include <cmath>

namespace corvane::buy {
namespace {

/// The translucent light fill of floating controls over the preview.
QColor materialFill() { return QColor(255, 255, 255, 190); }
QColor materialStroke() { return QColor(0, 0, 0, 22); }

QWidget* barDivider() {
    auto* divider = new ui::Divider(Qt::Vertical);
    divider->setFixedHeight(18);
    return divider;
}

}  // namespace

AlbumToolbar::AlbumToolbar(BuyState& state, QWidget* parent) : ToolColumn(parent), m_state(state) {
    m_toggle3D = makeModel3DToggle(this);
    m_blackAndWhite = makeColourToggle(this);
    m_crop = makeCropToggle(QStringLiteral("Crop — drag the cover photo to reposition, zoom with the slider"), this);
    place(ToolSlot::model3D, m_toggle3D);
    place(ToolSlot::colour, m_blackAndWhite);
    place(ToolSlot::crop, m_crop);

    // The handlers flip the value in the state and not the button, whose look follows through
    // refresh().
    connect(m_toggle3D, &QAbstractButton::clicked, this, [this] { m_state.setAlbum3D(!m_state.album3D()); });
    connect(m_blackAndWhite, &QAbstractButton::clicked, this, [this] { toggleAlbumCoverBlackAndWhite(m_state); });
    connect(m_crop, &QAbstractButton::clicked, this, [this] { m_state.setShowAlbumCrop(!m_state.showAlbumCrop()); });

    connect(&state, &BuyState::albumChanged, this, &AlbumToolbar::refresh);
    connect(&state, &BuyState::album3DChanged, this, &AlbumToolbar::refresh);
    connect(&state, &BuyState::showAlbumCropChanged, this, &AlbumToolbar::refresh);
    followProductSettings(state.catalogue(), this, &AlbumToolbar::refresh);
    refresh();
}

// The constructor leaves this slot empty. The button is made elsewhere, and refresh() neither
// shows nor hides it.
void AlbumToolbar::setCustomerDisplayButton(QWidget* button) { place(ToolSlot::customerDisplay, button); }

void AlbumToolbar::refresh() {
    showModel3DToggle(*m_toggle3D, m_state.album3D());
    // Black and white and crop act on the cover photo, so both go while none is set; the 3D toggle
    // stays.
    const bool coverSet = coverPhotoSet(m_state);
    m_blackAndWhite->setVisible(coverSet);
    showColourToggle(*m_blackAndWhite, m_state.album().coverPlacement.blackAndWhite);
    m_crop->setVisible(coverSet);
    showCropToggle(*m_crop, m_state.showAlbumCrop());
}

AlbumCropBar::AlbumCropBar(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    const QColor secondary = ui::colors::secondaryLabel();
    row->addWidget(new ui::SymbolIcon(QStringLiteral("hand.draw.fill"), 14, secondary));
    row->addWidget(
        ui::makeLabel(QStringLiteral("Drag the cover to reposition"), ui::textFont(ui::TextStyle::Caption), secondary));
    row->addWidget(barDivider());
    row->addWidget(new ui::SymbolIcon(QStringLiteral("minus.magnifyingglass"), 14, secondary));
    m_zoom = new QSlider(Qt::Horizontal);
    m_zoom->setFixedWidth(150);
    m_zoom->setRange(0, kZoomSteps);
    row->addWidget(m_zoom);
    row->addWidget(new ui::SymbolIcon(QStringLiteral("plus.magnifyingglass"), 14, secondary));
    row->addWidget(barDivider());
    m_reset = new ui::Button(QStringLiteral("Reset"));
    m_done = new ui::Button(QStringLiteral("Done"), ui::ButtonStyle::Prominent, ui::ControlSize::Small);
    row->addWidget(m_reset);
    row->addWidget(m_done);

    // Maps the slider's 0 to kZoomSteps onto a zoom of 1 to 4: the middle gives 1 + 3 × 0.5 = 2.5.
    // refresh() holds the inverse, so the two must change together.
    connect(m_zoom, &QSlider::valueChanged, this,
            [this](int value) { setAlbumCoverZoom(m_state, 1.0 + 3.0 * value / kZoomSteps); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { resetAlbumCrop(m_state); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { endAlbumCrop(m_state); });
    connect(&state, &BuyState::albumChanged, this, &AlbumCropBar::refresh);
    refresh();
}

void AlbumCropBar::refresh() {
    // A zoom outside 1 to 4 only puts the slider at its end; the stored value is left alone.
    const double zoom = std::clamp(albumCoverZoom(m_state), 1.0, 4.0);
    // Without the block, setValue would emit valueChanged and write the zoom back to the state,
    // rounded to a slider step, although nobody had moved the slider.
    const QSignalBlocker block(m_zoom);
    // Rounds to the nearest step, because the trip through the zoom can come back a hair under a
    // whole number, and cutting it off would pull the slider back one step while it is dragged.
    m_zoom->setValue(int(std::lround((zoom - 1.0) / 3.0 * kZoomSteps)));
}

void AlbumCropBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset of half a point on each side leaves room for the outline within the widget's
    // bounds.
    ui::paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), materialFill(), materialStroke());
}

}  // namespace corvane::buy
