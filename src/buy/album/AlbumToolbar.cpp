#include "buy/album/AlbumToolbar.h"

#include "buy/state/ProductSettings.h"
#include "buy/album/AlbumCoverEditing.h"
#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/KeepPlace.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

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

RoundToolButton::RoundToolButton(const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_color(ui::colors::label()) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RoundToolButton::setSymbol(const QString& symbol) {
    m_symbol = symbol;
    update();
}

void RoundToolButton::setContentColor(const QColor& color) {
    m_color = color;
    update();
}

QSize RoundToolButton::sizeHint() const {
    // A text sits in a 20-point frame inset by 4; a 13-point symbol is inset by 8.
    return m_symbol.isEmpty() ? QSize(28, 28) : QSize(30, 30);
}

void RoundToolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(materialStroke(), 1));
    painter.setBrush(materialFill());
    painter.drawEllipse(circle);
    const QColor color = isDown() ? ui::colors::withOpacity(m_color, 0.6) : m_color;
    if (m_symbol.isEmpty()) {
        painter.setFont(ui::systemFont(11, QFont::Bold));
        painter.setPen(color);
        painter.drawText(rect(), Qt::AlignCenter, text());
    } else {
        const QRectF box(8, 8, width() - 16, height() - 16);
        ui::SymbolRegistry::instance().paint(painter, box, m_symbol, color);
    }
}

AlbumToolbar::AlbumToolbar(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 0, 12, 0);
    m_column->setSpacing(8);
    m_column->setAlignment(Qt::AlignHCenter);
    m_toggle3D = new RoundToolButton({}, this);
    m_blackAndWhite = new RoundToolButton(QStringLiteral("paintpalette"), this);
    m_crop = new RoundToolButton(QStringLiteral("crop"), this);
    m_crop->setToolTip(QStringLiteral("Crop — drag the cover photo to reposition, zoom with the slider"));
    for (QWidget* button :
         {static_cast<QWidget*>(m_toggle3D), static_cast<QWidget*>(m_blackAndWhite), static_cast<QWidget*>(m_crop)})
        m_column->addWidget(button, 0, Qt::AlignHCenter);
    // The cover's toggles keep their slots while no cover is set: setting one moves no button above them.
    for (QWidget* button : {static_cast<QWidget*>(m_blackAndWhite), static_cast<QWidget*>(m_crop)})
        ui::keepPlaceWhenHidden(button);

    connect(m_toggle3D, &QAbstractButton::clicked, this, [this] { m_state.setAlbum3D(!m_state.album3D()); });
    connect(m_blackAndWhite, &QAbstractButton::clicked, this, [this] { toggleAlbumCoverBlackAndWhite(m_state); });
    connect(m_crop, &QAbstractButton::clicked, this, [this] { m_state.setShowAlbumCrop(!m_state.showAlbumCrop()); });

    connect(&state, &BuyState::albumChanged, this, &AlbumToolbar::refresh);
    connect(&state, &BuyState::album3DChanged, this, &AlbumToolbar::refresh);
    connect(&state, &BuyState::showAlbumCropChanged, this, &AlbumToolbar::refresh);
    followProductSettings(state.catalogue(), this, &AlbumToolbar::refresh);
    refresh();
}

void AlbumToolbar::setCustomerDisplayButton(QWidget* button) {
    if (button) m_column->insertWidget(0, button, 0, Qt::AlignHCenter);
}

void AlbumToolbar::refresh() {
    const bool model = m_state.album3D();
    m_toggle3D->setText(model ? QStringLiteral("2D") : QStringLiteral("3D"));
    m_toggle3D->setContentColor(model ? ui::colors::label() : ui::colors::accent());
    m_toggle3D->setToolTip(model ? QStringLiteral("Back to the flat preview")
                                 : QStringLiteral("View as a 3D model — drag to rotate, scroll to zoom"));

    const bool coverSet = coverPhotoSet(m_state);
    const bool grey = m_state.album().coverPlacement.blackAndWhite;
    m_blackAndWhite->setVisible(coverSet);
    m_blackAndWhite->setSymbol(grey ? QStringLiteral("circle.lefthalf.filled") : QStringLiteral("paintpalette"));
    m_blackAndWhite->setContentColor(grey ? ui::colors::label() : ui::colors::accent());
    m_blackAndWhite->setToolTip(grey ? QStringLiteral("Black & white — click for colour")
                                     : QStringLiteral("Colour — click for black & white"));
    m_crop->setVisible(coverSet);
    m_crop->setContentColor(m_state.showAlbumCrop() ? ui::colors::accent() : ui::colors::label());
    adjustSize();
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

    connect(m_zoom, &QSlider::valueChanged, this,
            [this](int value) { setAlbumCoverZoom(m_state, 1.0 + 3.0 * value / kZoomSteps); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { resetAlbumCrop(m_state); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { endAlbumCrop(m_state); });
    connect(&state, &BuyState::albumChanged, this, &AlbumCropBar::refresh);
    refresh();
}

void AlbumCropBar::refresh() {
    const double zoom = std::clamp(albumCoverZoom(m_state), 1.0, 4.0);
    const QSignalBlocker block(m_zoom);
    m_zoom->setValue(int(std::lround((zoom - 1.0) / 3.0 * kZoomSteps)));
}

void AlbumCropBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), materialFill(), materialStroke());
}

}  // namespace corvane::buy
