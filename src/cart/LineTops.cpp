#include "cart/LineTops.h"

#include <algorithm>

namespace corvane::cart {

LineTops::LineTops(const std::vector<int>& heights, int top, int gap) : m_gap(gap) {
    m_tops.resize(heights.size() + 1);
    m_tops[0] = top;
    for (std::size_t i = 0; i < heights.size(); ++i) m_tops[i + 1] = m_tops[i] + heights[i] + gap;
}

int LineTops::firstBelow(int y) const {
    // Bottoms rise with the rows: the first bottom past y is found by halving.
    int low = 0, high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (bottom(middle) > y)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int LineTops::lastAbove(int y) const {
    const auto first = m_tops.begin();
    const auto last = first + count();
    // The first top at or below y; the row before it is the last one above.
    return static_cast<int>(std::lower_bound(first, last, y) - first) - 1;
}

}  // namespace corvane::cart
