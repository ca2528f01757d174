/*
 * Builds a row of text fields for each box and ties each field to the design through a getter and
 * a setter that name the box by its identifier. Typing goes through the setter into the state, and
 * the state's designChanged signal brings the fields back to the stored text through refresh().
 * The rows are made once, in the constructor, so another set of boxes needs a new list.
 */
#include "buy/controls/LayoutWordingList.h"

#include "buy/controls/DesignChoices.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::buy {
namespace {

/// The binding of line `line` of the box `box` (-1: its whole wording) of the current design.
TextBinding layoutWordingBinding(BuyState& state, const QUuid& box, int line) {
    // The lambdas copy the identifier but hold the state by reference, so the state must outlive
    // the field that uses them.
    if (line < 0)
        return {[&state, box] { return layoutTextValue(state, box); },
                [&state, box](const QString& text) { setLayoutTextValue(state, box, text); }};
    return {[&state, box, line] { return layoutTextLine(state, box, line); },
            [&state, box, line](const QString& text) { setLayoutTextLine(state, box, line, text); }};
}

}  // namespace

LayoutWordingList::LayoutWordingList(BuyState& state, std::vector<LayoutText> boxes, QWidget* parent)
    : QWidget(parent), m_state(state), m_boxes(std::move(boxes)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(
        new ui::SymbolLabel(QStringLiteral("textformat"), QStringLiteral("Wording"),
                            ui::textFont(ui::TextStyle::Subheadline, QFont::DemiBold), ui::colors::label(), this),
        0, Qt::AlignLeft);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        const LayoutText& box = m_boxes[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        // A lone box goes without a number; from two boxes on, index 0 shows 1, index 1 shows 2.
        if (m_boxes.size() >= 2) {
            auto* number = ui::makeLabel(QString::number(i + 1), ui::textFont(ui::TextStyle::Caption, QFont::Bold),
                                         ui::colors::secondaryLabel(), this);
            number->setFixedWidth(16);
            number->setAlignment(Qt::AlignRight | Qt::AlignTop);
            number->setContentsMargins(0, 4, 0, 0);
            row->addWidget(number, 0, Qt::AlignTop);
        }
        auto* fields = new QVBoxLayout;
        fields->setSpacing(6);
        const bool twoLines = box.lines >= 2;
        for (int line = 0; line < (twoLines ? 2 : 1); ++line) {
            auto* field = new BoundTextField(layoutWordingBinding(m_state, box.id, twoLines ? line : -1), this);
            field->setMaximumWidth(320);
            // No wider than the narrowest options card holds beside a box's number: a layout with wording
            // chosen asks the card for no more room than the other layouts.
            field->setMinimumWidth(150);
            field->setPlaceholderText(twoLines ? QStringLiteral("Line %1").arg(line + 1) : box.placeholder);
            fields->addWidget(field);
            // A two-line box adds two entries with the same identifier, which is how fields()
            // finds them again.
            m_entries.push_back(Entry{box.id, field});
        }
        row->addLayout(fields);
        row->addStretch(1);
        column->addLayout(row);
    }
    connect(&state, &BuyState::designChanged, this, [this] { refresh(); });
    refresh();
}

std::vector<QLineEdit*> LayoutWordingList::fields(std::size_t index) const {
    std::vector<QLineEdit*> out;
    // An index past the last box gives an empty list.
    if (index >= m_boxes.size()) return out;
    for (const Entry& entry : m_entries)
        if (entry.box == m_boxes[index].id) out.push_back(entry.field);
    return out;
}

void LayoutWordingList::refresh() {
    for (const Entry& entry : m_entries) entry.field->refresh();
}

}  // namespace corvane::buy
