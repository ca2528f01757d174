#include "make/documents/OrderPagination.h"

#include "platform/Text.h"

#include <algorithm>

namespace corvane::make {

double pointsFromMM(double millimetres) { return millimetres * 72 / 25.4; }

PageBudget pageBudget(const PageInputs& inputs) {
    const AppSettings& settings = *inputs.settings;
    PageBudget budget;
    budget.topLetterhead = settings.letterheadTopMM > 0 ? pointsFromMM(settings.letterheadTopMM) : 0;
    budget.bottomLetterhead = settings.letterheadBottomMM > 0 ? pointsFromMM(settings.letterheadBottomMM) : 0;
    budget.usable = page::kContentHeight - budget.topLetterhead - budget.bottomLetterhead;

    // A logo path keeps its room even when its file no longer loads, so pages never depend on the file.
    budget.firstHeader = 92;
    if (settings.logoPath) budget.firstHeader += 70 + 2 * pointsFromMM(settings.logoMarginMM);
    if (settings.showCustomerName && !platform::trimSpacesAndTabs(inputs.customerName).isEmpty())
        budget.firstHeader += 22;

    budget.closing = 100;
    if (!inputs.orderNotes.trimmed().isEmpty())
        budget.closing += 22 + 11 * double(wrappedLineCount(inputs.orderNotes, 90));
    if (!settings.orderFooterText.trimmed().isEmpty()) budget.closing += 44;
    if (inputs.paymentCount > 0) budget.closing += 16 * double(inputs.paymentCount) + 28;
    return budget;
}

namespace {

/// Pages filled one block at a time.
class PagePlanner {
public:
    PagePlanner(const PageBudget& budget, const PageMeasure* measure) : m_budget(budget), m_measure(measure) {}

    /// Room for rows on the page being filled.
    double capacity() const {
        const bool first = m_pages.empty();
        double room = m_budget.capacity(first ? m_budget.firstHeader : page::kLaterHeader);
        if (m_measure)
            room = std::min(
                room, m_budget.usable - (first ? m_measure->firstHeader : m_measure->laterHeader) - m_measure->footer);
        return room;
    }
    double left() const { return capacity() - m_used; }
    bool empty() const { return m_current.blocks.empty() && !m_current.closing; }

    void close() {
        m_current.isFirst = m_pages.empty();
        m_pages.push_back(std::move(m_current));
        m_current = {};
        m_used = 0;
    }

    void place(PDFBlock block, double height) {
        m_current.blocks.push_back(std::move(block));
        m_used += height;
    }

    /// Places a row too tall for what is left in parts, from the page being filled on: `place(range, height)`
    /// puts one part on the current page.
    template <typename Place>
    void placeInParts(const RowExtent& extent, Place&& place) {
        std::size_t first = 0;
        while (first < extent.strips.size()) {
            const std::size_t count = extent.fitting(first, left());
            if (count == 0 && !empty()) {
                close();
                continue;
            }
            // A strip taller than a whole page cannot be kept whole anywhere: it stands alone on one.
            const StripRange range{first, std::max<std::size_t>(count, 1)};
            place(range, extent.height(range));
            first += range.count;
            if (first < extent.strips.size()) close();
        }
    }

    std::vector<PlannedPage> finish() {
        if (!m_current.blocks.empty() || m_current.closing || m_pages.empty()) close();
        return std::move(m_pages);
    }

    PlannedPage& current() { return m_current; }
    void use(double height) { m_used += height; }

private:
    const PageBudget& m_budget;
    const PageMeasure* m_measure;
    std::vector<PlannedPage> m_pages;
    PlannedPage m_current;
    double m_used = 0;
};

bool isHeading(const PDFBlock& block) {
    return block.kind == PDFBlock::Kind::digitalHeader || block.kind == PDFBlock::Kind::printHeader;
}

}  // namespace

std::vector<PlannedPage> planPages(const std::vector<PDFBlock>& blocks, const PageBudget& budget,
                                   const PageMeasure* measure) {
    std::vector<RowExtent> extents;
    std::vector<double> reserved;
    for (const PDFBlock& block : blocks) {
        extents.push_back(measure ? measure->row(block) : RowExtent::fixed(blockHeight(block)));
        reserved.push_back(std::max(blockHeight(block), extents.back().height()));
    }

    PagePlanner planner(budget, measure);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        double needed = reserved[i];
        if (isHeading(blocks[i]) && i + 1 < blocks.size()) needed += reserved[i + 1];
        if (!planner.empty() && needed > planner.left()) planner.close();
        if (!measure || reserved[i] <= planner.left() || extents[i].strips.size() < 2) {
            planner.place(blocks[i], reserved[i]);
            continue;
        }
        planner.placeInParts(extents[i], [&](StripRange range, double height) {
            PDFBlock part = blocks[i];
            part.part = range;
            planner.place(std::move(part), height);
        });
    }

    // The closing section goes under the last rows when it fits there, else on a page of its own (after an
    // empty first page too), and carries on over more pages only when it is taller than a page.
    const RowExtent closing = measure ? measure->closing : RowExtent::fixed(budget.closing);
    const double closingHeight = std::max(budget.closing, closing.height());
    if (closingHeight > planner.left()) planner.close();
    if (!measure || closingHeight <= planner.left() || closing.strips.size() < 2) {
        planner.current().closing = StripRange{};
        planner.use(closingHeight);
    } else {
        planner.placeInParts(closing, [&](StripRange range, double height) {
            planner.current().closing = range;
            planner.use(height);
        });
    }
    return planner.finish();
}

}  // namespace corvane::make
