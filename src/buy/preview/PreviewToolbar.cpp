#include "buy/preview/PreviewToolbar.h"

#include "buy/drawing/CellPlacement.h"
#include "buy/preview/CustomLayoutButton.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "ui/CircleButton.h"
#include "ui/KeepPlace.h"
#include "ui/Tokens.h"

#include <QVBoxLayout>

namespace corvane::buy {

QString model3DToggleHelp(bool framed3D) {
    return framed3D ? QStringLiteral("Back to the flat preview")
                    : QStringLiteral("View as a 3D model — drag to rotate, scroll to zoom");
}

QString blackAndWhiteHelp(bool blackAndWhite) {
    return blackAndWhite ? QStringLiteral("Black & white — click for colour")
                         : QStringLiteral("Colour — click for black & white");
}

PreviewToolbar::PreviewToolbar(BuyState& state, PreviewToolbarHostButtons host, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(8);
    const auto add = [&](QWidget* button) {
        if (button) column->addWidget(button, 0, Qt::AlignHCenter);
    };
    m_customLayout = new CustomLayoutButton(state, this);
    add(m_customLayout);
    add(host.displayMode);
    add(host.actualSize);

    m_model3D = new ui::CircleButton(QString(), 13, this);
    connect(m_model3D, &QAbstractButton::clicked, this, [this] { m_state.setFramed3D(!m_state.framed3D()); });
    add(m_model3D);
    add(host.room);

    m_blackAndWhite = new ui::CircleButton(QStringLiteral("paintpalette"), 13, this);
    connect(m_blackAndWhite, &QAbstractButton::clicked, this,
            [this] { toggleCellBlackAndWhite(m_state, m_state.selectedCell()); });
    add(m_blackAndWhite);

    m_crop = new ui::CircleButton(QStringLiteral("crop"), 13, this);
    m_crop->setOuterPadding(12);
    m_crop->setToolTip(QString::fromUtf8(kCropHelp));
    connect(m_crop, &QAbstractButton::clicked, this, [this] { m_state.setShowCropBar(!m_state.showCropBar()); });
    add(m_crop);

    // A button that comes and goes with what the person does (a photo placed in the selected opening, the room
    // view entered) keeps its slot while it is gone, so that the buttons above it never move: a click aimed at
    // one of them lands on it.
    for (QWidget* button : {static_cast<QWidget*>(m_blackAndWhite), static_cast<QWidget*>(m_crop)})
        ui::keepPlaceWhenHidden(button);

    connect(&state, &BuyState::designChanged, this, &PreviewToolbar::follow);
    for (auto signal : {&BuyState::selectedCellChanged, &BuyState::framed3DChanged, &BuyState::showCropBarChanged}) {
        connect(&state, signal, this, &PreviewToolbar::follow);
    }
    connect(&state.session(), &BuySession::selectedRoomChanged, this, &PreviewToolbar::follow);
    follow();
}

void PreviewToolbar::follow() {
    const ProductKind kind = currentKind(m_state.design());
    const bool framed3D = m_state.framed3D();
    m_customLayout->setVisible(!traitsOf(kind).flat);
    m_model3D->setTextLabel(framed3D ? QStringLiteral("2D") : QStringLiteral("3D"), 11, 20, 4);
    m_model3D->setSymbolColor(framed3D ? ui::colors::label() : ui::colors::accent());
    m_model3D->setToolTip(model3DToggleHelp(framed3D));
    // Prints and canvases have no 3D model at all: there the toggle takes no room. In the room view it only
    // stands aside.
    ui::keepPlaceWhenHidden(m_model3D, traitsOf(kind).showsIn3D);
    m_model3D->setVisible(traitsOf(kind).showsIn3D && !m_state.session().selectedRoom());

    const bool hasPhoto = selectedCellHasPhoto(m_state);
    const bool blackAndWhite = placementOfCell(m_state, m_state.selectedCell()).blackAndWhite;
    m_blackAndWhite->setSymbol(blackAndWhite ? QStringLiteral("circle.lefthalf.filled")
                                             : QStringLiteral("paintpalette"));
    m_blackAndWhite->setSymbolColor(blackAndWhite ? ui::colors::label() : ui::colors::accent());
    m_blackAndWhite->setToolTip(blackAndWhiteHelp(blackAndWhite));
    m_blackAndWhite->setVisible(hasPhoto);

    m_crop->setSymbolColor(m_state.showCropBar() ? ui::colors::accent() : ui::colors::label());
    m_crop->setVisible(hasPhoto);
}

}  // namespace corvane::buy
