/*
 * Builds the size controls for prints and canvases and keeps them in step with the Buy state. A
 * user's choice is written to the state through the flat-size functions, and the resulting design
 * change brings refresh back to show it. The widgets hold no design of their own: refresh reads
 * the sizes, captions and tagged-photo count from the state again each time. The state is held by
 * reference and must outlive the panel.
 */
#include "buy/flat/FlatSizePanel.h"

#include "buy/state/DesignCartLine.h"
#include "buy/controls/DesignChoices.h"
#include "buy/core/FlatSizes.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/DimensionText.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {

FlatSizePanel::FlatSizePanel(BuyState& state, std::function<void()> addTaggedPrints, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    auto* section = new PanelSection(QStringLiteral("Size"), 12, this);
    m_size = new KeyPicker(150, section);
    m_turn = makeSymbolButton(QStringLiteral("rotate.right"),
                              QStringLiteral("Rotate 90\u00B0 (portrait \u21C4 landscape)"), section);
    m_width = new CaptionSlider(4, 60, 1, 130, section);
    m_height = new CaptionSlider(4, 60, 1, 130, section);
    for (QWidget* item : {static_cast<QWidget*>(m_size), static_cast<QWidget*>(m_turn), static_cast<QWidget*>(m_width),
                          static_cast<QWidget*>(m_height)})
        section->row()->addWidget(item);
    column->addWidget(section);
    m_addTagged = makeSymbolButton(
        QStringLiteral("rectangle.stack.badge.plus"),
        QStringLiteral("Adds a print for every photo tagged \u201CPrint\u201D, each sized to match its orientation."),
        this);
    column->addWidget(m_addTagged, 0, Qt::AlignLeft);

    connect(m_size, &KeyPicker::chosen, this, [this](const QString& key) { chooseFlatSize(m_state, key); });
    connect(m_turn, &QAbstractButton::clicked, this, [this] { turnFlatSize(m_state); });
    connect(m_width, &CaptionSlider::moved, this, [this](double inches) {
        // Works on a copy of the whole flat design, so the height, the photo placement and the
        // other fields survive when the changed value is stored.
        FlatDesign design = currentFlatDesign(m_state.design());
        design.widthInches = inches;
        setCurrentFlatDesign(m_state, design);
    });
    connect(m_height, &CaptionSlider::moved, this, [this](double inches) {
        FlatDesign design = currentFlatDesign(m_state.design());
        design.heightInches = inches;
        setCurrentFlatDesign(m_state, design);
    });
    connect(m_addTagged, &QAbstractButton::clicked, this, [run = std::move(addTaggedPrints)] {
        // An empty function may be passed in, and calling an empty std::function would throw.
        if (run) run();
    });
    refreshOnDesignChanges(state, this, [this] { refresh(); });
    // The tagged count depends on the photo library, which can change while the design stays the
    // same, so it needs its own connection.
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, [this] { refresh(); });
    // The controls have no rows or values until this first call, which must come after they are
    // created.
    refresh();
}

void FlatSizePanel::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    std::vector<LayoutMenuRow> rows;
    for (const SizePreset& preset : currentSizePresets(m_state))
        rows.push_back({dimensionText(settings, preset.widthInches, preset.heightInches),
                        sizeKey(preset.widthInches, preset.heightInches)});
    // Added after the presets, so the list has an entry even when there are no presets.
    rows.push_back({QStringLiteral("Custom"), customSizeKey()});
    m_size->setRows(rows, flatSizeSelection(m_state));

    const FlatDesign& design = currentFlatDesign(m_state.design());
    m_width->showValue(design.widthInches, lengthCaption(QStringLiteral("W"), design.widthInches, settings));
    m_height->showValue(design.heightInches, lengthCaption(QStringLiteral("H"), design.heightInches, settings));

    // Photos are counted just for the print category; for others the count is 0, which hides the
    // button below.
    const std::size_t tagged = m_state.design().category == ProductCategory::print
                                   ? imagesTagged(m_state.photos(), settings, QStringLiteral("Print")).size()
                                   : 0;
    m_addTagged->setVisible(tagged > 0);
    m_addTagged->setText(QStringLiteral("Add all \u201CPrint\u201D-tagged (") + QString::number(tagged) +
                         QStringLiteral(") at this size"));
}

}  // namespace corvane::buy
