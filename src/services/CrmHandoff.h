#pragma once
// The hand-off of a customer's order to the studio's CRM on the hosted backend: the order PDF into the
// bucket "incoming-orders", then one "pending" row into "rest/v1/incoming_orders". Both requests carry the
// publishable key and, as the bearer, the signed-in user's access token, so the backend knows whose order
// it is. Plain functions; the requests are sent on the calling thread's network object.

#include "model/CustomerOrder.h"
#include "services/BackendConfig.h"
#include "services/BackendRequest.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace corvane::services {

/// What the hand-off sends of one order: its values as stored, its five totals and its Light Blue text.
struct CrmOrder {
    QString customerName;
    QString customerEmail;
    std::vector<CartItem> lines;
    QString notes;
    double priceAdjustment = 0;
    double items = 0, adjustment = 0, net = 0, vat = 0, gross = 0;
    QString currency;
    QString lightBlueXml;
};

/// The JSON text of one cart line: "title", "subtitle", "detail", "kind", "price", "quantity", "line_total".
json::Value cartLineObject(const CartItem& line);
/// The order row; "pdf_path" only when `pdfPath` is given. Fails ("CRMUpload", code -1) when a number of
/// the order is not finite, which JSON cannot carry.
std::expected<json::Value, BackendError> crmOrderRecord(const CrmOrder& order, const std::optional<QString>& pdfPath);

/// Whether the CRM would take `order`: its row, as the text that is sent, checked by crmOrderBreach
/// (CrmOrderBounds.h) as the CRM's database checks it (texts in code points, the cart lines and totals as the
/// database writes them back). Fails ("CRMUpload", code -1) as crmOrderRecord does, or with a sentence naming
/// the first bound the order passes and what to do, for the cart to show after "Couldn't send to CRM: ".
std::expected<void, BackendError> checkOrderForCRM(const CrmOrder& order);

/// Adds `pdf` as `objectName` to "incoming-orders", never replacing an object of that name. Fails with a
/// transport error ("Network") or, for a status outside 200–299, "CRMUpload" with the status and
/// "HTTP <status>: " and the body's start.
QFuture<std::expected<void, BackendError>> uploadOrderPDF(QNetworkAccessManager& network, const BackendConfig& config,
                                                          const QByteArray& bearer, const QByteArray& pdf,
                                                          const QString& objectName);
/// Posts `record` to "rest/v1/incoming_orders"; a record that cannot be written as JSON fails before
/// anything is sent.
QFuture<std::expected<void, BackendError>> postIncomingOrder(QNetworkAccessManager& network,
                                                             const BackendConfig& config, const QByteArray& bearer,
                                                             const json::Value& record);

/// The whole hand-off: the order is checked first (checkOrderForCRM), and one the CRM would refuse fails at
/// once with nothing sent; then the PDF when there is one (a failed upload is logged as "Corvane: CRM PDF
/// upload failed (continuing without it): …" and the row goes without "pdf_path"), then the row. Its outcome
/// is the row's. `network` must outlive the future.
QFuture<std::expected<void, BackendError>> sendOrderToCRM(QNetworkAccessManager& network, const BackendConfig& config,
                                                          const QByteArray& bearer, CrmOrder order,
                                                          std::optional<QByteArray> pdf);

}  // namespace corvane::services
