/*
 * Fills the tool column's slots and keeps its buttons in step with the Buy state. A click only
 * writes to the state; the state's signals then lead to follow, which sets looks and visibility
 * again, so a change made elsewhere shows in the same way.
 */
#include "buy/preview/PreviewToolbar.h"

#include "buy/drawing/CellPlacement.h"
#include "buy/preview/CustomLayoutButton.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "ui/CircleButton.h"

namespace corvane::buy {

PreviewToolbar::PreviewToolbar(BuyState& state, PreviewToolbarHostButtons host, QWidget* parent)
    : ToolColumn(parent), m_state(state) {
    // Host buttons are placed in among the toolbar's own; follow leaves their visibility alone.
    place(ToolSlot::actualSize, host.actualSize);
    m_customLayout = new CustomLayoutButton(state, this);
    place(ToolSlot::customLayout, m_customLayout);
    place(ToolSlot::room, host.room);

    m_model3D = makeModel3DToggle(this);
    connect(m_model3D, &QAbstractButton::clicked, this, [this] { m_state.setFramed3D(!m_state.framed3D()); });
    place(ToolSlot::model3D, m_model3D);

    m_blackAndWhite = makeColourToggle(this);
    // The selected cell is read at the moment of the click, so the button needs no new connection
    // when the selection moves.
    connect(m_blackAndWhite, &QAbstractButton::clicked, this,
            [this] { toggleCellBlackAndWhite(m_state, m_state.selectedCell()); });
    place(ToolSlot::colour, m_blackAndWhite);

    m_crop = makeCropToggle(QString::fromUtf8(kCropHelp), this);
    connect(m_crop, &QAbstractButton::clicked, this, [this] { m_state.setShowCropBar(!m_state.showCropBar()); });
    place(ToolSlot::crop, m_crop);
    place(ToolSlot::customerDisplay, host.displayMode);

    connect(&state, &BuyState::designChanged, this, &PreviewToolbar::follow);
    for (auto signal : {&BuyState::selectedCellChanged, &BuyState::framed3DChanged, &BuyState::showCropBarChanged}) {
        connect(&state, signal, this, &PreviewToolbar::follow);
    }
    // The room belongs to the session, not to BuyState, so it needs its own connection; without it
    // the 3D button would stay visible in the room view.
    connect(&state.session(), &BuySession::selectedRoomChanged, this, &PreviewToolbar::follow);
    // Runs last because follow uses all four buttons through their pointers.
    follow();
}

void PreviewToolbar::follow() {
    const ProductKind kind = currentKind(m_state.design());
    m_customLayout->setVisible(!traitsOf(kind).flat);
    showModel3DToggle(*m_model3D, m_state.framed3D());
    // Prints and canvases have no 3D model at all, and the room view draws none.
    m_model3D->setVisible(traitsOf(kind).showsIn3D && !m_state.session().selectedRoom());

    const bool hasPhoto = selectedCellHasPhoto(m_state);
    // The look is set even when the cell has no photo; the next line then hides the button.
    showColourToggle(*m_blackAndWhite, placementOfCell(m_state, m_state.selectedCell()).blackAndWhite);
    m_blackAndWhite->setVisible(hasPhoto);
    showCropToggle(*m_crop, m_state.showCropBar());
    m_crop->setVisible(hasPhoto);
}

}  // namespace corvane::buy
