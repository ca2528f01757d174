/*
 * Turns a cart order into the JSON row the CRM stores and sends it, with an optional PDF, to the
 * hosted backend. The row is built and measured against the CRM's bounds before any request
 * starts, so a refused order costs no traffic and comes back with a sentence for the person. With
 * a PDF, the upload goes first and the row follows once it has ended, carrying the file's path
 * only if the upload succeeded. A failed upload is logged and the order still goes out. Failures
 * travel as BackendError values, inside a future where a request is involved.
 */
#include "services/CrmHandoff.h"

#include "model/Json.h"
#include "platform/Log.h"
#include "services/CrmOrderBounds.h"
#include "services/Future.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QUuid>

namespace corvane::services {

namespace {

// Domain of the errors made here and of HTTP refusals; a transport failure comes out of
// checkStatus as "Network" instead. The code -1 used below for local refusals is also
// TransportFailure::other, so only the domain tells the two apart.
const QString kCrmDomain = QStringLiteral("CRMUpload");

}  // namespace

// One element of the row's "items" array. It does not catch json::Failure itself; for a whole row
// crmOrderRecord does.
json::Value cartLineObject(const CartItem& line) {
    json::Value object = json::Value::object();
    object["title"] = json::writeValue(line.title);
    object["subtitle"] = json::writeValue(line.subtitle);
    object["detail"] = json::writeValue(line.detail);
    object["kind"] = json::writeValue(line.kind);  // "product", "collection", "custom", "digital"
    object["price"] = json::writeValue(line.price);
    object["quantity"] = json::writeValue(std::int64_t(line.quantity));
    // Worked out here from price and quantity: 2.5 times 3 gives 7.5. The CRM's bound on a line's
    // total is separate from those on its price and quantity, so two acceptable factors can still
    // give a refused product.
    object["line_total"] = json::writeValue(line.price * double(line.quantity));
    return object;
}

namespace {
// Builds the row from the order as it stands: the totals are copied from the order, not summed
// again from its lines.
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
    // Without a PDF the key is left out altogether rather than written as null.
    if (pdfPath) record["pdf_path"] = json::writeValue(*pdfPath);
    return record;
}
}  // namespace

std::expected<json::Value, BackendError> crmOrderRecord(const CrmOrder& order, const std::optional<QString>& pdfPath) {
    // The exception stops here: callers of this function see a failed write as an error value,
    // like the other failures of the hand-off.
    try {
        return crmRecordOrThrow(order, pdfPath);
    } catch (const json::Failure& failure) {
        return std::unexpected(BackendError{
            kCrmDomain, -1,
            QStringLiteral("The order could not be written as JSON: ") + QString::fromStdString(failure.message())});
    }
}

namespace {

/// A bound as the sentences write it: "1,000", "8,388,608", "10,000,000,000,000,000,000,000,000".
QString shownBound(double most) {
    // A fixed locale, not the computer's, so that the grouping matches the English sentences
    // everywhere: 8388608 reads "8,388,608".
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(most, 'f', QLocale::FloatingPointShortest);
}

/// The texts, lines and totals of an order that are too long, each with its bound and the sentence that
/// refuses it.
struct SizeBound {
    CrmBound bound;
    qsizetype most;
    // Holds one %1, which refusal fills with `most`.
    const char* sentence;
};
// Bounds on length, which share one form of sentence. Bounds on amounts need a line number or
// other wording and are handled in the switch of refusal.
constexpr SizeBound kSizeBounds[] = {
    {CrmBound::CustomerName, kCrmMostNameCharacters,
     "The customer's name is longer than the CRM takes (%1 characters). Shorten it and send the order again."},
    {CrmBound::CustomerEmail, kCrmMostEmailCharacters,
     "The customer's e-mail address is longer than the CRM takes (%1 characters). Correct it and send the order "
     "again."},
    {CrmBound::Notes, kCrmMostNotesCharacters,
     "The order notes are longer than the CRM takes (%1 characters). Shorten them and send the order again."},
    {CrmBound::LightBlueXml, kCrmMostGrowingCharacters,
     "The order's Light Blue XML is longer than the CRM takes (%1 characters). Split its lines into two orders and "
     "send each."},
    {CrmBound::Lines, kCrmMostGrowingCharacters,
     "The order's lines are longer than the CRM takes (%1 characters in all). Split them into two orders and send "
     "each."},
    {CrmBound::Totals, kCrmMostTotalsCharacters,
     "The order's totals are longer than the CRM takes (%1 characters). Check the currency in Settings and send "
     "the order again."},
};

/// The sentence that tells the cart why the CRM would refuse an order, and what to do about it.
QString refusal(const CrmBreach& breach) {
    // The table is searched first, so a bound listed there never reaches the switch. A new
    // CrmBound needs a row in the table or a case below; otherwise the person gets the general
    // sentence at the end.
    for (const SizeBound& size : kSizeBounds)
        if (size.bound == breach.bound) return QString::fromLatin1(size.sentence).arg(shownBound(double(size.most)));
    // Each half of a sentence fills its own %1 before the two are joined. Joined first, a single
    // arg would put the line number into both places.
    const QString correct =
        QStringLiteral(" is beyond what the CRM takes (%1 either way). Correct it and send the order again.");
    const QString line = QString::number(breach.line + 1);
    switch (breach.bound) {
        case CrmBound::PriceAdjustment:
            return QStringLiteral("The price adjustment") + correct.arg(shownBound(kCrmMostPrice));
        case CrmBound::LinePrice:
            return QStringLiteral("The price of line %1").arg(line) + correct.arg(shownBound(kCrmMostPrice));
        case CrmBound::LineQuantity:
            return QStringLiteral("The quantity of line %1").arg(line) + correct.arg(shownBound(kCrmMostQuantity));
        case CrmBound::LineTotal:
            return QStringLiteral("The total of line %1").arg(line) + correct.arg(shownBound(kCrmMostLineTotal));
        case CrmBound::Total:
            return QStringLiteral(
                       "The order's totals are beyond what the CRM takes (%1 either way). Check its prices and "
                       "quantities and send the order again.")
                .arg(shownBound(kCrmMostTotal));
        case CrmBound::NullCharacter:
            return QStringLiteral(
                "The order holds a null character, which the CRM cannot store. Remove it from the customer's "
                "details, the notes or the lines' texts and send the order again.");
        default:
            // The hand-off writes every row whole and "pending": it never comes here.
            return QStringLiteral("The CRM does not take the order as it is written.");
    }
}

/// Why the CRM would refuse `record`, an order row as crmOrderRecord builds it: the row is checked as the
/// text that is sent, which is what the CRM's database reads and measures.
std::optional<QString> recordRefusal(const json::Value& record) {
    // Serialized as postIncomingOrder does it, so that lengths are measured on the JSON text and
    // not on the fields in memory.
    const auto text = json::dumpText(record);
    if (!text) return QStringLiteral("The order could not be written as JSON: ") + text.error().text();
    if (const auto breach = crmOrderBreach(*text)) return refusal(*breach);
    return std::nullopt;
}

/// The row of `order` without "pdf_path", once the CRM would take it.
std::expected<json::Value, BackendError> checkedRecord(const CrmOrder& order) {
    // Built without a path because no upload has happened yet; sendOrderToCRM adds "pdf_path" to
    // this same value later.
    auto record = crmOrderRecord(order, std::nullopt);
    if (!record) return record;
    if (auto refusal = recordRefusal(*record)) return std::unexpected(BackendError{kCrmDomain, -1, *refusal});
    return record;
}

}  // namespace

// Runs the same check as sendOrderToCRM but sends nothing and drops the row, so an order can be
// judged beforehand with the same sentences.
std::expected<void, BackendError> checkOrderForCRM(const CrmOrder& order) {
    auto checked = checkedRecord(order);
    if (!checked) return std::unexpected(checked.error());
    return {};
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
    // A file may take 15 minutes in all, where the default for a request is 2.
    request.deadline = kStorageDeadline;
    // A 403 with the body "denied" becomes code 403 and "HTTP 403: denied" in the domain
    // "CRMUpload".
    return then(send(network, config, request), &network,
                [](const BackendReply& reply) { return checkStatus(reply, kCrmDomain); });
}

QFuture<std::expected<void, BackendError>> postIncomingOrder(QNetworkAccessManager& network,
                                                             const BackendConfig& config, const QByteArray& bearer,
                                                             const json::Value& record) {
    using Result = std::expected<void, BackendError>;
    // Written out again although the order was checked: the record may have gained "pdf_path"
    // since, and other callers may pass any value. A failure gives a finished future, and no
    // request is started.
    auto body = json::dumpText(record);
    if (!body) return readyFuture(Result(std::unexpected(BackendError{kCrmDomain, -1, body.error().text()})));
    BackendRequest request;
    request.method = "POST";
    request.url = tableUrl(config, QStringLiteral("rest/v1/incoming_orders"));
    request.bearer = bearer;
    request.contentType = "application/json";
    // Asks the server not to send the stored row back; only the status is read from the answer.
    request.prefer = "return=minimal";
    request.body = *body;
    return then(send(network, config, request), &network,
                [](const BackendReply& reply) { return checkStatus(reply, kCrmDomain); });
}

QFuture<std::expected<void, BackendError>> sendOrderToCRM(QNetworkAccessManager& network, const BackendConfig& config,
                                                          const QByteArray& bearer, CrmOrder order,
                                                          std::optional<QByteArray> pdf) {
    using Result = std::expected<void, BackendError>;
    // Checked before anything is sent: an order the CRM refuses leaves no PDF in the bucket either.
    auto checked = checkedRecord(order);
    if (!checked) return readyFuture(Result(std::unexpected(checked.error())));
    // With no PDF the row is posted at once, without "pdf_path".
    if (!pdf) return postIncomingOrder(network, config, bearer, *checked);
    // A fresh name for each call: 36 characters of upper-case UUID, then ".pdf". Sending the same
    // order twice therefore adds a second object instead of colliding with the first.
    const QString objectName = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".pdf");
    // The row waits for the upload to end, so a path it carries names an object already stored.
    // The configuration, credential and row are held by value, since the caller's own may be gone
    // by then; the network object is held by reference and must still exist when the second
    // request starts. The lambda is mutable because it adds to its row.
    return then(uploadOrderPDF(network, config, bearer, *pdf, objectName), &network,
                [&network, config, bearer, record = std::move(*checked), objectName](const Result& uploaded) mutable {
                    if (uploaded)
                        record["pdf_path"] = json::writeValue(QStringLiteral("incoming-orders/") + objectName);
                    else
                        platform::logLine(QStringLiteral("Corvane: CRM PDF upload failed (continuing without it): ") +
                                          uploaded.error().description);
                    // The result the caller sees is that of the row alone; an upload that failed
                    // shows only in the log.
                    return postIncomingOrder(network, config, bearer, record);
                });
}

}  // namespace corvane::services
