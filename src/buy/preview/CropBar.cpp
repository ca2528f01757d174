/*
 * Edits how the photo sits in whichever opening is selected, through the shared BuyState and with
 * no copy of its own. The slider and buttons write to the state at once; designChanged and
 * selectedCellChanged both run follow(), which puts the slider at the zoom of the opening selected
 * now. Closing goes through the state too: Done only clears the show flag, and the preview hides
 * the bar.
 */
#include "buy/preview/CropBar.h"

#include "buy/drawing/CellPlacement.h"
#include "buy/state/BuyState.h"
#include "render/Shapes.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace corvane::buy {

namespace {

/// The slider runs in hundredths of a zoom step so that it moves continuously.
constexpr int kSliderSteps = 100;

QWidget* shortDivider(QWidget* parent) {
    auto* divider = new ui::Divider(Qt::Vertical, parent);
    divider->setFixedHeight(18);
    return divider;
}

}  // namespace

CropBar::CropBar(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 9, 14, 9);
    row->setSpacing(10);
    const QColor secondary = ui::colors::secondaryLabel();
    row->addWidget(new ui::SymbolIcon(QStringLiteral("hand.draw.fill"), 13, secondary, this));
    row->addWidget(ui::makeLabel(QStringLiteral("Drag the image to reposition"), ui::textFont(ui::TextStyle::Caption),
                                 secondary, this));
    row->addWidget(shortDivider(this));
    row->addWidget(new ui::SymbolIcon(QStringLiteral("minus.magnifyingglass"), 13, secondary, this));
    m_zoom = new QSlider(Qt::Horizontal, this);
    m_zoom->setFixedWidth(150);
    // 100 to 400 stands for zoom 1 to 4, so 250 is sent as 2.5.
    m_zoom->setRange(1 * kSliderSteps, 4 * kSliderSteps);
    row->addWidget(m_zoom);
    row->addWidget(new ui::SymbolIcon(QStringLiteral("plus.magnifyingglass"), 13, secondary, this));
    row->addWidget(shortDivider(this));
    m_reset = new ui::Button(QStringLiteral("Reset"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    row->addWidget(m_reset);
    m_done = new ui::Button(QStringLiteral("Done"), ui::ButtonStyle::Prominent, ui::ControlSize::Small, this);
    row->addWidget(m_done);

    // The selected cell is read when the signal comes, so the same connection serves a later
    // selection.
    connect(m_zoom, &QSlider::valueChanged, this,
            [this](int value) { setCellZoom(m_state, double(value) / kSliderSteps, m_state.selectedCell()); });
    connect(m_reset, &QAbstractButton::clicked, this, [this] { resetCellPlacement(m_state, m_state.selectedCell()); });
    connect(m_done, &QAbstractButton::clicked, this, [this] { m_state.setShowCropBar(false); });
    connect(&state, &BuyState::designChanged, this, &CropBar::follow);
    connect(&state, &BuyState::selectedCellChanged, this, &CropBar::follow);
    follow();
}

void CropBar::follow() {
    // Setting the slider must not write back: a stored zoom of 1.234 would go to 123 and return to
    // the design as 1.23.
    const QSignalBlocker quiet(m_zoom);
    // Rounded, as 1.15 times 100 comes to just under 115 and would be cut to 114.
    m_zoom->setValue(int(std::lround(placementOfCell(m_state, m_state.selectedCell()).zoom * kSliderSteps)));
}

void CropBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps an outline drawn along the edge inside the widget.
    paintCapsule(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), QColor(255, 255, 255, 210),
                 ui::colors::withOpacity(ui::colors::separator(), 0.6));
}

}  // namespace corvane::buy
