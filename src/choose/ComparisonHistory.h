#pragma once
// The short history of the comparison sets the Choose screen has shown, for its Previous and Next buttons:
// the sets left behind (oldest first, at most six) and the sets left by going back. Only sets of two or
// more photos are kept: a single photo is a step through the strip, not a comparison worth returning to.
// A plain value owned by the Choose screen's controller and emptied whenever the section is entered or
// left; main thread.

#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::choose {

class ComparisonHistory {
public:
    using Set = std::vector<QUuid>;
    /// The most sets kept in the back stack.
    static constexpr std::size_t limit = 6;

    ComparisonHistory() = default;
    /// A history kept elsewhere between steps (the Buy screen keeps its stacks in its state).
    ComparisonHistory(std::vector<Set> backStack, std::vector<Set> forwardStack, bool restoringSelection)
        : m_backStack(std::move(backStack)),
          m_forwardStack(std::move(forwardStack)),
          m_restoringSelection(restoringSelection) {}

    /// Earlier sets, oldest first.
    const std::vector<Set>& backStack() const { return m_backStack; }
    /// Sets left by going back, the most recently left last.
    const std::vector<Set>& forwardStack() const { return m_forwardStack; }
    /// True from a step back or forward until the change it made has been recorded.
    bool restoringSelection() const { return m_restoringSelection; }
    /// True when neither stack holds a set (the buttons are hidden).
    bool isEmpty() const { return m_backStack.empty() && m_forwardStack.empty(); }

    /// The compared list changed; `previous` is the list before the change. Unless the change is a step
    /// back or forward, keeps `previous` when it holds two or more photos and differs from the newest
    /// entry (dropping the oldest beyond the limit), and forgets the forward sets.
    void recordComparison(const Set& previous);
    /// Takes the newest earlier set, to be compared next; `current` (the set compared now) waits in the
    /// forward stack when it holds two or more photos. None, and nothing changes, when there is no
    /// earlier set.
    std::optional<Set> goBackInComparisons(const Set& current);
    /// The mirror image of going back: takes the newest forward set; `current` joins the back stack.
    std::optional<Set> goForwardInComparisons(const Set& current);
    /// Ends a step back or forward that changed nothing (the restored set was the one compared already),
    /// so that the next real change is recorded.
    void endRestoring() { m_restoringSelection = false; }
    /// Both stacks empty, no step in progress.
    void clear();

private:
    std::optional<Set> step(std::vector<Set>& from, std::vector<Set>& to, const Set& current);

    std::vector<Set> m_backStack;
    std::vector<Set> m_forwardStack;
    bool m_restoringSelection = false;
};

}  // namespace corvane::choose
