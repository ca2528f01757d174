/*
 * Builds a row of six controls over the shared BuyState and swaps between two sets of them. A
 * custom layout in `singleCustom` brings out the layout turn button and the overall size;
 * otherwise the aspect turn button and the image size show, while shape and mount stay in both
 * cases. A control writes to the state when the user works it, and the state's change signals lead
 * back to refresh(), which sets what is shown without emitting, so the two directions do not loop.
 */
#include "buy/framed/SingleShapePanel.h"

#include "buy/controls/DesignChoices.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include "ui/FlowLayout.h"

namespace corvane::buy {

SingleShapePanel::SingleShapePanel(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    // The controls run on to a further row when the panel is too narrow for them all.
    auto* row = new ui::FlowLayout(12, this);
    row->setCentredRows(true);
    m_shape = new KeyPicker(160, this);
    m_turnLayout =
        makeSymbolButton(QStringLiteral("rotate.right"),
                         QStringLiteral("Rotate the layout 90\u00B0 (press again for 180\u00B0 / 270\u00B0)"), this);
    m_turnAspect = makeSymbolButton(QStringLiteral("rotate.right"),
                                    QStringLiteral("Rotate 90\u00B0 (portrait \u21C4 landscape)"), this);
    m_overall = new CaptionSlider(6, 50, 1, 160, this);
    m_image = new CaptionSlider(6, 50, 1, 150, this);
    // Quarter inches: 0 to 4 makes 16 steps, so a mount of 2.5 stands at step 10.
    m_mount = new CaptionSlider(0, 4, 0.25, 120, this);
    for (QWidget* item :
         {static_cast<QWidget*>(m_shape), static_cast<QWidget*>(m_turnLayout), static_cast<QWidget*>(m_turnAspect),
          static_cast<QWidget*>(m_overall), static_cast<QWidget*>(m_image), static_cast<QWidget*>(m_mount)})
        row->addWidget(item);

    connect(m_shape, &KeyPicker::chosen, this, [this](const QString& key) { chooseSingleShape(m_state, key); });
    connect(m_turnLayout, &QAbstractButton::clicked, this, [this] { rotateLayout(m_state, DesignSlot::singleCustom); });
    connect(m_turnAspect, &QAbstractButton::clicked, this, [this] { rotateSingleAspect(m_state); });
    // The two size sliders write to different designs, this one to `singleCustom` and the next to
    // `single`, so moving one leaves the other's size as it was.
    connect(m_overall, &CaptionSlider::moved, this, [this](double inches) {
        CollageDesign design = m_state.design().singleCustom;
        design.overallInches = inches;
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = design; });
    });
    connect(m_image, &CaptionSlider::moved, this, [this](double inches) {
        FramedDesign design = m_state.design().single;
        design.imageInches = inches;
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.single = design; });
    });
    connect(m_mount, &CaptionSlider::moved, this, [this](double inches) { setCurrentMountInches(m_state, inches); });
    refreshOnDesignChanges(state, this, [this] { refresh(); });
    // The connections above report later changes only, so the first contents are set here.
    refresh();
}

void SingleShapePanel::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    m_shape->setRows(singleShapeRows(m_state), singleShapeSelection(m_state));

    const bool custom = m_state.design().singleCustom.usesCustomLayout();
    m_turnLayout->setVisible(custom);
    m_turnAspect->setVisible(!custom);
    // A square looks the same after a quarter turn, so there is nothing to switch.
    m_turnAspect->setEnabled(m_state.design().single.aspect != FrameAspect::square);

    m_overall->setVisible(custom);
    m_image->setVisible(!custom);
    const double overall = m_state.design().singleCustom.overallInches;
    m_overall->showValue(overall, lengthCaption(QStringLiteral("Overall"), overall, settings));
    const std::optional<CustomLayout> layout = activeCustomLayout(m_state, ProductKind::single);
    // No active layout counts as not locked; only a layout with `lockSize` dims the slider.
    m_overall->setActive(!(layout && layout->lockSize));
    const double image = m_state.design().single.imageInches;
    m_image->showValue(image, lengthCaption(QStringLiteral("Image size"), image, settings));

    const double mount = currentMountInches(m_state.design());
    m_mount->showValue(mount, lengthCaption(QStringLiteral("Mount"), mount, settings));
}

}  // namespace corvane::buy
