/*
 * Listens to the Buy state, its photo comparison, the photo store and the order book, and corrects
 * values that a change there has left out of step. Several signals lead to one check, which
 * compares the decisions of the design's photos with those it last saw.
 */
#include "buy/state/BuyChangeTracker.h"

#include "buy/state/BuyState.h"
#include "buy/state/DesignPhotos.h"
#include "buy/state/DesignSlots.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"

#include <algorithm>

namespace corvane::buy {

// The starting decisions are stored before anything is connected, so the first signal is compared
// with them and not with an empty map. The state must already have its comparison, photos and
// orders when it makes the tracker.
BuyChangeTracker::BuyChangeTracker(BuyState& state) : m_state(state), m_decisions(designPhotoDecisions(state)) {
    connect(&state, &BuyState::designChanged, this, &BuyChangeTracker::followDesign);
    connect(&state, &BuyState::albumChanged, this, &BuyChangeTracker::followDecisions);
    connect(&state.photoCompare(), &choose::CompareSession::idsChanged, this, &BuyChangeTracker::followDecisions);
    connect(&state.photos(), &store::PhotoLibrary::itemsChanged, this, &BuyChangeTracker::followDecisions);
    connect(&state.orders(), &store::OrderBook::savedDesignsReplaced, this, &BuyChangeTracker::designsReplaced);
    connect(&state, &BuyState::customerDisplayModeRawChanged, this, &BuyChangeTracker::followCustomerDisplayMode);
}

void BuyChangeTracker::followDesign(const BuyDesignSnapshot& from, const BuyDesignSnapshot& to) {
    // The opening is clamped first, so the decisions are gathered with a valid selection.
    if (from.category != to.category || from.framedKind != to.framedKind) clampSelectedCell(m_state);
    followDecisions();
}

void BuyChangeTracker::followDecisions() {
    std::map<QUuid, Decision> decisions = designPhotoDecisions(m_state);
    if (decisions == m_decisions) return;
    // The new map is stored before the signal and the removals, since either may change a design
    // and lead back here; the nested call then compares with current values. This loop goes on
    // over its own copies.
    const std::map<QUuid, Decision> from = std::exchange(m_decisions, decisions);
    Q_EMIT m_state.designPhotoDecisionsChanged(from, decisions);

    // While the strip shows one decision, a placed photo moved to another decision leaves the designs;
    // photos placed just now (not in the old map) stay whatever their decision.
    const std::optional<Decision> filter = m_state.session().photoFilter();
    if (!filter) return;
    for (const auto& [id, decision] : decisions) {
        const auto old = from.find(id);
        // With the filter at yes, a placed photo going from yes to another decision is removed,
        // while one going to yes stays.
        if (old != from.end() && decision != *filter && decision != old->second) removePhotoFromDesigns(m_state, id);
    }
}

void BuyChangeTracker::designsReplaced() {
    m_state.session().setCompareSelection({});
    m_state.setCurrentDesignID(std::nullopt);
    m_state.session().setShowCompare(false);
}

void BuyChangeTracker::followCustomerDisplayMode() {
    const QString& mode = m_state.customerDisplayModeRaw();
    // Switching between these two modes keeps the true-size view; any other value ends it.
    if (mode != QLatin1String("on") && mode != QLatin1String("pinned")) m_state.setActualSizeOverride(false);
}

}  // namespace corvane::buy
