#pragma once
// The one way every client talks to the hosted backend: addresses below the base address, the request
// frame (publishable key, bearer credential, headers in a fixed order, 60-second time-out, no cookies),
// sending without retries within an overall deadline and, where asked, a bound on the answer's size, and
// the three ways of judging an answer. Plain functions and values; a
// request is sent on the calling thread's QNetworkAccessManager and awaited in that thread's event loop.

#include "services/BackendConfig.h"

#include <QFuture>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace corvane::services {

/// How long a table, authentication or report request may take in all.
inline constexpr std::chrono::milliseconds kRequestDeadline = std::chrono::minutes(2);
/// How long sending or fetching one file of object storage may take in all.
inline constexpr std::chrono::milliseconds kStorageDeadline = std::chrono::minutes(15);

/// One request before it is sent. `bearer` is the credential after "Bearer ": the publishable key for
/// tables and storage, the user's access token where the user's own rows are read or written, and none
/// for the authentication endpoints (which get no "Authorization" header at all).
struct BackendRequest {
    QByteArray method = "GET";
    QUrl url;
    std::optional<QByteArray> bearer;
    QByteArray contentType;  ///< empty: no "Content-Type"
    QByteArray prefer;       ///< empty: no "Prefer"
    bool upsert = false;     ///< "x-upsert: true"
    QByteArray body;
    /// The whole exchange ends by then, however steadily a slow answer trickles in: the 60-second time-out
    /// only catches silence.
    std::chrono::milliseconds deadline = kRequestDeadline;
    /// A longer answer is cut off and fails; negative: no limit.
    qint64 maxAnswerBytes = -1;
};

/// What kind of transport failure a reply is, known from the transport's own error and from this layer's limits,
/// never from the words that tell it (the platform's are in the language it speaks). The numbers are the code of
/// the failure's BackendError ("Network").
enum class TransportFailure : int {
    other = -1,     ///< no connection, refused, reset, stopped by the request's owner, an answer too large
    timedOut = -2,  ///< no answer in time: the request's deadline, its silence time-out or the platform's own
    cut = -3,       ///< the server answered, and the connection closed before the whole answer arrived
};

/// What came back. A transport failure (no connection, refused, timed out) has no status.
struct BackendReply {
    enum class Kind { Transport, NotHttp, Http };
    Kind kind = Kind::Transport;
    int status = 0;
    QByteArray body;
    /// Why a transport failure came about: the platform's description, or this layer's own sentence for a
    /// limit it holds a request to ("The server did not answer for 60 seconds") or the reason it was stopped.
    QString transportError;
    /// The kind of a transport failure, which decisions read.
    TransportFailure failure = TransportFailure::other;
    /// How long the server asked to be left alone before the next request ("Retry-After" in seconds or as a
    /// date); none when it did not say.
    std::optional<std::chrono::seconds> retryAfter;
    /// The server's time as it answered, as its "Date" field states it; empty when it states none.
    QByteArray date;

    bool isTransportFailure() const { return kind == Kind::Transport; }
    bool isHttpSuccess() const { return kind == Kind::Http && status >= 200 && status <= 299; }
    /// The backend refused the caller's sign-in (HTTP 401).
    bool isUnauthorized() const { return kind == Kind::Http && status == 401; }
};

/// A failed request as a client hands it on: domain (the client: "SettingsSync", "CRMUpload",
/// "Feedback"; "Network" for a transport failure), code (the HTTP status; a transport failure's kind, as
/// `TransportFailure`'s number) and the sentence to show.
struct BackendError {
    QString domain;
    int code = 0;
    QString description;
    /// The wait the server asked for with its answer (`BackendReply::retryAfter`); none when it did not say.
    std::optional<std::chrono::seconds> retryAfter = std::nullopt;

    bool operator==(const BackendError&) const = default;
};

/// Base address + "/" + each "/"-separated part of `path` (empty parts dropped, each percent-encoded),
/// then the query items in the order given.
QUrl tableUrl(const BackendConfig& config, const QString& path, const QList<QPair<QString, QString>>& query = {});
/// Base address + "storage/v1/object" + bucket + the non-empty "/"-separated parts of `objectKey`.
QUrl storageUrl(const BackendConfig& config, const QString& bucket, const QString& objectKey);
/// The plain text join of the base address, "/auth/v1/" and `pathAndQuery`; none when that is not a
/// valid URL.
std::optional<QUrl> authUrl(const BackendConfig& config, const QString& pathAndQuery);

/// The request with its headers in their fixed order: "apikey", "Authorization", "Content-Type",
/// "Prefer", "x-upsert".
QNetworkRequest networkRequest(const BackendConfig& config, const BackendRequest& request);

/// Starts `request` on `network` (which must live on the calling thread) with its deadline and answer limit
/// armed (`limitReply`; the deadline shortened to `config.requestTimeLimit` when that is set). The caller owns
/// the reply. A request to an address `isSecureAddress` refuses is never sent: its reply fails as a transport
/// failure told with the refusal.
QNetworkReply* startRequest(QNetworkAccessManager& network, const BackendConfig& config, const BackendRequest& request);
/// Sends `request` (`startRequest`); the future finishes with the whole answer, on the calling thread, or is
/// cancelled when the network object goes first. Never retried.
QFuture<BackendReply> send(QNetworkAccessManager& network, const BackendConfig& config, const BackendRequest& request);
/// Bounds a reply started on the calling thread: it is stopped once `deadline` has passed, and once its answer
/// grows past `maxAnswerBytes` (negative: no limit). Reading pauses at the limit, so no more than about that
/// much is ever held.
void limitReply(QNetworkReply& reply, std::chrono::milliseconds deadline, qint64 maxAnswerBytes);
/// Aborts an unfinished reply, on its own thread; `readReply` then tells it as a transport failure described
/// by `why`. A finished reply is left as it is.
void stopReply(QNetworkReply& reply, const QString& why);
/// The reply of a finished QNetworkReply.
BackendReply readReply(QNetworkReply& reply);

/// The wait a "Retry-After" value asks for: whole seconds, or an HTTP date measured from `now`; none when it
/// reads as neither. A date already past asks for no wait.
std::optional<std::chrono::seconds> retryAfterOf(const QByteArray& value, const QDateTime& now);

/// Status check with error: a transport failure fails ("Network"); an answer that is not HTTP passes;
/// 200–299 passes; any other status fails with `domain`, the status and "HTTP <status>: " followed by
/// the first 200 characters of the body read as UTF-8 (nothing when the body is not UTF-8).
std::expected<void, BackendError> checkStatus(const BackendReply& reply, const QString& domain);
/// Strict check: only an HTTP answer of 200–299 succeeds; otherwise `domain`, the status (-1 when the
/// answer is not HTTP) and the whole body as UTF-8 when that is not empty, else "Send failed".
std::expected<void, BackendError> checkStrict(const BackendReply& reply, const QString& domain);
/// Tolerant check: whether the answer holds something to read (an HTTP answer of 200–299). Anything
/// else means "nothing found" and is no error; a transport failure is the caller's to judge.
bool checkTolerant(const BackendReply& reply);

/// The transport failure `reply` as a client hands it on: "Network", the failure's kind and `description` (by
/// default the reply's own).
BackendError networkError(const BackendReply& reply);
BackendError networkError(const BackendReply& reply, const QString& description);
/// The kind of transport failure `error` is; `other` for any error that is not one ("Network").
TransportFailure transportFailureOf(const BackendError& error);

}  // namespace corvane::services
