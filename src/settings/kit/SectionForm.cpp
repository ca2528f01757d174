/*
 * Builds a settings form row by row: the constructor puts a grid on the owner widget, and each add
 * call appends one row below the last.
 */
#include "settings/kit/SectionForm.h"

#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

namespace corvane::settings {

QLabel* helpText(const QString& text) {
    QLabel* label = ui::makeLabel(text, ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    label->setWordWrap(true);
    return label;
}

QLabel* subheading(const QString& text, bool caption) {
    return ui::makeLabel(text,
                         ui::textFont(caption ? ui::TextStyle::Caption : ui::TextStyle::Subheadline, QFont::DemiBold),
                         ui::colors::label());
}

// The control column takes all spare width, so the label column stays as wide as its longest
// label.
SectionForm::SectionForm(QWidget* owner) : m_grid(new QGridLayout(owner)) {
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setColumnStretch(1, 1);
}

QLabel* SectionForm::addRow(const QString& label, QWidget* control) {
    QLabel* title = ui::makeLabel(label, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    // No buddy: it would read the "&" of "Black & white contrast" as a shortcut marker.
    if (control->accessibleName().isEmpty()) control->setAccessibleName(label);
    // Read once before either widget is added: placing the title grows the grid, and a second
    // rowCount() would put the control one row lower.
    const int row = m_grid->rowCount();
    m_grid->addWidget(title, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addWidget(control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    return title;
}

void SectionForm::addWide(QWidget* widget) { m_grid->addWidget(widget, m_grid->rowCount(), 0, 1, 2); }

}  // namespace corvane::settings
