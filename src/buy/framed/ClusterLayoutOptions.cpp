/*
 * Builds the row of controls for a cluster's layout and the popover list that sets the mount of
 * single frames. Values flow in a circle: a control writes its change into the state's design, the
 * design change calls refresh(), and refresh() sets the controls from the state, so the widgets
 * hold no design values of their own. The popover follows a flag in the state in the same way: the
 * button flips the flag, and the flag's signal opens or closes the popover. The row's refresh()
 * also refreshes the list.
 */
#include "buy/framed/ClusterLayoutOptions.h"

#include "buy/controls/DesignChoices.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/FlowLayout.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/Popover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {
namespace {

/// The frame's number, white bold caption on a 20-point accent circle.
QLabel* numberBadge(int number, QWidget* parent) {
    auto* badge =
        ui::makeLabel(QString::number(number), ui::textFont(ui::TextStyle::Caption, QFont::Bold), Qt::white, parent);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(20, 20);
    // The radius is half the fixed size of 20, which turns the square label into a circle.
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;").arg(ui::colors::accent().name()));
    return badge;
}

}  // namespace

FrameMountsList::FrameMountsList(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    setFixedWidth(340);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    column->addWidget(ui::makeLabel(QStringLiteral("Mount per frame"), ui::textFont(ui::TextStyle::Headline),
                                    ui::colors::label(), this));
    refresh();
}

// Adds or removes rows at the end until there is one per opening, then sets the values of them
// all. Rows that are still needed are kept rather than rebuilt, so a slider being dragged survives
// the refresh its own change sets off. At least one row remains, even for a design without
// openings.
void FrameMountsList::refresh() {
    const int frames = std::max(cellCount(m_state), 1);
    auto* column = static_cast<QVBoxLayout*>(layout());
    while (static_cast<int>(m_rows.size()) > frames) {
        // The badge's parent is the line widget that holds the whole row. Deleting it takes the
        // badge, slider, value and reset button with it and removes the line from the column, so
        // the pointers in this Row must be dropped right after.
        delete m_rows.back().badge->parentWidget();
        m_rows.pop_back();
    }
    while (static_cast<int>(m_rows.size()) < frames) {
        // The handlers below capture this index by value. It stays right because rows come and go
        // only at the end, so a row never changes position. The badge counts from 1: index 0 shows
        // "1".
        const std::size_t index = m_rows.size();
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        Row r{numberBadge(static_cast<int>(index) + 1, line), new CaptionSlider(0, 4, 0.25, 150, line),
              ui::makeLabel({}, ui::textFont(ui::TextStyle::Caption), ui::colors::label(), line),
              makeSymbolButton(QStringLiteral("arrow.uturn.backward"), QStringLiteral("Reset to the shared default"),
                               line, ui::ButtonStyle::Borderless)};
        r.value->setFixedWidth(52);
        r.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QWidget* item : {static_cast<QWidget*>(r.badge), static_cast<QWidget*>(r.slider),
                              static_cast<QWidget*>(r.value), static_cast<QWidget*>(r.reset)})
            row->addWidget(item, 0, Qt::AlignVCenter);
        column->addWidget(line);
        connect(r.slider, &CaptionSlider::moved, this, [this, index](double inches) {
            // Changes a copy of the cluster and then assigns just that field in the edit, so the
            // other designs in the snapshot are untouched. The row's own handlers follow the same
            // pattern.
            ClusterDesign cluster = m_state.design().cluster;
            cluster.setMountInchesForCell(inches, index);
            m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
        });
        connect(r.reset, &QAbstractButton::clicked, this, [this, index] {
            ClusterDesign cluster = m_state.design().cluster;
            // Reset passes no width instead of a copy of the shared one.
            cluster.setMountInchesForCell(std::nullopt, index);
            m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
        });
        m_rows.push_back(r);
    }
    const ClusterDesign& cluster = m_state.design().cluster;
    const AppSettings& settings = m_state.catalogue().settings();
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const double mount = cluster.mountInchesForCell(i);
        // The caption is left empty because the length stands in its own label, whose fixed width
        // keeps the sliders and buttons aligned from row to row.
        m_rows[i].slider->showValue(mount, {});
        m_rows[i].value->setText(settings.formatLength(mount));
        // The individual mounts are keyed by the opening's index as text, so the third row looks
        // for "2". Having an entry is what counts: a frame whose own mount happens to equal the
        // shared width can still be reset.
        m_rows[i].reset->setEnabled(cluster.cellMounts && cluster.cellMounts->contains(QString::number(i)));
    }
    // The number of rows may have changed, so the list takes its new height here.
    adjustSize();
}

ClusterLayoutOptions::ClusterLayoutOptions(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    // The controls run on to a further row when the panel is too narrow for them all.
    auto* row = new ui::FlowLayout(12, this);
    row->setCentredRows(true);
    m_arrangement = new KeyPicker(160, this);
    m_rotate =
        makeSymbolButton(QStringLiteral("rotate.right"),
                         QStringLiteral("Rotate the layout 90\u00B0 (press again for 180\u00B0 / 270\u00B0)"), this);
    m_shape = new KeyPicker(140, this);
    m_shapeBox = labelledPicker(QStringLiteral("Shape"), m_shape, this);
    m_largest = new CaptionSlider(4, 60, 1, 120, this);
    m_gap = new CaptionSlider(0, 6, 0.5, 90, this);

    auto* mounts = new QWidget(this);
    auto* mountRow = new QHBoxLayout(mounts);
    mountRow->setContentsMargins(0, 0, 0, 0);
    mountRow->setSpacing(4);
    m_mount = new CaptionSlider(0, 4, 0.25, 84, mounts);
    m_frameMounts = makeSymbolButton(QStringLiteral("slider.horizontal.below.rectangle"),
                                     QStringLiteral("Set the mount for each frame individually"), mounts,
                                     ui::ButtonStyle::Borderless);
    mountRow->addWidget(m_mount, 0, Qt::AlignVCenter);
    mountRow->addWidget(m_frameMounts, 0, Qt::AlignVCenter);

    for (QWidget* item : {static_cast<QWidget*>(m_arrangement), static_cast<QWidget*>(m_rotate), m_shapeBox,
                          static_cast<QWidget*>(m_largest), static_cast<QWidget*>(m_gap), mounts})
        row->addWidget(item);

    m_popover = new ui::Popover(this);
    m_list = new FrameMountsList(state, m_popover);
    m_popover->setContent(m_list);

    connect(m_arrangement, &KeyPicker::chosen, this,
            [this](const QString& key) { chooseLayout(m_state, ProductKind::cluster, key); });
    connect(m_rotate, &QAbstractButton::clicked, this, [this] { rotateLayout(m_state, DesignSlot::cluster); });
    // A key that does not read as an aspect changes nothing.
    connect(m_shape, &KeyPicker::chosen, this, [this](const QString& key) {
        if (const auto aspect = aspectFromLabel(key)) {
            ClusterDesign cluster = m_state.design().cluster;
            cluster.eachAspect = *aspect;
            m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
        }
    });
    connect(m_largest, &CaptionSlider::moved, this, [this](double v) { setClusterLargestPhoto(m_state, v); });
    connect(m_gap, &CaptionSlider::moved, this, [this](double v) {
        ClusterDesign cluster = m_state.design().cluster;
        cluster.gapInches = v;
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    });
    connect(m_mount, &CaptionSlider::moved, this, [this](double v) {
        ClusterDesign cluster = m_state.design().cluster;
        cluster.mountInches = v;
        m_state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    });
    // Flips the flag and does not touch the popover, so opening and closing is decided in
    // showOrHidePopover() alone, whoever changes the flag.
    connect(m_frameMounts, &QAbstractButton::clicked, this,
            [this] { m_state.setShowFrameMounts(!m_state.showFrameMounts()); });
    // However the popover closes (a click outside, Escape), the flag that opened it goes off.
    connect(m_popover, &ui::Popover::closed, this, [this] { m_state.setShowFrameMounts(false); });
    connect(&state, &BuyState::showFrameMountsChanged, this, [this] { showOrHidePopover(); });
    refreshOnDesignChanges(state, this, [this] { refresh(); });
    // The connections above report later changes only, so the first values are set here.
    refresh();
}

// The popover is a child widget and is destroyed in the base class destructor, after this body has
// run, so disconnecting here is early enough.
ClusterLayoutOptions::~ClusterLayoutOptions() {
    // The popover's closing must not reach a state that is already being torn down with this row.
    disconnect(m_popover, nullptr, this, nullptr);
}

void ClusterLayoutOptions::refresh() {
    const AppSettings& settings = m_state.catalogue().settings();
    const ClusterDesign& cluster = m_state.design().cluster;
    m_arrangement->setRows(layoutMenuRows(m_state, ProductKind::cluster),
                           layoutSelection(m_state, ProductKind::cluster));

    // A custom layout brings its own arrangement, so turning it is offered while shape and gap are
    // hidden. A built-in layout shows these two and hides the turn button.
    const bool custom = cluster.usesCustomLayout();
    const std::optional<CustomLayout> layout = activeCustomLayout(m_state, ProductKind::cluster);
    m_rotate->setVisible(custom);
    m_shapeBox->setVisible(!custom);
    m_shape->setRows(aspectMenuRows(), aspectLabel(cluster.eachAspect));
    m_largest->slider()->setFixedWidth(custom ? 150 : 120);
    const double largest = clusterLargestPhoto(m_state);
    m_largest->showValue(largest, lengthCaption(QStringLiteral("Largest picture"), largest, settings));
    // The slider is locked only if a custom layout is in use, was found and locks its size. The
    // order of the tests matters: `layout` may be empty and must be checked before it is read.
    m_largest->setActive(!(custom && layout && layout->lockSize));
    m_gap->setVisible(!custom);
    // Set even while the slider is hidden, so it shows the right gap as soon as a built-in layout
    // brings it back.
    m_gap->showValue(cluster.gapInches, lengthCaption(QStringLiteral("Gap"), cluster.gapInches, settings));
    m_mount->showValue(cluster.mountInches, lengthCaption(QStringLiteral("Mount"), cluster.mountInches, settings));
    // With a single opening the shared mount slider is enough, so the button for individual mounts
    // goes away.
    m_frameMounts->setVisible(cellCount(m_state) > 1);
    // Runs whether or not the popover is open, so the list is up to date when it appears.
    m_list->refresh();
}

void ClusterLayoutOptions::showOrHidePopover() {
    const bool show = m_state.showFrameMounts();
    // The popover is anchored to the button, so it does not open while the button is hidden. The
    // isOpen() tests make a call that finds the popover already as the flag wants it do nothing,
    // which matters because closing the popover sets the flag again.
    if (show && !m_popover->isOpen() && m_frameMounts->isVisible())
        m_popover->showFor(m_frameMounts, Qt::BottomEdge);
    else if (!show && m_popover->isOpen())
        m_popover->close();
}

}  // namespace corvane::buy
