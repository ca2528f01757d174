#include "cart/footer/TotalsColumn.h"

#include "ui/Tokens.h"

#include <QGridLayout>
#include <QLabel>

namespace corvane::cart {

TotalsColumn::TotalsColumn(QWidget* parent) : QWidget(parent) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(3);
    // The stretching first column pushes the labels and amounts to the trailing edge.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnMinimumWidth(2, 110);
}

void TotalsColumn::setRows(const std::vector<TotalsRow>& rows) {
    if (rows == m_rows) return;
    m_rows = rows;
    while (m_labels.size() < rows.size()) {
        const int row = static_cast<int>(m_labels.size());
        auto* label = new QLabel(this);
        auto* value = new QLabel(this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(110);
        m_grid->addWidget(label, row, 1);
        m_grid->addWidget(value, row, 2);
        m_labels.emplace_back(label, value);
    }
    for (std::size_t i = 0; i < m_labels.size(); ++i) {
        auto [label, value] = m_labels[i];
        const bool shown = i < rows.size();
        label->setVisible(shown);
        value->setVisible(shown);
        if (!shown) continue;
        const TotalsRow& row = rows[i];
        const QFont font = ui::textFont(row.strong ? ui::TextStyle::Headline : ui::TextStyle::Subheadline);
        label->setFont(font);
        value->setFont(font);
        QPalette look = label->palette();
        look.setColor(QPalette::WindowText, row.strong ? ui::colors::label() : ui::colors::secondaryLabel());
        label->setPalette(look);
        label->setText(row.label);
        value->setText(row.value);
    }
}

}  // namespace corvane::cart
