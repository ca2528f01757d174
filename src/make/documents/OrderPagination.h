#pragma once
// The order PDF's page split: the blocks of an order distributed over A4 pages by their fixed heights, with
// room kept on the last page for the closing section (order notes, totals, payments, footer text). Nothing
// is measured, so the same order always gives the same pages. Pure functions on values, any thread.

#include "make/documents/OrderBlocks.h"
#include "model/AppSettings.h"

#include <QString>

#include <vector>

namespace corvane::make {

/// The page and its fixed parts, in points (1/72 inch).
namespace page {
inline constexpr double kWidth = 595;
inline constexpr double kHeight = 842;
inline constexpr double kPadding = 36;
inline constexpr double kContentHeight = kHeight - 2 * kPadding;  // 770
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

/// One page of the plan: its blocks and whether it carries the first-page header.
struct PlannedPage {
    std::vector<PDFBlock> blocks;
    bool isFirst = false;
};

/// The pages of `blocks`: a heading never ends a page apart from its first row; a block taller than a page
/// stands alone on one; an order without blocks has one page; the last page is a page without blocks when
/// the closing section does not fit under the last rows.
std::vector<PlannedPage> planPages(const std::vector<PDFBlock>& blocks, const PageBudget& budget);

}  // namespace corvane::make
