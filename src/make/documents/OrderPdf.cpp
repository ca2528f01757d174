/*
 * Lays an order out, splits it into pages and writes them as a PDF. A request first gets finite
 * amounts and its logo; Document then measures the rows, the closing section and the page's own
 * parts, and plans the pages from those extents. The writer paints from the same row and closing
 * layouts that were measured, so plan and drawing agree. The output is committed only after the
 * last page is painted and the painter has ended; a cancel or a painter that cannot start discards
 * it.
 */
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
    // The page borrows the settings by address, so `request` must outlive it. The index turns from
    // zero-based to one-based here: index 0 of 3 becomes page 1 of 3.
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

/// The order of `request` (whose amounts are finite) laid out once for all its pages: its rows, its closing
/// section, and the pages they are split into when drawn with `logo` in the first page's header.
struct Document {
    Document(const OrderPdfRequest& request, const QImage& logo)
        : blocks(orderBlocks(request.lines)),
          rows(blocks, request.settings, page::kContentWidth),
          closing(pdf::closingSection(invoicePage(request, {.closing = StripRange{}}, 0, 1), page::kContentWidth)) {
        // An otherwise empty plan entry with `closing` set is enough for measuring: it brings the
        // order notes and payments into the page before any real page has been planned.
        const PageFrame frame = pageFrame(invoicePage(request, {.closing = StripRange{}}, 0, 1), logo);
        const PageMeasure measure{
            .row = [this](const PDFBlock& block) { return rows.extent(block); },
            .closing = closing.extent,
            .firstHeader = frame.firstHeader,
            .laterHeader = frame.laterHeader,
            .footer = frame.footer,
        };
        pages = planPages(blocks, budgetOf(request), &measure);
    }

    // Declaration order is initialisation order: `rows` is built from `blocks`, so `blocks` must
    // stay declared before it.
    std::vector<PDFBlock> blocks;
    pdf::DocumentRows rows;
    RowLayout closing;
    std::vector<PlannedPage> pages;
};

}  // namespace

std::vector<PlannedPage> orderPdfPages(const OrderPdfRequest& request) {
    const OrderPdfRequest finite = withFiniteAmounts(request);
    // The logo is loaded even though nothing is drawn, because the first page's header is measured
    // with it and that height can move the page breaks.
    return Document(finite, logoOf(finite)).pages;
}

std::expected<void, DocumentError> writeOrderPDF(const OrderPdfRequest& original, const QString& path, jobs::Job* job) {
    const OrderPdfRequest request = withFiniteAmounts(original);
    const QImage logo = logoOf(request);
    // Layout and planning finish before the destination is created, so the page count is already
    // known for the progress range.
    Document document(request, logo);
    const std::vector<PlannedPage>& pages = document.pages;
    if (job) job->setRange(0, int(pages.size()));

    auto file = platform::DestinationFile::create(path);
    if (!file) return std::unexpected(documentWriteError(path, file.error()));
    {
        QPdfWriter writer(&(*file)->device());
        // At 72 dots per inch one painter unit is one point, so the 523-point content width is
        // drawn as 523 units without scaling.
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
            // A new writer already stands on its first page; calling newPage for index 0 too would
            // leave a blank sheet in front.
            if (i > 0) writer.newPage();
            const InvoicePage page = invoicePage(request, pages[i], i, pages.size());
            paintInvoicePage(painter, page, logo, document.rows, document.closing);
            if (job) job->setValue(int(i) + 1);
        }
        // Ending the painter completes the PDF's data, and the writer goes out of scope with this
        // block, both before the file is committed.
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
            // The closure owns the moved request and path, so the work does not depend on the
            // caller's objects staying alive.
            return writeOrderPDF(request, path, &job);
        },
        std::move(done), std::move(options));
}

}  // namespace corvane::make
