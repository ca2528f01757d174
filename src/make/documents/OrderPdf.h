#pragma once
// Writing the order PDF of one customer's order: its blocks split over A4 pages (595 × 842 points), each page
// drawn once, the file replacing the destination only when it is whole. Runs on any thread; a large order is
// written as a job on the jobs area's pool, with a page of progress per page and a cancel checked per page.

#include "jobs/Job.h"
#include "make/documents/DocumentError.h"
#include "make/documents/OrderPagination.h"
#include "model/AppSettings.h"
#include "model/CustomerOrder.h"
#include "store/cart/OrderTotals.h"

#include <QString>

#include <expected>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace corvane::make {

/// Everything the order PDF shows: plain values, copied into the job.
struct OrderPdfRequest {
    std::vector<CartItem> lines;
    AppSettings settings;
    QString orderNotes;
    QString dateText;
    QString orderNumber;
    QString customerName;
    std::vector<Payment> payments;
    store::OrderTotals totals;
    QString brandingFolder;  ///< where the logo file lives; the data folder's "branding" when empty
};

/// The pages `request` is split into, before drawing: the plan the writer follows.
std::vector<PlannedPage> orderPdfPages(const OrderPdfRequest& request);

/// Writes the order PDF to `path`. `job`, when given, receives a step per page and stops the writing when
/// cancelled. Amounts that are not finite numbers (an old Folio may hold them) are shown as 0. Fails with
/// refused when `path` is a link, a folder or a pipe (nothing is written through or in place of it), with
/// cannotWrite when the file cannot be created or written, and with cancelled; in every case an existing file
/// at `path` stays as it was and no temporary file is left.
std::expected<void, DocumentError> writeOrderPDF(const OrderPdfRequest& request, const QString& path,
                                                 jobs::Job* job = nullptr);

using OrderPdfDone = std::function<void(std::expected<void, DocumentError>)>;

/// Starts writeOrderPDF as a job; `done` runs on `context`'s thread with the outcome while `context` lives.
std::shared_ptr<jobs::Job> startOrderPDF(QObject* context, OrderPdfRequest request, QString path, OrderPdfDone done,
                                         jobs::JobOptions options = {});

}  // namespace corvane::make
