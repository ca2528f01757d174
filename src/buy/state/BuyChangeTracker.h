#pragma once
// The Buy screen's reactions to changes of its own values that belong to the state itself: the selected
// opening kept inside the current design when the category or framed kind changes, the Designs pane's
// selection ended when the order book's saved designs are replaced from outside it, a placed photo taken out of the
// designs when its decision leaves the strip's filter, the true-size view ended with the customer display. It also
// announces the decisions of the design's photos with their old and new value. Made and owned by BuyState; each
// reaction runs once per change, never for the values the state starts with. Main thread.

#include "model/BuyDesignSnapshot.h"
#include "model/ImageItem.h"

#include <QObject>
#include <QUuid>

#include <map>

namespace corvane::buy {

class BuyState;

class BuyChangeTracker : public QObject {
    Q_OBJECT
public:
    explicit BuyChangeTracker(BuyState& state);

private:
    /// Another category or framed kind keeps the selected opening inside its design.
    void followDesign(const BuyDesignSnapshot& from, const BuyDesignSnapshot& to);
    void followDecisions();
    /// The designs replaced from outside the pane (a Folio opened or new): no selection, no current design
    /// and the comparison closed. The pane's own edits end nothing.
    void designsReplaced();
    void followCustomerDisplayMode();

    BuyState& m_state;
    std::map<QUuid, Decision> m_decisions;
};

}  // namespace corvane::buy
