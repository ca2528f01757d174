#include "make/documents/OrderPdf.h"

#include "make/documents/InvoiceClosing.h"
#include "make/documents/InvoicePage.h"
#include "make/documents/InvoiceRows.h"
#include "platform/DataFolders.h"
#include "platform/DestinationFile.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace corvane::make {
namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

/// `request` with every amount that is not a finite number set to 0, so that no page ever shows "nan".
OrderPdfRequest withFiniteAmounts(OrderPdfRequest request) {
    for (CartItem& line : request.lines) line.price = finiteOrZero(line.price);
    for (Payment& payment : request.payments) payment.amount = finiteOrZero(payment.amount);
    store::OrderTotals& t = request.totals;
    for (double* amount : {&t.items, &t.adjustment, &t.net, &t.vat, &t.gross}) *amount = finiteOrZero(*amount);
    return request;
}

PageBudget budgetOf(const OrderPdfRequest& request) {
    return pageBudget({&request.settings, request.orderNotes, request.customerName, request.payments.size()});
}

QImage logoOf(const OrderPdfRequest& request) {
    return loadOrderLogo(request.settings, request.brandingFolder.isEmpty() ? platform::DataFolders::brandingFolder()
                                                                            : request.brandingFolder);
}

/// Page `index` of `count` of the plan, as the page draws it. A page that carries the closing section, or a
/// part of it, has the order notes and the payments.
InvoicePage invoicePage(const OrderPdfRequest& request, const PlannedPage& planned, std::size_t index,
                        std::size_t count) {
    const bool closing = planned.closing.has_value();
    return {
        .blocks = planned.blocks,
        .isFirst = planned.isFirst,
        .showTotals = closing,
        .closingPart = planned.closing.value_or(StripRange{}),
        .pageIndex = std::int64_t(index) + 1,
        .pageCount = std::int64_t(count),
        .settings = &request.settings,
        .totals = request.totals,
        .notes = closing ? request.orderNotes : QString(),
        .dateText = request.dateText,
        .orderNumber = request.orderNumber,
        .customerName = request.customerName,
        .payments = closing ? request.payments : std::vector<Payment>{},
    };
}

/// The pages of `request` (whose amounts are finite), split by the heights its rows take when drawn with
/// `logo` in the first page's header.
std::vector<PlannedPage> planOf(const OrderPdfRequest& request, const QImage& logo) {
    constexpr double width = page::kWidth - 2 * page::kPadding;
    const InvoicePage sample = invoicePage(request, {.closing = StripRange{}}, 0, 1);
    const PageFrame frame = pageFrame(sample, logo);
    const PageMeasure measure{
        .row = [&](const PDFBlock& block) { return pdf::blockRow(block, request.settings, nullptr, width).extent; },
        .closing = pdf::closingSection(sample, width).extent,
        .firstHeader = frame.firstHeader,
        .laterHeader = frame.laterHeader,
        .footer = frame.footer,
    };
    return planPages(orderBlocks(request.lines), budgetOf(request), &measure);
}

}  // namespace

std::vector<PlannedPage> orderPdfPages(const OrderPdfRequest& request) {
    const OrderPdfRequest finite = withFiniteAmounts(request);
    return planOf(finite, logoOf(finite));
}

std::expected<void, DocumentError> writeOrderPDF(const OrderPdfRequest& original, const QString& path, jobs::Job* job) {
    const OrderPdfRequest request = withFiniteAmounts(original);
    const QImage logo = logoOf(request);
    const std::vector<PlannedPage> pages = planOf(request, logo);
    if (job) job->setRange(0, int(pages.size()));

    auto file = platform::DestinationFile::create(path);
    if (!file) return std::unexpected(documentWriteError(path, file.error()));
    {
        QPdfWriter writer(&(*file)->device());
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(page::kWidth, page::kHeight), QPageSize::Point, QStringLiteral("A4"),
                                     QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setCreator(QStringLiteral("Corvane View"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            (*file)->discard();
            return std::unexpected(DocumentError::cannotWrite(QStringLiteral("the PDF could not be started")));
        }
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (job && job->isCanceled()) {
                painter.end();
                (*file)->discard();
                return std::unexpected(DocumentError::cancelled());
            }
            if (i > 0) writer.newPage();
            const InvoicePage page = invoicePage(request, pages[i], i, pages.size());
            paintInvoicePage(painter, page, logo);
            if (job) job->setValue(int(i) + 1);
        }
        painter.end();
    }
    if (auto committed = (*file)->commit(); !committed)
        return std::unexpected(documentWriteError(path, committed.error()));
    return {};
}

std::shared_ptr<jobs::Job> startOrderPDF(QObject* context, OrderPdfRequest request, QString path, OrderPdfDone done,
                                         jobs::JobOptions options) {
    // The data folder is resolved on the caller's thread, before the work leaves it.
    if (request.brandingFolder.isEmpty()) request.brandingFolder = platform::DataFolders::brandingFolder();
    return jobs::start(
        context,
        [request = std::move(request), path = std::move(path)](jobs::Job& job) {
            return writeOrderPDF(request, path, &job);
        },
        std::move(done), std::move(options));
}

}  // namespace corvane::make
