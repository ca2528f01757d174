#include "cart/footer/TotalsColumn.h"

#include "ui/KeepPlace.h"
#include "ui/Tokens.h"

#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace corvane::cart {
namespace {

/// The longest list `totalsRows` gives (an order with an adjustment and a payment): how many rows, and how many
/// of them in the larger type.
struct MostRows {
    int rows = 0;
    int strong = 0;
};

MostRows mostRows() {
    store::OrderTotals totals;
    totals.adjustment = 1;
    const std::vector<TotalsRow> rows = totalsRows(totals, 1, 1, AppSettings{});
    return {int(rows.size()), int(std::ranges::count_if(rows, &TotalsRow::strong))};
}

QFont rowFont(bool strong) { return ui::textFont(strong ? ui::TextStyle::Headline : ui::TextStyle::Subheadline); }

/// The height a row's labels take in `font`.
int rowHeight(const QFont& font) {
    QLabel probe;
    probe.setFont(font);
    probe.setText(QStringLiteral("Balance due"));
    return probe.sizeHint().height();
}

}  // namespace

TotalsColumn::TotalsColumn(QWidget* parent) : QWidget(parent) {
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(3);
    // The stretching first column pushes the labels and amounts to the trailing edge.
    m_grid->setColumnStretch(0, 1);
    m_grid->setColumnMinimumWidth(2, 110);
    // The rows stand at the top; the room below them is the rows a longer list would show.
    const MostRows most = mostRows();
    m_grid->setRowStretch(most.rows, 1);
    m_mostRowsHeight = (most.rows - most.strong) * rowHeight(rowFont(false)) + most.strong * rowHeight(rowFont(true)) +
                       (most.rows - 1) * m_grid->verticalSpacing();
    // Hidden while the cart is empty, it keeps its room: the first line added and the last removed leave the
    // controls around it where they were.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::keepPlaceWhenHidden(this);
}

QSize TotalsColumn::sizeHint() const {
    const QSize shown = QWidget::sizeHint();
    return {shown.width(), std::max(m_mostRowsHeight, shown.height())};
}

QSize TotalsColumn::minimumSizeHint() const { return {QWidget::minimumSizeHint().width(), sizeHint().height()}; }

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
        const QFont font = rowFont(row.strong);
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
