/*
 * Each change of the compared list is filed by recordComparison(); step() moves sets between the
 * two stacks and raises a flag that makes the next recordComparison() leave both alone.
 */
#include "choose/ComparisonHistory.h"

namespace corvane::choose {

void ComparisonHistory::recordComparison(const Set& previous) {
    if (!m_restoringSelection) {
        if (previous.size() >= 2 && (m_backStack.empty() || m_backStack.back() != previous)) {
            m_backStack.push_back(previous);
            if (m_backStack.size() > limit) m_backStack.erase(m_backStack.begin());
        }
        m_forwardStack.clear();
    }
    // The flag covers a single change: the step's own is skipped, the one after it is filed again.
    m_restoringSelection = false;
}

std::optional<ComparisonHistory::Set> ComparisonHistory::step(std::vector<Set>& from, std::vector<Set>& to,
                                                              const Set& current) {
    if (from.empty()) return std::nullopt;
    Set taken = std::move(from.back());
    from.pop_back();
    // No trimming: a step only moves sets between the stacks, so together they never pass the limit.
    if (current.size() > 1) to.push_back(current);
    // Raised only once a set was taken; a step on an empty stack returns earlier, so the next real
    // change is still recorded.
    m_restoringSelection = true;
    return taken;
}

std::optional<ComparisonHistory::Set> ComparisonHistory::goBackInComparisons(const Set& current) {
    return step(m_backStack, m_forwardStack, current);
}

std::optional<ComparisonHistory::Set> ComparisonHistory::goForwardInComparisons(const Set& current) {
    return step(m_forwardStack, m_backStack, current);
}

void ComparisonHistory::clear() {
    m_backStack.clear();
    m_forwardStack.clear();
    m_restoringSelection = false;
}

}  // namespace corvane::choose
