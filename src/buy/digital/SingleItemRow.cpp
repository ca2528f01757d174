/*
 * Lays out a product row that moves its price and Add button to a second line when narrow, and a
 * column of such rows. On each resize the row compares its inner width with contentWidth(true),
 * and arrange() moves the same three widgets between grid cells. The column takes its least height
 * from stackedHeight() of its rows, not from how they stand, so wrapping does not change it.
 */
#include "buy/digital/SingleItemRow.h"

#include "buy/digital/DigitalPanels.h"
#include "ui/Button.h"
#include "ui/ElidedLabel.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::buy {
namespace {

constexpr int kGap = 14;
constexpr int kSymbolWidth = 34;
constexpr int kLineGap = 8;

ui::CardStyle rowStyle() {
    ui::CardStyle style = digitalPanelStyle();
    style.border = Qt::transparent;
    style.borderWidth = 0;
    return style;
}

}  // namespace

SingleItemRow::SingleItemRow(const QString& name, const QString& price, QWidget* parent)
    : ui::Card(rowStyle(), parent) {
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGap);
    m_grid->setVerticalSpacing(kLineGap);
    // The column between the names and the price takes what is left, so the price and Add keep to the edge.
    m_grid->setColumnStretch(2, 1);
    body()->addLayout(m_grid);

    auto* symbol = new ui::SymbolIcon(QStringLiteral("play.square.stack"), ui::textSize(ui::TextStyle::Title2),
                                      ui::colors::secondaryLabel(), this);
    symbol->setFixedWidth(kSymbolWidth);
    m_symbol = symbol;

    m_names = new QWidget(this);
    auto* names = new QVBoxLayout(m_names);
    names->setContentsMargins(0, 0, 0, 0);
    names->setSpacing(2);
    names->addWidget(new ui::ElidedLabel(name, ui::TextStyle::Headline, ui::colors::label(), m_names));
    names->addWidget(ui::makeLabel(QStringLiteral("Single item · no files"), ui::textFont(ui::TextStyle::Caption),
                                   ui::colors::secondaryLabel(), m_names));

    m_buy = new QWidget(this);
    auto* buy = new QHBoxLayout(m_buy);
    buy->setContentsMargins(0, 0, 0, 0);
    buy->setSpacing(kGap);
    buy->addWidget(ui::makeLabel(price, ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel(), m_buy), 0,
                   Qt::AlignVCenter);
    m_add = new ui::Button(QStringLiteral("Add"));
    m_add->setSymbol(QStringLiteral("plus"));
    buy->addWidget(m_add, 0, Qt::AlignVCenter);

    // This is the one-line form that m_stacked = false stands for; arrange() returns early when
    // the form is unchanged, so the two must agree.
    m_grid->addWidget(m_symbol, 0, 0, Qt::AlignVCenter);
    m_grid->addWidget(m_names, 0, 1);
    m_grid->addWidget(m_buy, 0, 3, Qt::AlignVCenter);
}

// The lead is the symbol and its gap, 34 + 14 = 48. With names 150 wide and the price with Add
// 120, one line needs 48 + 150 + 14 + 120 = 332; if the names can shrink to 90, two lines need 48
// + 120 = 168.
int SingleItemRow::contentWidth(bool oneLine) const {
    const int buy = m_buy->sizeHint().width();
    const int lead = kSymbolWidth + kGap;
    if (oneLine) return lead + m_names->sizeHint().width() + kGap + buy;
    return lead + std::max(m_names->minimumSizeHint().width(), buy);
}

// Worked out from size hints rather than the current layout, so it gives the two-line height even
// while the row stands on one. Names 36 high and a price line of 28 make 36 + 8 + 28 = 72, plus
// the margins.
int SingleItemRow::stackedHeight() const {
    const QMargins margins = body()->contentsMargins();
    const int lines = m_names->sizeHint().height() + kLineGap + m_buy->sizeHint().height();
    return std::max(m_symbol->sizeHint().height(), lines) + margins.top() + margins.bottom();
}

// Asking for the one-line width here would keep a layout from ever making the row narrow enough to
// stack.
QSize SingleItemRow::minimumSizeHint() const {
    const QMargins margins = body()->contentsMargins();
    return QSize(contentWidth(false) + margins.left() + margins.right(), ui::Card::minimumSizeHint().height());
}

void SingleItemRow::resizeEvent(QResizeEvent* event) {
    ui::Card::resizeEvent(event);
    const QMargins margins = body()->contentsMargins();
    arrange(width() - margins.left() - margins.right() < contentWidth(true));
}

void SingleItemRow::arrange(bool stacked) {
    if (stacked == m_stacked) return;
    m_stacked = stacked;
    // removeWidget only takes the widgets out of the grid; they stay children of the row and go
    // back in at other cells.
    m_grid->removeWidget(m_symbol);
    m_grid->removeWidget(m_names);
    m_grid->removeWidget(m_buy);
    if (stacked) {
        m_grid->addWidget(m_symbol, 0, 0, 2, 1, Qt::AlignVCenter);
        m_grid->addWidget(m_names, 0, 1, 1, 3);
        m_grid->addWidget(m_buy, 1, 1, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        m_grid->addWidget(m_symbol, 0, 0, Qt::AlignVCenter);
        m_grid->addWidget(m_names, 0, 1);
        m_grid->addWidget(m_buy, 0, 3, Qt::AlignVCenter);
    }
}

SingleItemRows::SingleItemRows(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(kLineGap);
    m_column->setAlignment(Qt::AlignTop);
}

// The layout makes the row a child of this widget, so m_rows only points at rows the widget tree
// owns.
void SingleItemRows::addRow(SingleItemRow* row) {
    m_column->addWidget(row);
    m_rows.push_back(row);
    updateGeometry();
}

QSize SingleItemRows::minimumSizeHint() const {
    int height = 0;
    for (const SingleItemRow* row : m_rows) height += row->stackedHeight();
    // Gaps lie only between rows: three rows of 100 make 300 + 2 * 8 = 316.
    if (!m_rows.empty()) height += kLineGap * int(m_rows.size() - 1);
    return QWidget::minimumSizeHint().expandedTo(QSize(0, height));
}

}  // namespace corvane::buy
