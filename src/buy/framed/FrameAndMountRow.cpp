#include "buy/framed/FrameAndMountRow.h"

#include "buy/controls/FrameEntry.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "model/JsonFwd.h"
#include "store/StudioCatalogue.h"
#include "ui/FlowLayout.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QBoxLayout>
#include <QLabel>

namespace corvane::buy {
namespace {

const QString kNoFrame = QStringLiteral("none");

QString idKey(const std::optional<QUuid>& id) { return id ? json::uuidText(*id) : kNoFrame; }

std::optional<QUuid> idFromKey(const QString& key) { return json::parseUuid(key.toStdString()); }

}  // namespace

FrameAndMountRow::FrameAndMountRow(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    // Side by side while the panel has the room, else the Mount section under the Frame section.
    auto* row = new ui::FlowLayout(28, this);

    auto* frame = new PanelSection(QStringLiteral("Frame"), 8, this);
    // At least 180 points wide, as wide as its longest frame name and moulding where the card has the room.
    m_frame = new KeyPicker(180, frame);
    m_noFrames = ui::makeLabel(QStringLiteral("No frames \u2014 add them in Settings (Ctrl+,)"),
                               ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel(), frame);
    // The note runs onto a second line rather than make the options card wider than the other designers'.
    m_noFrames->setWordWrap(true);
    frame->row()->addWidget(m_frame);
    frame->row()->addWidget(m_noFrames);

    auto* mount = new PanelSection(QStringLiteral("Mount"), 10, this);
    // The switch and the colour side by side, or the colour under the switch when they do not fit.
    auto* choices = new QWidget(mount);
    auto* choicesFlow = new ui::FlowLayout(10, choices);
    choicesFlow->setCentredRows(true);
    m_mount = new ui::SegmentedControl({QStringLiteral("No mount"), QStringLiteral("Single"), QStringLiteral("Double")},
                                       choices);
    // As wide as its three words ask, so that none is shortened.
    m_mount->setWrapping(true);
    m_colour = new KeyPicker(170, choices);
    choicesFlow->addWidget(m_mount);
    choicesFlow->addWidget(m_colour);
    mount->row()->addWidget(choices);

    row->addWidget(frame);
    row->addWidget(mount);

    connect(m_frame, &KeyPicker::chosen, this,
            [this](const QString& key) { setCurrentFrameID(m_state, idFromKey(key)); });
    connect(m_mount, &ui::SegmentedControl::activated, this,
            [this](int index) { setMountMode(m_state, static_cast<MountMode>(index)); });
    connect(m_colour, &KeyPicker::chosen, this,
            [this](const QString& key) { setCurrentMountColourID(m_state, idFromKey(key)); });
    refreshOnDesignChanges(state, this, [this] { refresh(); });
    refresh();
}

void FrameAndMountRow::refresh() {
    const store::StudioCatalogue& catalogue = m_state.catalogue();
    const AppSettings& settings = catalogue.settings();

    const bool haveFrames = !catalogue.frames().empty();
    m_frame->setVisible(haveFrames);
    m_noFrames->setVisible(!haveFrames);
    std::vector<LayoutMenuRow> frames{{QStringLiteral("No frame"), kNoFrame}};
    for (const FrameStyle& frame : catalogue.frames())
        frames.push_back({frameEntryTitle(frame, settings), idKey(frame.id)});
    m_frame->setRows(frames, idKey(currentFrameID(m_state.design())));

    const MountMode mode = mountMode(m_state.design());
    m_mount->setCurrentIndex(static_cast<int>(mode));
    m_colour->setVisible(mode != MountMode::none);
    std::vector<LayoutMenuRow> colours;
    for (const MountColour& colour : settings.mountColours) colours.push_back({colour.name, idKey(colour.id)});
    const std::optional<QUuid> colour = currentMountColourID(m_state.design());
    m_colour->setRows(colours, colour ? idKey(colour) : QString());
}

}  // namespace corvane::buy
