#include "buy/framed/FramedDesigner.h"

#include "buy/controls/DesignerLayout.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::buy {

FramedDesigner::FramedDesigner(BuyState& state, OptionsParts parts, DesignActions actions, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCardGap);
    m_options = new FramedOptionsPanel(state, std::move(parts), this);
    m_actions = new DesignActionsPanel(state, std::move(actions), this);
    row->addWidget(m_options, 0, Qt::AlignLeft);
    // The options card keeps room for its shadow above and below it: the actions card stands as far in, as the
    // right card of every other designer does, so that it keeps its place when another product is shown.
    const QMarginsF shadow = ui::shadowMargins(optionsCardStyle().shadow);
    auto* actionsColumn = new QVBoxLayout;
    actionsColumn->setContentsMargins(0, int(shadow.top()), 0, int(shadow.bottom()));
    actionsColumn->addWidget(m_actions);
    row->addLayout(actionsColumn, 1);
    connect(&state, &BuyState::rowWidthChanged, this, [this] { applyRowWidth(); });
    connect(&state, &BuyState::designerReservesChanged, this, [this] { applyRowWidth(); });
    applyRowWidth();
}

QSize FramedDesigner::minimumSizeHint() const {
    // The options panel's width is fixed once the row is measured; its least size still tells what its
    // content needs.
    return QSize(m_options->minimumSizeHint().width() + kCardGap + m_actions->minimumSizeHint().width(),
                 QWidget::minimumSizeHint().height());
}

void FramedDesigner::applyRowWidth() {
    if (const std::optional<int> width = sharedOptionsCardWidth(m_state)) {
        m_options->setFixedWidth(*width);
    } else {
        m_options->setMinimumWidth(0);
        m_options->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

}  // namespace corvane::buy
