/*
 * Turns the studio's framed option groups and wording fields into editable controls bound to the
 * current design. A change of product settings rebuilds all the controls, while a change of design
 * only makes the existing ones re-read their values and the section recheck its visibility. Edits
 * are made on a copy of the stored values, which then replaces them through editDesign().
 */
#include "buy/framed/FramedOptionFields.h"

#include "buy/state/ProductSettings.h"
#include "buy/core/FramedChoices.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::buy {
namespace {

/// One option group's column: its title above a picker of "—" and its entries, showing the stored choice.
QWidget* optionPicker(BuyState& state, const AlbumOptionGroup& group, QWidget* parent) {
    // Set by optionGroupColumn() through the pointer passed to it; the connection below needs it.
    TextPicker* picker = nullptr;
    QWidget* column = optionGroupColumn(
        group,
        textBinding(
            group.id,
            [&state](const QUuid& id) {
                return framedOptionChoice(state.catalogue().settings(), state.design().framedOptionChoices, id);
            },
            [&state](const QString& entry, const QUuid& id) {
                auto choices = state.design().framedOptionChoices;
                setFramedOptionChoice(choices, id, entry);
                state.editDesign([&](BuyDesignSnapshot& edited) { edited.framedOptionChoices = std::move(choices); });
            }),
        &picker, parent);
    // The picker is the receiver, so the connection ends when rebuild() deletes it.
    QObject::connect(&state, &BuyState::designChanged, picker, &TextPicker::refresh);
    return column;
}

}  // namespace

// The layout must be installed before rebuild(), which adds the content through layout().
FramedOptionFields::FramedOptionFields(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
    followProductSettings(state.catalogue(), this, &FramedOptionFields::rebuild);
    connect(&state, &BuyState::designChanged, this, &FramedOptionFields::updateVisibility);
}

// Deleting the old content takes its pickers, fields and their connections along and removes it
// from the layout. On the first call m_content is null and the delete does nothing.
void FramedOptionFields::rebuild() {
    delete m_content;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(10);
    const AppSettings& settings = m_state.catalogue().settings();
    if (!settings.framedOptions.empty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(20);
        for (const AlbumOptionGroup& group : settings.framedOptions)
            row->addWidget(optionPicker(m_state, group, m_content), 0, Qt::AlignTop);
        row->addStretch();
        stack->addLayout(row);
    }
    // The lambdas capture the BuyState behind this reference rather than the local name, so they
    // stay valid after rebuild() returns.
    BuyState& state = m_state;
    for (const AlbumTextField& field : settings.framedTextFields) {
        WordingField* entry = nullptr;
        stack->addWidget(wordingFieldBlock(
            field, [&state](const QUuid& id) { return framedTextValue(state.design().framedTextValues, id); },
            [&state](const QString& text, const QUuid& id) {
                // Changing a copy leaves the design untouched until editDesign() swaps in the
                // whole set.
                auto values = state.design().framedTextValues;
                setFramedTextValue(values, id, text);
                state.editDesign([&](BuyDesignSnapshot& edited) { edited.framedTextValues = std::move(values); });
            },
            m_content, &entry));
        connect(&state, &BuyState::designChanged, entry, &WordingField::refresh);
    }
    // New settings may have added the first field or removed the last, so visibility is decided
    // again here.
    updateVisibility();
}

void FramedOptionFields::updateVisibility() {
    setVisible(showsFramedOptionFields(m_state.catalogue().settings(), currentKind(m_state.design())));
}

}  // namespace corvane::buy
