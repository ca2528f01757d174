#pragma once
// The framed designer's row under the preview, for the framed, print, canvas and wall-art categories: the
// options panel as wide as every designer's options card (sharedOptionsCardWidth; its natural width before
// the row is measured) and the actions panel in the rest, 14 points apart. Main thread.

#include "buy/framed/DesignActionsPanel.h"
#include "buy/framed/FramedOptionsPanel.h"

#include <QWidget>

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

class FramedDesigner : public QWidget {
    Q_OBJECT
public:
    FramedDesigner(BuyState& state, OptionsParts parts, DesignActions actions, QWidget* parent = nullptr);

    FramedOptionsPanel* optionsPanel() const { return m_options; }
    DesignActionsPanel* actionsPanel() const { return m_actions; }

    /// The room the options' controls need to be shown whole beside the actions' buttons, whatever width the
    /// row has given the options so far.
    QSize minimumSizeHint() const override;

private:
    void applyRowWidth();

    BuyState& m_state;
    FramedOptionsPanel* m_options;
    DesignActionsPanel* m_actions;
};

}  // namespace corvane::buy
