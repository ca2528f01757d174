/*
 * Turns a request target and headers into the lookup-ready fields of a Request, and builds the
 * Response values and texts that answers carry. Request::make splits and normalises once; the
 * accessors then read those fields without changing them. A body has two homes, memory or a spool
 * file, and a non-empty bodyFile decides which one openBody and wholeBody read. The Response
 * factories differ only in which of body and stream they fill.
 */
#include "core/HttpMessage.h"

#include <QBuffer>
#include <QDateTime>
#include <QLocale>
#include <QFile>
#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

namespace corvane::backend {

Request Request::make(const QByteArray& method, const QByteArray& target, std::map<QByteArray, QByteArray> headers,
                      const QByteArray& body) {
    Request r;
    r.method = method;
    // Only the first "?" splits: "/a?b=c?d" gives the path "/a" and b = "c?d".
    const qsizetype q = target.indexOf('?');
    r.rawPath = q < 0 ? target : target.left(q);
    if (q >= 0) {
        // A "+" in a query is a space, as the hosted services read it: a time stamp's "+02:00" must be sent
        // as "%2B02:00" to reach them whole.
        const QUrlQuery query(QString::fromUtf8(target.mid(q + 1).replace('+', "%20")));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) r.query.append({key, value});
    }
    // Names that differ only in case collapse into one entry, and the last in the map's byte order
    // wins: of "Host" and "host", the value of "host" stays.
    for (const auto& [name, value] : headers) r.headers[name.toLower()] = value;
    r.body = body;
    return r;
}

QByteArray Request::header(const QByteArray& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? QByteArray() : it->second;
}

// "?a=" yields an empty string for "a", while a missing "a" yields none, so callers can tell the
// two apart.
std::optional<QString> Request::queryValue(const QString& key) const {
    for (const auto& [k, v] : query)
        if (k == key) return v;
    return std::nullopt;
}

QStringList Request::segments() const {
    QList<QByteArray> raw = rawPath.split('/');
    // "/a%2Fb//c" becomes "a/b", "", "c"; a bare "/" leaves one empty segment, not an empty list.
    if (!raw.isEmpty() && raw.first().isEmpty()) raw.removeFirst();
    QStringList out;
    out.reserve(raw.size());
    for (const QByteArray& part : raw) out.append(QUrl::fromPercentEncoding(part));
    return out;
}

QByteArray Request::bearerToken() const {
    const QByteArray value = header("authorization").trimmed();
    const QByteArray scheme = "bearer ";
    // The scheme matches in any case, but only the compared prefix is lower-cased, so the token
    // keeps its own. Trimming first makes "Bearer " too short to pass.
    if (value.size() <= scheme.size() || value.left(scheme.size()).toLower() != scheme) return {};
    return value.mid(scheme.size()).trimmed();
}

std::unique_ptr<QIODevice> Request::openBody() const {
    if (bodyFile.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>();
        // The buffer holds its own reference to the bytes, so the device stays readable after the
        // request is gone.
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        return buffer;
    }
    auto file = std::make_unique<QFile>(bodyFile);
    if (!file->open(QIODevice::ReadOnly)) return nullptr;
    return file;
}

std::optional<QByteArray> Request::wholeBody() const {
    if (bodyFile.isEmpty()) return body;
    QFile file(bodyFile);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

Response Response::json(int status, const QJsonObject& object) {
    return bytes(status, "application/json", compactJson(object));
}

Response Response::json(int status, const QJsonArray& array) {
    return bytes(status, "application/json", QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Initialised by position, as in the factories below: reordering Response's members would change
// what these fill.
Response Response::empty(int status) { return Response{status, {}, {}, {}, {}}; }

Response Response::bytes(int status, const QByteArray& contentType, const QByteArray& body) {
    return Response{status, contentType, body, {}, {}};
}

Response Response::streamed(int status, const QByteArray& contentType, std::shared_ptr<BodySource> source) {
    return Response{status, contentType, {}, {}, std::move(source)};
}

std::optional<QJsonValue> parseJson(const QByteArray& body) {
    // QJsonDocument accepts only an object or an array at the top, which is all a request body may be.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // An empty body is a parse error as well, so it gives none rather than an empty object.
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    if (doc.isObject()) return QJsonValue(doc.object());
    if (doc.isArray()) return QJsonValue(doc.array());
    return std::nullopt;
}

QByteArray compactJson(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QString isoTime(std::int64_t secondsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs);
}

QByteArray httpDate(std::int64_t secondsSinceEpoch) {
    // The C locale keeps day and month names English whatever the system's language; "GMT" is
    // appended as fixed text because the time is already in UTC.
    return QLocale::c()
               .toString(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC),
                         QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
               .toLatin1() +
           " GMT";
}

}  // namespace corvane::backend
