/*
 * Finds the rows a reorder can leave in place, so that only the others have to be moved.
 */
#include "store/lists/DiffingListModel.h"

namespace corvane::store::rowdiff {

std::vector<bool> longestIncreasing(const std::vector<int>& values) {
    // Patience sorting: tails[k] is the index of the smallest value ending an increasing run of length k + 1.
    std::vector<std::size_t> tails;
    // The index before each value in its run, or -1 at a run's start; tails alone cannot give the
    // run back, as its slots get overwritten.
    std::vector<std::ptrdiff_t> previous(values.size(), -1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto slot = std::lower_bound(tails.begin(), tails.end(), values[i],
                                           [&](std::size_t t, int value) { return values[t] < value; });
        if (slot != tails.begin()) previous[i] = static_cast<std::ptrdiff_t>(*(slot - 1));
        if (slot == tails.end())
            tails.push_back(i);
        else
            *slot = i;
    }
    std::vector<bool> member(values.size(), false);
    // Walks back from the longest run's end: 2, 0, 1, 3 flags 3, 1 and 0, so only the first row
    // moves.
    for (auto i = tails.empty() ? std::ptrdiff_t{-1} : static_cast<std::ptrdiff_t>(tails.back()); i >= 0;
         i = previous[static_cast<std::size_t>(i)])
        member[static_cast<std::size_t>(i)] = true;
    return member;
}

}  // namespace corvane::store::rowdiff
