#pragma once
// Where the rows of a list of lines stand from top to bottom: the top of each row, given the rows' heights in
// order, a margin above the first row and a gap between rows, and which rows a band of the list crosses. A
// plain value; the cart's list of lines keeps one and makes it again when a height or the order changes.

#include <vector>

namespace corvane::cart {

class LineTops {
public:
    LineTops() = default;
    /// Rows of `heights` in order, the first at `top`, `gap` apart.
    LineTops(const std::vector<int>& heights, int top, int gap);

    int count() const { return static_cast<int>(m_tops.size()) - 1; }
    /// The top of `row` (0 ≤ row ≤ count(); the top of row count() is where a row after the last would stand).
    int top(int row) const { return m_tops[static_cast<std::size_t>(row)]; }
    /// The bottom of `row` (0 ≤ row < count()): its top plus its height.
    int bottom(int row) const { return top(row + 1) - m_gap; }
    /// The first row whose bottom lies below `y`, or count() when none does.
    int firstBelow(int y) const;
    /// The last row whose top lies above `y`, or -1 when none does.
    int lastAbove(int y) const;

private:
    std::vector<int> m_tops{0};
    int m_gap = 0;
};

}  // namespace corvane::cart
