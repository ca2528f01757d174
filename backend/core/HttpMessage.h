#pragma once
// One HTTP request as the backend's services see it, and the answer they give. Plain values: the
// HTTP layer (HttpServer) fills a Request from the wire and writes the Response back; tests may build
// them directly.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>

class QIODevice;

namespace corvane::backend {

/// How much body a request may carry, and where it is kept while it arrives. Decided from the request's
/// head (method, path, headers) before any of the body is read.
struct BodyPolicy {
    std::int64_t maxBytes = 0;
    /// Streamed into a temporary file (Request::bodyFile) instead of memory: uploads.
    bool toDisk = false;
};

/// Sizes of the body limits.
constexpr std::int64_t kKiB = 1024;
constexpr std::int64_t kMiB = 1024 * kKiB;
/// The body limit of a request of a few short fields, and of a request that is refused whatever it carries.
constexpr std::int64_t kSmallBodyBytes = 64 * kKiB;

struct Request {
    QByteArray method;                         ///< "GET", "POST", …
    QByteArray rawPath;                        ///< the path as sent, still percent-encoded, without the query
    QList<std::pair<QString, QString>> query;  ///< decoded query items, in order
    std::map<QByteArray, QByteArray> headers;  ///< names lower-cased
    QByteArray body;                           ///< the body, unless it was streamed to `bodyFile`
    /// The temporary file holding the body when its route streams bodies to disk; it is removed once the
    /// request has been answered.
    QString bodyFile;

    /// Builds a request from a target such as "/rest/v1/profiles?id=eq.x"; header names are lower-cased.
    static Request make(const QByteArray& method, const QByteArray& target,
                        std::map<QByteArray, QByteArray> headers = {}, const QByteArray& body = {});

    /// The value of a header (name in lower case), empty when absent.
    QByteArray header(const QByteArray& lowerName) const;
    /// The first query item named `key`, or none.
    std::optional<QString> queryValue(const QString& key) const;
    /// The path split at "/" before percent-decoding, so that an encoded "/" stays inside its segment.
    /// The empty text before the leading "/" is dropped; other empty segments are kept.
    QStringList segments() const;
    /// The token of an "Authorization: Bearer …" header, empty when there is none.
    QByteArray bearerToken() const;
    /// The body, wherever it is kept, opened for reading; null when its file cannot be opened.
    std::unique_ptr<QIODevice> openBody() const;
};

struct Response {
    int status = 200;
    QByteArray contentType;
    QByteArray body;

    static Response json(int status, const QJsonObject& object);
    static Response json(int status, const QJsonArray& array);
    static Response empty(int status);
    static Response bytes(int status, const QByteArray& contentType, const QByteArray& body);
};

/// Parses a JSON body; none when it is not valid JSON.
std::optional<QJsonValue> parseJson(const QByteArray& body);
/// Compact JSON text of an object.
QByteArray compactJson(const QJsonObject& object);
/// ISO 8601 UTC text with milliseconds ("2024-05-01T09:30:00.000Z") of seconds since the epoch.
QString isoTime(std::int64_t secondsSinceEpoch);

}  // namespace corvane::backend
