/*
 * Keeps the comparison history and the customer screen's copy in step with the state's compare
 * session. narrow, clear and step change the list in that session; its idsChanged signal comes
 * back here, where the list left behind is recorded and the window updated. The stacks live in the
 * Buy session, so history() builds a working copy of them and keep() writes it back.
 */
#include "buy/display/PhotoCompare.h"

#include "buy/display/CustomerDisplay.h"
#include "buy/state/BuyState.h"
#include "choose/ComparisonMirror.h"
#include "model/IdHash.h"
#include "render/display/CompareWindowController.h"
#include "render/display/PresentationController.h"
#include "store/StudioCatalogue.h"

#include <QWidget>

#include <algorithm>

namespace corvane::buy {

// m_before starts as the list already in the session, so the first signal can be told from a real
// change.
PhotoCompare::PhotoCompare(BuyState& state, const ui::SectionContext& context, CustomerDisplay& display,
                           QObject* parent)
    : QObject(parent), m_state(state), m_context(context), m_display(display), m_before(state.photoCompare().ids()) {
    state.setPhotoCompareContent([this, factory = choose::compareViewFactory(state.photoCompare(), context)](
                                     const display::CompareContentOptions& options) {
        std::unique_ptr<QWidget> view = factory(options);
        // An entry turns null once its closed window has been deleted, so old entries are dropped
        // before the new view is added.
        std::erase_if(m_views, [](const QPointer<QWidget>& built) { return built.isNull(); });
        if (view) m_views.emplace_back(view.get());
        return view;
    });
    connect(&state.photoCompare(), &choose::CompareSession::idsChanged, this, &PhotoCompare::idsChanged);
    connect(&state.session(), &BuySession::compareBackStackChanged, this, &PhotoCompare::historyChanged);
    connect(&state.session(), &BuySession::compareForwardStackChanged, this, &PhotoCompare::historyChanged);
    connect(&state.catalogue(), &store::StudioCatalogue::singleScreenOnlyChanged, this,
            &PhotoCompare::updatePhotoCompareWindow);
}

PhotoCompare::~PhotoCompare() {
    m_state.photoCompareWindow().close();
    // The session the views show goes with the state, possibly before the event loop deletes the closed
    // window: the views go now.
    for (const QPointer<QWidget>& view : m_views) delete view.data();
    // The factory captures this object, so the state must let go of it here.
    m_state.setPhotoCompareContent({});
}

// The compared order is kept: with A, B and C compared and C highlighted, a double-click on A
// leaves A, C. Highlighted photos that are no longer compared drop out.
void PhotoCompare::narrow(const QUuid& id) {
    choose::CompareSession& compare = m_state.photoCompare();
    IdSet keep = compare.highlighted();
    keep.insert(id);
    std::vector<QUuid> kept;
    std::copy_if(compare.ids().begin(), compare.ids().end(), std::back_inserter(kept),
                 [&](const QUuid& compared) { return keep.contains(compared); });
    // Empty only when neither the photo nor a highlighted one is in the list; the photo then
    // becomes the whole comparison.
    if (kept.empty()) kept = {id};
    compare.setHighlighted({});
    compare.setHighlightAnchor(std::nullopt);
    compare.setIDs(std::move(kept));
}

void PhotoCompare::clear() { m_state.photoCompare().clear(); }

choose::ComparisonHistory PhotoCompare::history() const {
    return {m_state.session().compareBackStack(), m_state.session().compareForwardStack(),
            m_state.session().restoringCompare()};
}

void PhotoCompare::keep(const choose::ComparisonHistory& history) {
    m_state.session().setCompareBackStack(history.backStack());
    m_state.session().setCompareForwardStack(history.forwardStack());
    m_state.session().setRestoringCompare(history.restoringSelection());
}

void PhotoCompare::idsChanged() {
    // The session announces every assignment; a history step is taken only when the list really changed.
    const std::vector<QUuid>& now = m_state.photoCompare().ids();
    if (now == m_before) return;
    // m_before moves on at once, while left keeps the previous list for the history.
    const std::vector<QUuid> left = std::exchange(m_before, now);
    choose::ComparisonHistory steps = history();
    steps.recordComparison(left);
    keep(steps);
    updatePhotoCompareWindow();
}

void PhotoCompare::goBack() { step(&choose::ComparisonHistory::goBackInComparisons); }

void PhotoCompare::goForward() { step(&choose::ComparisonHistory::goForwardInComparisons); }

void PhotoCompare::step(StepFn move) {
    choose::ComparisonHistory steps = history();
    const auto entry = (steps.*move)(m_state.photoCompare().ids());
    // The move worked on a copy, so without an entry nothing has changed.
    if (!entry) return;
    // Stored before setIDs, because idsChanged rebuilds the history from the session, restoring
    // mark included, and must find it as it is after the step.
    keep(steps);
    m_state.photoCompare().setIDs(*entry);
}

void PhotoCompare::updatePhotoCompareWindow() {
    const auto customer = m_display.customerScreen();
    const auto main = platform::ScreenDirectory::mainScreen();
    if (!m_state.photoCompare().ids().empty() && customer && main) {
        if (m_state.presenter().isPresenting()) {
            // The product (or the product comparison) gives way to the photos.
            m_state.session().setPresentingCompare(false);
            m_state.presenter().dismiss();
        }
        // Also reached when the list changes during a comparison, so the window may already be
        // open.
        m_state.photoCompareWindow().open(*main, customer);
        return;
    }
    m_state.photoCompareWindow().close();
    // Comes after the close, so that the copy has been told to go before the product claims the
    // customer screen.
    m_display.updateCustomerDisplay();
}

// Unlike updatePhotoCompareWindow, this does not hand the screen back to the product, and the
// compared list stays as it is.
void PhotoCompare::screenDisappeared() { m_state.photoCompareWindow().close(); }

}  // namespace corvane::buy
