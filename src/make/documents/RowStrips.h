#pragma once
// A row of the order PDF as unbreakable strips stacked top to bottom (a line of text, a totals row), so that a
// row taller than what a page has left is drawn in parts on consecutive pages, each part a run of its strips.
// The extent (heights only) is what the page split reads; the layout adds how each strip is drawn. Plain
// values, any thread.

#include <cstddef>
#include <functional>
#include <limits>
#include <vector>

class QPainter;

namespace corvane::make {

/// The strips of a row one part draws: `count` strips from `first` (to the end by default).
struct StripRange {
    static constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    std::size_t first = 0;
    std::size_t count = kAll;

    bool operator==(const StripRange&) const = default;
};

struct StripSize {
    double above = 0;  ///< space between it and the strip before; dropped when it begins a part
    double height = 0;
    bool keepWithNext = false;  ///< a part ends after it only when nothing else would fit
};

/// The heights of a row: padding around its strips' column, and the least height of that column beside the
/// row's head (a thumbnail, amounts), which only the part holding the first strip draws.
struct RowExtent {
    double padTop = 0;
    double padBottom = 0;
    double head = 0;
    std::vector<StripSize> strips;

    /// A row that never breaks, `height` high.
    static RowExtent fixed(double height);

    /// One past the last strip of `range`.
    std::size_t end(StripRange range) const;
    /// True when `range` holds every strip.
    bool isWhole(StripRange range) const { return range.first == 0 && end(range) == strips.size(); }
    /// The height of the part that draws `range`.
    double height(StripRange range = {}) const;
    /// The most strips from `first` whose part fits in `room`, ending on a strip kept with the next one only
    /// when nothing else fits; 0 when not even one strip fits.
    std::size_t fitting(std::size_t first, double room) const;
};

/// A row's extent and how it is drawn.
struct RowLayout {
    using Paint = std::function<void(QPainter&, double left, double top)>;

    RowExtent extent;
    std::vector<Paint> strips;  ///< strip i drawn with its top at `top`
    Paint head;                 ///< drawn at the top of the first part's strips' column
    Paint end;                  ///< drawn at the bottom of the part holding the last strip (a rule)

    void addStrip(StripSize size, Paint paint);
    /// Draws `range` from `top` when `painter` is set; returns the part's height.
    double paint(QPainter* painter, StripRange range, double left, double top) const;
};

}  // namespace corvane::make
