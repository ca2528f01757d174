#pragma once
// The order PDF's page split: the blocks of an order distributed over A4 pages by their fixed heights, with
// room kept on the last page for the closing section (order notes, totals, payments, footer text). Given
// the heights the rows take when laid out, no row gets less room than it takes, and a row or a closing
// section taller than a page carries on over the next pages. The same order always gives the same pages.
// Pure functions on values, any thread.

#include "make/documents/OrderBlocks.h"
#include "make/documents/RowStrips.h"
#include "model/AppSettings.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::make {

/// The page and its fixed parts, in points (1/72 inch).
namespace page {
inline constexpr double kWidth = 595;
inline constexpr double kHeight = 842;
inline constexpr double kPadding = 36;
inline constexpr double kContentHeight = kHeight - 2 * kPadding;  // 770
inline constexpr double kContentWidth = kWidth - 2 * kPadding;    // 523
inline constexpr double kLaterHeader = 50;
inline constexpr double kColumnHeader = 22;
}  // namespace page

/// Millimetres to points.
double pointsFromMM(double millimetres);

/// The vertical budget of one order's pages.
struct PageBudget {
    double topLetterhead = 0;     ///< kept free at the top of every page
    double bottomLetterhead = 0;  ///< kept free at the bottom of every page
    double usable = 0;            ///< content height less both letterhead spaces
    double firstHeader = 0;       ///< the first page's header, logo and customer line included
    double closing = 0;           ///< the closing section of the last page

    /// Room for blocks under a page header of `header` points and the column header.
    double capacity(double header) const { return usable - header - page::kColumnHeader; }
};

/// What the budget of an order depends on besides its blocks.
struct PageInputs {
    const AppSettings* settings = nullptr;
    QString orderNotes;
    QString customerName;
    std::size_t paymentCount = 0;
};

PageBudget pageBudget(const PageInputs& inputs);

/// What the drawing tells the page split: the extent of each block's row and of the closing section as laid
/// out, and the heights of the page's own parts as drawn.
struct PageMeasure {
    std::function<RowExtent(const PDFBlock&)> row;
    RowExtent closing;       ///< its bottom padding is the least space between it and the footer line
    double firstHeader = 0;  ///< the first page's header with the column header
    double laterHeader = 0;  ///< a later page's header with the column header
    double footer = 0;       ///< the footer line with the least space above it
};

/// One page of the plan: its blocks, whether it carries the first-page header, and the part of the closing
/// section it carries, if any.
struct PlannedPage {
    std::vector<PDFBlock> blocks;
    bool isFirst = false;
    std::optional<StripRange> closing;
};

/// The pages of `blocks`: a heading never ends a page apart from its first row; a block that does not fit
/// under the rows of a page goes to the next one; an order without blocks has one page; the last page is a
/// page without blocks when the closing section does not fit under the last rows.
/// Without `measure`, every block reserves its fixed height and a block taller than a page stands alone on
/// one. With it, a block reserves the larger of its fixed height and the height its row takes, no page holds
/// more than the room between its header and its footer line, and a row or closing section taller than a
/// page starts on a page of its own and carries on over the next ones, broken between its strips.
std::vector<PlannedPage> planPages(const std::vector<PDFBlock>& blocks, const PageBudget& budget,
                                   const PageMeasure* measure = nullptr);

}  // namespace corvane::make
