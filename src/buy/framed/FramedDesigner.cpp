#include "buy/framed/FramedDesigner.h"

#include "buy/controls/PanelTexts.h"
#include "buy/state/BuyState.h"

#include <QHBoxLayout>

#include <algorithm>

namespace corvane::buy {

FramedDesigner::FramedDesigner(BuyState& state, OptionsParts parts, DesignActions actions, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_options = new FramedOptionsPanel(state, std::move(parts), this);
    m_actions = new DesignActionsPanel(state, std::move(actions), this);
    row->addWidget(m_options, 0, Qt::AlignLeft);
    row->addWidget(m_actions, 1);
    connect(&state, &BuyState::rowWidthChanged, this, [this] { applyRowWidth(); });
    applyRowWidth();
}

QSize FramedDesigner::minimumSizeHint() const {
    const int options = m_options->layout() ? m_options->layout()->minimumSize().width() : 0;
    return QSize(options + 14 + m_actions->minimumSizeHint().width(), QWidget::minimumSizeHint().height());
}

void FramedDesigner::applyRowWidth() {
    if (const std::optional<int> width = optionsPanelWidth(m_state.rowWidth())) {
        // In a narrow window the actions panel keeps the room its buttons need; the options give way
        // instead of running under it.
        const int room = static_cast<int>(m_state.rowWidth()) - 14 - m_actions->minimumSizeHint().width();
        m_options->setFixedWidth(std::max(0, std::min(*width, room)));
    } else {
        m_options->setMinimumWidth(0);
        m_options->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

}  // namespace corvane::buy
