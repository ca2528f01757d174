/*
 * Shows the pickers and wording fields of a product type, keeping a change of structure apart from
 * a change of values. showFor() compares the given lists with the copies kept from the last call,
 * runs rebuild() on a difference, and then refreshes the controls through their bindings. The
 * controls sit in one inner box, so a rebuild replaces that box as a whole.
 */
#include "buy/controls/OptionsAndWording.h"

#include "buy/controls/ProductControls.h"
#include "buy/controls/DesignerLayout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::buy {

OptionsAndWording::OptionsAndWording(OptionBinding options, KeyedTextAccess wording, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_wording(std::move(wording)) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
}

void OptionsAndWording::showFor(const std::vector<AlbumOptionGroup>& groups,
                                const std::vector<AlbumTextField>& fields) {
    // Without m_built, a first call with two empty lists would match the empty members and skip
    // rebuild(), which is what hides the widget.
    if (!m_built || groups != m_groups || fields != m_textFields) {
        m_groups = groups;
        m_textFields = fields;
        m_built = true;
        rebuild();
    }
    for (TextPicker* picker : m_pickers) picker->refresh();
    for (WordingField* field : m_fields) field->refresh();
}

void OptionsAndWording::rebuild() {
    // The old controls may have sent the change that led here: they go once it has returned.
    if (m_box) m_box->deleteLater();
    // Emptied at once, because the old controls are still to be deleted and showFor() refreshes
    // whatever is listed here.
    m_pickers.clear();
    m_fields.clear();
    m_box = new QWidget(this);
    m_layout->addWidget(m_box);
    auto* stack = new QVBoxLayout(m_box);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);

    if (!m_groups.empty()) {
        stack->addWidget(halfDivider());
        auto* row = new QHBoxLayout;
        row->setSpacing(24);
        row->setAlignment(Qt::AlignTop);
        for (const AlbumOptionGroup& group : m_groups) {
            TextPicker* picker = nullptr;
            row->addWidget(optionGroupColumn(group, m_options(group.id), &picker));
            m_pickers.push_back(picker);
        }
        row->addStretch();
        stack->addLayout(row);
    }
    if (!m_textFields.empty()) {
        stack->addWidget(halfDivider());
        for (const AlbumTextField& field : m_textFields) {
            WordingField* entry = nullptr;
            stack->addWidget(wordingFieldBlock(field, m_wording.get, m_wording.set, nullptr, &entry));
            m_fields.push_back(entry);
        }
    }
    setVisible(!m_groups.empty() || !m_textFields.empty());
}

}  // namespace corvane::buy
