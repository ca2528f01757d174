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

/// Which workers handle a request: most go to the general ones; those that hash a password go to a small
/// lane of their own, so that sign-in attempts can never occupy every worker.
enum class Lane { general, hashing };

/// How much body a request may carry, where it is kept while it arrives and who handles it. Decided from
/// the request's head (method, path, headers) before any of the body is read.
struct BodyPolicy {
    std::int64_t maxBytes = 0;
    /// Streamed into a temporary file (Request::bodyFile) instead of memory: uploads and large rows.
    bool toDisk = false;
    Lane lane = Lane::general;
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
    /// Keeps `bodyFile` on disk for as long as the request is held.
    std::shared_ptr<const void> bodyKeeper;
    /// The caller's address ("127.0.0.1"), empty when unknown.
    QString peer;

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
    /// The whole body in memory, wherever it is kept; none when its file cannot be read.
    std::optional<QByteArray> wholeBody() const;
};

/// An answer body read a piece at a time (a stored object), so that it is never held in memory whole.
/// Read on worker threads, one call at a time.
class BodySource {
public:
    virtual ~BodySource() = default;
    virtual std::int64_t size() const = 0;
    /// Up to `maxBytes` bytes from `offset`; none when they cannot be read any more (the content changed or
    /// went away since the answer began).
    virtual std::optional<QByteArray> read(std::int64_t offset, std::int64_t maxBytes) = 0;
};

struct Response {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    /// Further header fields ("Retry-After", …), written after the content type.
    QList<std::pair<QByteArray, QByteArray>> headers;
    /// When set, the body comes from here instead of `body`.
    std::shared_ptr<BodySource> stream;

    static Response json(int status, const QJsonObject& object);
    static Response json(int status, const QJsonArray& array);
    static Response empty(int status);
    static Response bytes(int status, const QByteArray& contentType, const QByteArray& body);
    static Response streamed(int status, const QByteArray& contentType, std::shared_ptr<BodySource> source);
};

/// Parses a JSON body; none when it is not valid JSON.
std::optional<QJsonValue> parseJson(const QByteArray& body);
/// Compact JSON text of an object.
QByteArray compactJson(const QJsonObject& object);
/// ISO 8601 UTC text with milliseconds ("2024-05-01T09:30:00.000Z") of seconds since the epoch.
QString isoTime(std::int64_t secondsSinceEpoch);
/// The time as an answer's "Date" field states it: "Sun, 06 Nov 1994 08:49:37 GMT".
QByteArray httpDate(std::int64_t secondsSinceEpoch);

}  // namespace corvane::backend
