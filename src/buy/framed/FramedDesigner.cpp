#include "buy/framed/FramedDesigner.h"

#include "buy/controls/DesignerLayout.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/BuyState.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::buy {

FramedDesigner::FramedDesigner(BuyState& state, OptionsParts parts, DesignActions actions, QWidget* parent)
    : QWidget(parent), m_state(state) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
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
    connect(&state, &BuyState::actionsCardReserveChanged, this, [this] { applyRowWidth(); });
    // The panels' least widths change with what they show (the options of another kind, a longer button).
    m_options->installEventFilter(this);
    m_actions->installEventFilter(this);
    applyRowWidth();
}

bool FramedDesigner::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == m_options || watched == m_actions) && event->type() == QEvent::LayoutRequest) applyRowWidth();
    return QWidget::eventFilter(watched, event);
}

int FramedDesigner::optionsLeast() const {
    // The panel's own width is fixed once the row is measured: its layout tells what its content needs.
    return m_options->layout() ? m_options->layout()->minimumSize().width() : 0;
}

QSize FramedDesigner::minimumSizeHint() const {
    return QSize(optionsLeast() + 14 + m_actions->minimumSizeHint().width(), QWidget::minimumSizeHint().height());
}

void FramedDesigner::applyRowWidth() {
    if (const std::optional<int> width =
            optionsCardWidth(m_state, optionsLeast(), m_actions->minimumSizeHint().width())) {
        m_options->setFixedWidth(*width);
    } else {
        m_options->setMinimumWidth(0);
        m_options->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

}  // namespace corvane::buy
