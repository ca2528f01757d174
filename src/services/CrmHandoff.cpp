#include "services/CrmHandoff.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "services/Future.h"

#include <QNetworkAccessManager>
#include <QUuid>

namespace corvane::services {

namespace {

const QString kCrmDomain = QStringLiteral("CRMUpload");

}  // namespace

json::Value cartLineObject(const CartItem& line) {
    json::Value object = json::Value::object();
    object["title"] = json::writeValue(line.title);
    object["subtitle"] = json::writeValue(line.subtitle);
    object["detail"] = json::writeValue(line.detail);
    object["kind"] = json::writeValue(line.kind);  // "product", "collection", "custom", "digital"
    object["price"] = json::writeValue(line.price);
    object["quantity"] = json::writeValue(std::int64_t(line.quantity));
    object["line_total"] = json::writeValue(line.price * double(line.quantity));
    return object;
}

namespace {
json::Value crmRecordOrThrow(const CrmOrder& order, const std::optional<QString>& pdfPath) {
    json::Value items = json::Value::array();
    for (const CartItem& line : order.lines) items.push_back(cartLineObject(line));
    json::Value totals = json::Value::object();
    totals["items"] = json::writeValue(order.items);
    totals["adjustment"] = json::writeValue(order.adjustment);
    totals["net"] = json::writeValue(order.net);
    totals["vat"] = json::writeValue(order.vat);
    totals["gross"] = json::writeValue(order.gross);
    totals["currency"] = json::writeValue(order.currency);
    json::Value record = json::Value::object();
    record["customer_name"] = json::writeValue(order.customerName);
    record["customer_email"] = json::writeValue(order.customerEmail);
    record["items"] = std::move(items);
    record["totals"] = std::move(totals);
    record["notes"] = json::writeValue(order.notes);
    record["price_adjustment"] = json::writeValue(order.priceAdjustment);
    record["lightblue_xml"] = json::writeValue(order.lightBlueXml);
    record["status"] = json::writeValue(QStringLiteral("pending"));
    if (pdfPath) record["pdf_path"] = json::writeValue(*pdfPath);
    return record;
}
}  // namespace

std::expected<json::Value, BackendError> crmOrderRecord(const CrmOrder& order, const std::optional<QString>& pdfPath) {
    try {
        return crmRecordOrThrow(order, pdfPath);
    } catch (const json::Failure& failure) {
        return std::unexpected(BackendError{
            kCrmDomain, -1,
            QStringLiteral("The order could not be written as JSON: ") + QString::fromStdString(failure.message())});
    }
}

QFuture<std::expected<void, BackendError>> uploadOrderPDF(QNetworkAccessManager& network, const BackendConfig& config,
                                                          const QByteArray& bearer, const QByteArray& pdf,
                                                          const QString& objectName) {
    BackendRequest request;
    request.method = "POST";
    // The object name is one path component of our own making (a UUID); storageUrl encodes it as one.
    request.url = storageUrl(config, QStringLiteral("incoming-orders"), objectName);
    request.bearer = bearer;
    request.contentType = "application/pdf";
    // A plain add, never an upsert: the name is new each time, and the bucket lets callers add objects but
    // neither read nor replace them, rights that an upsert needs even when nothing is there yet.
    request.body = pdf;
    request.deadline = kStorageDeadline;
    return then(send(network, config, request), &network,
                [](const BackendReply& reply) { return checkStatus(reply, kCrmDomain); });
}

QFuture<std::expected<void, BackendError>> postIncomingOrder(QNetworkAccessManager& network,
                                                             const BackendConfig& config, const QByteArray& bearer,
                                                             const json::Value& record) {
    using Result = std::expected<void, BackendError>;
    auto body = json::dumpText(record);
    if (!body) return readyFuture(Result(std::unexpected(BackendError{kCrmDomain, -1, body.error().text()})));
    BackendRequest request;
    request.method = "POST";
    request.url = tableUrl(config, QStringLiteral("rest/v1/incoming_orders"));
    request.bearer = bearer;
    request.contentType = "application/json";
    request.prefer = "return=minimal";
    request.body = *body;
    return then(send(network, config, request), &network,
                [](const BackendReply& reply) { return checkStatus(reply, kCrmDomain); });
}

QFuture<std::expected<void, BackendError>> sendOrderToCRM(QNetworkAccessManager& network, const BackendConfig& config,
                                                          const QByteArray& bearer, CrmOrder order,
                                                          std::optional<QByteArray> pdf) {
    const auto post = [&network, config, bearer](const CrmOrder& order, std::optional<QString> pdfPath) {
        auto record = crmOrderRecord(order, pdfPath);
        if (!record) return readyFuture(std::expected<void, BackendError>(std::unexpected(record.error())));
        return postIncomingOrder(network, config, bearer, *record);
    };
    if (!pdf) return post(order, std::nullopt);
    const QString objectName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf");
    return then(uploadOrderPDF(network, config, bearer, *pdf, objectName), &network,
                [post, order = std::move(order), objectName](const std::expected<void, BackendError>& uploaded) {
                    std::optional<QString> pdfPath;
                    if (uploaded)
                        pdfPath = QStringLiteral("incoming-orders/") + objectName;
                    else
                        platform::logLine(QStringLiteral("Corvane: CRM PDF upload failed (continuing without it): ") +
                                          uploaded.error().description);
                    return post(order, pdfPath);
                });
}

}  // namespace corvane::services
