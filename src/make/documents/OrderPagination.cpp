#include "make/documents/OrderPagination.h"

#include "platform/Text.h"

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

std::vector<PlannedPage> planPages(const std::vector<PDFBlock>& blocks, const PageBudget& budget) {
    std::vector<PlannedPage> pages;
    PlannedPage current;
    double used = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const double header = pages.empty() ? budget.firstHeader : page::kLaterHeader;
        const PDFBlock& block = blocks[i];
        double needed = blockHeight(block);
        const bool heading = block.kind == PDFBlock::Kind::digitalHeader || block.kind == PDFBlock::Kind::printHeader;
        if (heading && i + 1 < blocks.size()) needed += blockHeight(blocks[i + 1]);
        if (!current.blocks.empty() && used + needed > budget.capacity(header)) {
            current.isFirst = pages.empty();
            pages.push_back(std::move(current));
            current = {};
            used = 0;
        }
        current.blocks.push_back(block);
        used += blockHeight(block);
    }
    if (!current.blocks.empty() || pages.empty()) {
        current.isFirst = pages.empty();
        pages.push_back(std::move(current));
    }

    const PlannedPage& last = pages.back();
    double lastUsed = 0;
    for (const PDFBlock& block : last.blocks) lastUsed += blockHeight(block);
    const double lastHeader = last.isFirst ? budget.firstHeader : page::kLaterHeader;
    if (budget.capacity(lastHeader) - lastUsed < budget.closing) pages.push_back({});
    return pages;
}

}  // namespace corvane::make
