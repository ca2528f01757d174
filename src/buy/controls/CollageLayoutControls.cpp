/*
 * Builds one row of pickers and sliders and ties it both ways to a CollageDesign held in the Buy
 * state. A control's signal goes through edit(), or through chooseLayout() and rotateLayout(), to
 * write the design; refresh() is handed to refreshOnDesignChanges() and reads the design back into
 * the controls. The kind given at construction decides which slot is read and written and whether
 * the mount slider exists.
 */
#include "buy/controls/CollageLayoutControls.h"

#include "buy/controls/DesignChoices.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/FlowLayout.h"

namespace corvane::buy {

CollageLayoutControls::CollageLayoutControls(BuyState& state, ProductKind kind, QWidget* parent)
    : QWidget(parent), m_state(state), m_kind(kind) {
    const bool collage = kind == ProductKind::collage;
    // The controls run on to a further row when the panel is too narrow for them all.
    auto* row = new ui::FlowLayout(12, this);
    row->setCentredRows(true);
    m_layout = new KeyPicker(150, this);
    m_rotate =
        makeSymbolButton(QStringLiteral("rotate.right"),
                         QStringLiteral("Rotate the layout 90\u00B0 (press again for 180\u00B0 / 270\u00B0)"), this);
    m_overall = new CaptionSlider(8, 60, 1, 150, this);
    m_cells = new KeyPicker(140, this);
    // The collage's Cells menu shows its label; the wall-art one hides it.
    m_cellsBox = collage ? labelledPicker(QStringLiteral("Cells"), m_cells, this) : m_cells;
    m_image = new CaptionSlider(4, 24, 0.5, 100, this);
    m_gap = new CaptionSlider(0, 2, 0.25, 90, this);
    // Wall art leaves m_mount null, so the loop below, the connection and refresh() each test it
    // before use.
    if (collage) m_mount = new CaptionSlider(0, 4, 0.25, 90, this);
    for (QWidget* item :
         {static_cast<QWidget*>(m_layout), static_cast<QWidget*>(m_rotate), static_cast<QWidget*>(m_overall),
          m_cellsBox, static_cast<QWidget*>(m_image), static_cast<QWidget*>(m_gap), static_cast<QWidget*>(m_mount)})
        if (item) row->addWidget(item);

    connect(m_layout, &KeyPicker::chosen, this, [this](const QString& key) { chooseLayout(m_state, m_kind, key); });
    connect(m_rotate, &QAbstractButton::clicked, this, [this] {
        rotateLayout(m_state, m_kind == ProductKind::collage ? DesignSlot::collage : DesignSlot::artPanel);
    });
    connect(m_cells, &KeyPicker::chosen, this, [this](const QString& key) {
        // A key that aspectFromLabel() cannot read writes nothing, so the cell shape stays as it
        // was.
        if (const auto aspect = aspectFromLabel(key)) edit([&](CollageDesign& d) { d.cellAspect = *aspect; });
    });
    connect(m_overall, &CaptionSlider::moved, this,
            [this](double v) { edit([v](CollageDesign& d) { d.overallInches = v; }); });
    connect(m_image, &CaptionSlider::moved, this,
            [this](double v) { edit([v](CollageDesign& d) { d.cellInches = v; }); });
    connect(m_gap, &CaptionSlider::moved, this, [this](double v) { edit([v](CollageDesign& d) { d.gapInches = v; }); });
    if (m_mount)
        connect(m_mount, &CaptionSlider::moved, this,
                [this](double v) { edit([v](CollageDesign& d) { d.mountInches = v; }); });
    // Both come last because refresh() uses the controls made above; the direct call gives them
    // their first values.
    refreshOnDesignChanges(state, this, [this] { refresh(); });
    refresh();
}

const CollageDesign& CollageLayoutControls::design() const {
    return m_kind == ProductKind::collage ? m_state.design().collage : m_state.design().artPanel;
}

// Changes a copy of the whole design and puts it back in one editDesign() call, so fields that
// `change` leaves alone keep their values. The kind test must match the one in design(), or an
// edit would read one slot and write the other.
void CollageLayoutControls::edit(const std::function<void(CollageDesign&)>& change) {
    CollageDesign d = design();
    change(d);
    if (m_kind == ProductKind::collage)
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.collage = d; });
    else
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = d; });
}

void CollageLayoutControls::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    const CollageDesign& d = design();
    m_layout->setRows(layoutMenuRows(m_state, m_kind), layoutSelection(m_state, m_kind));

    // `custom` comes from the design, while `locked` also needs the layout itself to be found;
    // without one the size counts as unlocked.
    const bool custom = d.usesCustomLayout();
    const std::optional<CustomLayout> layout = activeCustomLayout(m_state, m_kind);
    const bool locked = layout && layout->lockSize;
    m_rotate->setVisible(custom);
    m_overall->setVisible(custom);
    m_overall->showValue(d.overallInches, lengthCaption(QStringLiteral("Overall"), d.overallInches, settings));
    m_overall->setActive(!locked);
    // On a collage this box holds the label as well as the picker, so hiding the box takes both
    // away; on wall art it is the picker itself.
    m_cellsBox->setVisible(!custom);
    m_cells->setRows(aspectMenuRows(), aspectLabel(d.cellAspect));
    m_image->setVisible(!custom);
    m_image->showValue(d.cellInches, lengthCaption(QStringLiteral("Image"), d.cellInches, settings));
    // A collage's gap belongs to its grid; a wall-art panel keeps it on a custom layout too, locked with it.
    m_gap->setVisible(m_kind == ProductKind::artPanel || !custom);
    m_gap->showValue(d.gapInches, lengthCaption(QStringLiteral("Gap"), d.gapInches, settings));
    // A collage's gap is never locked because it is hidden whenever a custom layout is chosen. On
    // wall art with a locked layout the slider stays in view but inactive.
    m_gap->setActive(m_kind == ProductKind::collage || !locked);
    if (m_mount) m_mount->showValue(d.mountInches, lengthCaption(QStringLiteral("Mount"), d.mountInches, settings));
}

}  // namespace corvane::buy
