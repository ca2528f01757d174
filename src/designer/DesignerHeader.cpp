/*
 * Builds the row of controls above the canvas and keeps it in step with the layout held by the
 * shared editor. User input goes out as edits on the editor. Its change signal comes back to a
 * single slot, which writes the layout's values into the controls, so no control has to update
 * another. The size controls are the exception to updating in place: they are torn down and built
 * again when the size lock flips or the display unit changes. A list of refresh callbacks is kept
 * for the number fields that exist at the moment.
 */
#include "designer/DesignerHeader.h"

#include "designer/NumberEntry.h"
#include "designer/PricingPanel.h"
#include "designer/model/LayoutEditor.h"
#include "designer/model/LayoutEdits.h"
#include "designer/model/LayoutPricing.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Popover.h"
#include "ui/Tokens.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace corvane::designer {

namespace {

// Returned without a parent; adding it to the row's layout gives it to the header.
QWidget* shortDivider() {
    auto* divider = new ui::Divider(Qt::Vertical);
    divider->setFixedHeight(20);
    return divider;
}

}  // namespace

QString kindBadgeText(ProductKind kind) {
    if (kind == ProductKind::collage) return QStringLiteral("Collage");
    if (kind == ProductKind::artPanel) return QStringLiteral("Wall Art");
    return QStringLiteral("Cluster");
}

// The editor is held by reference and must outlive the header.
DesignerHeader::DesignerHeader(LayoutEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);

    m_name = new QLineEdit;
    m_name->setPlaceholderText(QStringLiteral("Layout name"));
    m_name->setFixedWidth(220);
    m_name->setText(editor.layout().name);
    // textEdited fires for typing but not for setText, so the name written back by follow() does
    // not start another edit.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_editor.edit(
            QStringLiteral("Name"), [&](CustomLayout& l) { l.name = text; }, QStringLiteral("name"));
    });
    row->addWidget(m_name);
    row->addWidget(shortDivider());
    m_sizeCaption = ui::makeLabel(QString(), ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    row->addWidget(m_sizeCaption);
    m_sizeHost = new QHBoxLayout;
    m_sizeHost->setSpacing(6);
    row->addLayout(m_sizeHost);
    row->addStretch(1);

    // For wall art the picker is never made and m_frame stays null, so each later use checks it
    // first.
    if (editor.layout().kind != ProductKind::artPanel) {
        m_frame = new QComboBox;
        m_frame->setToolTip(
            QStringLiteral("Choosing this layout in Buy starts with this frame — “Default frame” uses "
                           "the default set in Settings → Frame mouldings"));
        m_frame->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only on a user's choice. Entry 0 is the default frame and stores an
        // empty id; the others are shifted by one, so entry 3 stores the id of m_frames[2]. The
        // bounds check leaves the id empty if the list is shorter than the picker.
        connect(m_frame, &QComboBox::activated, this, [this](int index) {
            std::optional<QUuid> id;
            if (index > 0 && std::size_t(index - 1) < m_frames.size()) id = m_frames[std::size_t(index - 1)].id;
            m_editor.edit(QStringLiteral("Frame"), [&](CustomLayout& l) { l.defaultFrameID = id; });
        });
        row->addWidget(m_frame);
    }

    m_pricing = new ui::Button(QString(), ui::ButtonStyle::Bordered);
    m_pricing->setSymbol(QStringLiteral("tag"));
    m_pricing->setToolTip(
        QStringLiteral("How designs on this layout are priced — a fixed price, or size bands for "
                       "layouts sold at several sizes"));
    connect(m_pricing, &QAbstractButton::clicked, this, &DesignerHeader::openPricing);
    row->addWidget(m_pricing);

    QLabel* badge = ui::makeLabel(kindBadgeText(editor.layout().kind), ui::textFont(ui::TextStyle::Caption),
                                  ui::colors::secondaryLabel());
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 3px 8px;")
                             .arg(ui::colors::quaternaryLabel().name(QColor::HexArgb)));
    row->addWidget(badge);
    row->addWidget(shortDivider());

    m_cancel = new ui::Button(QStringLiteral("Cancel"));
    connect(m_cancel, &QAbstractButton::clicked, this, &DesignerHeader::cancelClicked);
    row->addWidget(m_cancel);
    m_save = new ui::Button(QStringLiteral("Save"), ui::ButtonStyle::Prominent);
    connect(m_save, &QAbstractButton::clicked, this, &DesignerHeader::saveClicked);
    row->addWidget(m_save);

    connect(&editor, &LayoutEditor::layoutChanged, this, &DesignerHeader::follow);
    m_sizeLocked = !editor.layout().lockSize;  // forces the first build
    // Comes last because follow() writes to the name field, the pricing button and the Save button
    // without checking that they exist.
    follow();
}

// The list is kept even without a picker. Items are added in the list's order after the default
// entry, which is what makes the shift by one hold in both directions. Clearing the picker loses
// its choice, so follow() selects the layout's frame again.
void DesignerHeader::setFrames(const std::vector<FrameStyle>& frames) {
    m_frames = frames;
    if (!m_frame) return;
    m_frame->clear();
    m_frame->addItem(QStringLiteral("Default frame"));
    for (const FrameStyle& frame : frames) m_frame->addItem(frame.name);
    follow();
}

// The size fields copy the unit into their callbacks and the suffix label is written once, so a
// refresh alone would keep showing the old unit; the group has to be rebuilt.
void DesignerHeader::setUnits(LengthUnit units) {
    m_units = units;
    rebuildSize();
    follow();
}

// A second call while the popover is open does nothing. The popover deletes itself on closing and
// the QPointer then turns null, which lets the next call build a new one.
void DesignerHeader::openPricing() {
    if (m_pricingPopover) return;
    m_pricingPopover = new ui::Popover(this);
    m_pricingPopover->setAttribute(Qt::WA_DeleteOnClose);
    m_pricingPopover->setContent(new PricingPanel(m_editor));
    m_pricingPopover->showFor(m_pricing, Qt::BottomEdge);
}

void DesignerHeader::follow() {
    const CustomLayout& layout = m_editor.layout();
    // While the field has focus its text is left alone, so a change arriving during typing does
    // not replace the text or move the cursor.
    if (m_name->text() != layout.name && !m_name->hasFocus()) m_name->setText(layout.name);
    // Must run before the refreshers at the end, because a rebuild replaces that list.
    if (layout.lockSize != m_sizeLocked) rebuildSize();
    if (m_frame) {
        // Index 0 stands when the layout has no default frame or its id is not in the list. A
        // match at position 1 selects entry 2; should an id occur twice, the last one wins.
        int index = 0;
        for (std::size_t i = 0; i < m_frames.size(); ++i)
            if (layout.defaultFrameID == m_frames[i].id) index = int(i) + 1;
        // Setting the index in code does not emit activated, so showing the frame never edits the
        // layout.
        m_frame->setCurrentIndex(index);
    }
    m_pricing->setText(pricingSummary(layout));
    m_save->setEnabled(canSave(layout));
    for (const auto& refresh : m_refreshers) refresh();
}

void DesignerHeader::rebuildSize() {
    // Capturing this local reference by reference binds the callbacks to the editor itself, so
    // they stay valid after this method returns.
    LayoutEditor& editor = m_editor;
    m_sizeLocked = editor.layout().lockSize;
    m_sizeCaption->setText(m_sizeLocked ? QStringLiteral("Size") : QStringLiteral("Canvas"));
    // The old group is hidden at once but deleted only from the event loop, so a handler still
    // running in one of its controls can finish.
    if (m_sizeGroup) {
        m_sizeHost->removeWidget(m_sizeGroup);
        m_sizeGroup->hide();
        m_sizeGroup->deleteLater();
    }
    // The callbacks hold bare pointers to fields of the old group and must go before anything can
    // call them again.
    m_refreshers.clear();
    m_sizeGroup = new QWidget;
    auto* row = new QHBoxLayout(m_sizeGroup);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const QFont body = ui::textFont(ui::TextStyle::Body);
    // Each number field goes through here, so it is both placed in the row and refreshed by
    // follow().
    const auto add = [&](NumberEntry* field) {
        m_refreshers.push_back([field] { field->refresh(); });
        row->addWidget(field);
    };
    if (!m_sizeLocked) {
        add(new NumberEntry(
            [&editor] { return editor.layout().aspectW; },
            [&editor](double v) { editor.edit(QStringLiteral("Proportion"), [v](CustomLayout& l) { l.aspectW = v; }); },
            42, Qt::AlignRight, QStringLiteral("W")));
        row->addWidget(ui::makeLabel(QStringLiteral(":"), body, ui::colors::secondaryLabel()));
        add(new NumberEntry(
            [&editor] { return editor.layout().aspectH; },
            [&editor](double v) { editor.edit(QStringLiteral("Proportion"), [v](CustomLayout& l) { l.aspectH = v; }); },
            42, Qt::AlignLeft, QStringLiteral("H")));
        auto* swap = new ui::Button(QString(), ui::ButtonStyle::Borderless);
        swap->setSymbol(QStringLiteral("arrow.left.arrow.right"));
        swap->setToolTip(QStringLiteral("Swap orientation"));
        connect(swap, &QAbstractButton::clicked, &editor, &LayoutEditor::swapOrientation);
        row->addWidget(swap);
        auto* presets = new ui::Button(QStringLiteral("Presets"));
        auto* menu = new QMenu(presets);
        // The preset is copied into the callback; the menu belongs to its button and so disappears
        // with the group.
        for (const AspectPreset& preset : kAspectPresets)
            menu->addAction(QString::fromLatin1(preset.name), &editor,
                            [&editor, preset] { editor.applyAspectPreset(preset); });
        // The menu opens with its top left corner at the button's bottom left, and popup() returns
        // without waiting for a choice.
        connect(presets, &QAbstractButton::clicked, presets,
                [presets, menu] { menu->popup(presets->mapToGlobal(QPoint(0, presets->height()))); });
        row->addWidget(presets);
    } else {
        // Copied so that reading and writing a field use the same unit for as long as the field
        // exists. The layout itself holds inches.
        const LengthUnit units = m_units;
        add(new NumberEntry([&editor, units] { return toUnits(editor.layout().lockedWidthInches, units); },
                            [&editor, units](double v) {
                                editor.edit(QStringLiteral("Size"),
                                            [&](CustomLayout& l) { setLockedWidthInches(l, toInches(v, units)); });
                            },
                            50, Qt::AlignRight, QStringLiteral("W")));
        row->addWidget(ui::makeLabel(QStringLiteral("×"), body, ui::colors::secondaryLabel()));
        add(new NumberEntry([&editor, units] { return toUnits(editor.layout().lockedHeightInches, units); },
                            [&editor, units](double v) {
                                editor.edit(QStringLiteral("Size"),
                                            [&](CustomLayout& l) { setLockedHeightInches(l, toInches(v, units)); });
                            },
                            50, Qt::AlignRight, QStringLiteral("H")));
        row->addWidget(
            ui::makeLabel(lengthSuffix(units), ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel()));
    }
    m_sizeHost->addWidget(m_sizeGroup);
}

}  // namespace corvane::designer
