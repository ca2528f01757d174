#include "services/BackendRequest.h"

#include "services/TextRules.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace corvane::services {
namespace {

/// A request fails once nothing has come or gone for this long.
constexpr std::chrono::milliseconds kSilenceLimit = std::chrono::seconds(60);
/// Set on a reply that `stopReply` ended: the sentence its failure is told with, and its kind.
constexpr const char* kStoppedProperty = "corvaneStoppedBecause";
constexpr const char* kStoppedFailureProperty = "corvaneStoppedFailure";

QString encodedParts(const QStringList& parts) {
    QString path;
    for (const QString& part : parts) {
        if (part.isEmpty()) continue;
        path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(part));
    }
    return path;
}

QUrl withPath(const BackendConfig& config, const QString& encodedPath) {
    QUrl url(config.baseUrl);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path + encodedPath, QUrl::TolerantMode);
    return url;
}

/// True when the request failed below HTTP (connection, DNS, TLS, timeout, …), so no answer came back;
/// 4xx and 5xx answers, which Qt also reports as errors, give false.
bool isTransportError(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError && (error < QNetworkReply::ContentAccessDenied);
}

QString secondsText(std::chrono::milliseconds span) { return QString::number(double(span.count()) / 1000.0, 'g', 6); }

const QString kDeadlineText = QStringLiteral("The answer did not arrive within ");
const QString kCutText = QStringLiteral("The connection closed before the whole answer arrived");
const QString kSilenceText = QStringLiteral("The server did not answer for ");

/// Aborts an unfinished reply as `stopReply` does, its failure of the kind `failure`.
void stopReplyAs(QNetworkReply& reply, const QString& why, TransportFailure failure) {
    if (reply.isFinished()) return;
    reply.setProperty(kStoppedProperty, why);
    reply.setProperty(kStoppedFailureProperty, int(failure));
    reply.abort();
}

/// The kind of the failure Qt reports as `error` on a reply that has not finished its answer; `answered`: the
/// server's answer had begun.
TransportFailure failureOf(QNetworkReply::NetworkError error, bool answered) {
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::ProxyTimeoutError)
        return TransportFailure::timedOut;
    // A server that sent its answer's head and then closed the connection did answer: the answer was cut.
    if (answered && error == QNetworkReply::RemoteHostClosedError) return TransportFailure::cut;
    return TransportFailure::other;
}

}  // namespace

QUrl tableUrl(const BackendConfig& config, const QString& path, const QList<QPair<QString, QString>>& query) {
    QUrl url = withPath(config, encodedParts(path.split(QLatin1Char('/'))));
    if (!query.isEmpty()) {
        // Encoded as URL components encode query items: delimiters of the query itself are escaped.
        static const QByteArray keep = ",/:@!$'()*;?";
        QStringList items;
        for (const auto& [key, value] : query)
            items << QString::fromLatin1(QUrl::toPercentEncoding(key, keep)) + QLatin1Char('=') +
                         QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
        url.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
    }
    return url;
}

QUrl storageUrl(const BackendConfig& config, const QString& bucket, const QString& objectKey) {
    QStringList parts{QStringLiteral("storage"), QStringLiteral("v1"), QStringLiteral("object"), bucket};
    parts += objectKey.split(QLatin1Char('/'));
    return withPath(config, encodedParts(parts));
}

std::optional<QUrl> authUrl(const BackendConfig& config, const QString& pathAndQuery) {
    const QUrl url(config.baseUrl + QStringLiteral("/auth/v1/") + pathAndQuery, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return std::nullopt;
    return url;
}

QNetworkRequest networkRequest(const BackendConfig& config, const BackendRequest& request) {
    QNetworkRequest out(request.url);
    out.setTransferTimeout(int(config.silenceLimit.value_or(kSilenceLimit).count()));
    // Nothing survives between requests: no cookies are stored or sent.
    out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    out.setRawHeader("apikey", config.publishableKey);
    if (request.bearer) out.setRawHeader("Authorization", "Bearer " + *request.bearer);
    if (!request.contentType.isEmpty()) out.setRawHeader("Content-Type", request.contentType);
    if (!request.prefer.isEmpty()) out.setRawHeader("Prefer", request.prefer);
    if (request.upsert) out.setRawHeader("x-upsert", "true");
    return out;
}

QNetworkReply* startRequest(QNetworkAccessManager& network, const BackendConfig& config,
                            const BackendRequest& request) {
    if (!isSecureAddress(request.url)) {
        // Nothing leaves this computer: a request to a scheme no handler serves fails without a connection,
        // and is told with the reason.
        QNetworkReply* refused = network.get(QNetworkRequest(QUrl(QStringLiteral("corvane-refused:"))));
        refused->setProperty(
            kStoppedProperty,
            config.refusal().value_or(
                addressRefusal(QStringLiteral("request"), request.url.toString()).value_or(QString())));
        return refused;
    }
    const QNetworkRequest frame = networkRequest(config, request);
    // A plain GET goes as one: Qt sends a custom verb with an upload device, and such a reply, aborted, leaves
    // its connection reading on for a while.
    QNetworkReply* reply = request.method == "GET" && request.body.isEmpty()
                               ? network.get(frame)
                               : network.sendCustomRequest(frame, request.method, request.body);
    const std::chrono::milliseconds deadline =
        config.requestTimeLimit ? std::min(request.deadline, *config.requestTimeLimit) : request.deadline;
    limitReply(*reply, deadline, request.maxAnswerBytes);
    return reply;
}

void limitReply(QNetworkReply& reply, std::chrono::milliseconds deadline, qint64 maxAnswerBytes) {
    QNetworkReply* r = &reply;
    // Tied to the reply: a reply deleted first takes its timer with it.
    QTimer::singleShot(deadline, r, [r, deadline] {
        stopReplyAs(*r, kDeadlineText + secondsText(deadline) + QStringLiteral(" seconds"), TransportFailure::timedOut);
    });
    if (maxAnswerBytes < 0) return;
    // Qt stops reading from the connection once about this much waits in the reply, so an endless answer is
    // held up instead of filling memory, and Qt's network thread stays free to hear the abort (unthrottled,
    // it reads a fast sender for as long as the sender goes on). Twice the limit: Qt pauses a block or so
    // short of the size given. The check runs on every arrival, and on the announced length before any body.
    r->setReadBufferSize(2 * maxAnswerBytes + 1);
    const auto check = [r, maxAnswerBytes] {
        const QVariant announced = r->header(QNetworkRequest::ContentLengthHeader);
        if (r->bytesAvailable() <= maxAnswerBytes && (!announced.isValid() || announced.toLongLong() <= maxAnswerBytes))
            return;
        const double megabytes = double(maxAnswerBytes) / (1024.0 * 1024.0);
        stopReply(*r, QStringLiteral("The answer is larger than %1 MB").arg(megabytes, 0, 'g', 4));
    };
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, check);
    QObject::connect(r, &QNetworkReply::readyRead, r, check);
}

void stopReply(QNetworkReply& reply, const QString& why) { stopReplyAs(reply, why, TransportFailure::other); }

QFuture<BackendReply> send(QNetworkAccessManager& network, const BackendConfig& config, const BackendRequest& request) {
    QNetworkReply* reply = startRequest(network, config, request);
    const auto take = [reply] {
        BackendReply out = readReply(*reply);
        reply->deleteLater();
        return out;
    };
    if (reply->isFinished()) return QtFuture::makeReadyFuture(take());
    // Read inside the signal, while the reply surely lives; a reply deleted unanswered cancels the future.
    return QtFuture::connect(reply, &QNetworkReply::finished).then(QtFuture::Launch::Sync, take);
}

BackendReply readReply(QNetworkReply& reply) {
    BackendReply out;
    if (const QVariant stopped = reply.property(kStoppedProperty); stopped.isValid()) {
        out.transportError = stopped.toString();
        if (const QVariant failure = reply.property(kStoppedFailureProperty); failure.isValid())
            out.failure = TransportFailure(failure.toInt());
        return out;
    }
    if (reply.error() == QNetworkReply::OperationCanceledError && reply.request().transferTimeout() > 0) {
        // Every abort of this layer goes through stopReply, which gives its reason: one without a reason is the
        // silence time-out, which Qt reports as a cancel although nobody cancelled.
        out.transportError = kSilenceText + secondsText(std::chrono::milliseconds(reply.request().transferTimeout())) +
                             QStringLiteral(" seconds");
        out.failure = TransportFailure::timedOut;
        return out;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (isTransportError(reply.error()) || (!status.isValid() && reply.error() != QNetworkReply::NoError)) {
        out.kind = BackendReply::Kind::Transport;
        out.failure = failureOf(reply.error(), status.isValid());
        out.transportError = out.failure == TransportFailure::cut ? kCutText : reply.errorString();
        return out;
    }
    out.body = reply.readAll();
    out.date = reply.rawHeader("Date");
    if (reply.hasRawHeader("Retry-After"))
        out.retryAfter = retryAfterOf(reply.rawHeader("Retry-After"), QDateTime::currentDateTimeUtc());
    if (status.isValid()) {
        out.kind = BackendReply::Kind::Http;
        out.status = status.toInt();
    } else {
        out.kind = BackendReply::Kind::NotHttp;
    }
    // A connection that closes part-way through the body can still end the reply without an error: what
    // arrived is then shorter than announced, and must not be taken for the whole answer.
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const bool bodiless =
        reply.operation() == QNetworkAccessManager::HeadOperation || out.status == 204 || out.status == 304;
    if (out.kind == BackendReply::Kind::Http && !bodiless && announced.isValid() &&
        (encoding.isEmpty() || encoding == "identity") && out.body.size() != announced.toLongLong()) {
        out = BackendReply{};
        out.kind = BackendReply::Kind::Transport;
        out.transportError = kCutText;
        out.failure = TransportFailure::cut;
    }
    return out;
}

std::optional<std::chrono::seconds> retryAfterOf(const QByteArray& value, const QDateTime& now) {
    const QByteArray text = value.trimmed();
    bool number = false;
    const qlonglong seconds = text.toLongLong(&number);
    if (number) return seconds >= 0 ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
    const QDateTime at = QDateTime::fromString(QString::fromLatin1(text), Qt::RFC2822Date);
    if (!at.isValid()) return std::nullopt;
    return std::chrono::seconds(std::max<qint64>(0, now.secsTo(at)));
}

std::expected<void, BackendError> checkStatus(const BackendReply& reply, const QString& domain) {
    if (reply.isTransportFailure()) return std::unexpected(networkError(reply));
    if (reply.kind == BackendReply::Kind::NotHttp || reply.isHttpSuccess()) return {};
    const QString body = strictUtf8(reply.body).value_or(QString());
    return std::unexpected(BackendError{
        domain, reply.status,
        QStringLiteral("HTTP ") + QString::number(reply.status) + QStringLiteral(": ") + firstCharacters(body, 200),
        reply.retryAfter});
}

std::expected<void, BackendError> checkStrict(const BackendReply& reply, const QString& domain) {
    if (reply.isTransportFailure()) return std::unexpected(networkError(reply));
    if (reply.isHttpSuccess()) return {};
    const QString body = strictUtf8(reply.body).value_or(QString());
    return std::unexpected(BackendError{domain, reply.kind == BackendReply::Kind::Http ? reply.status : -1,
                                        body.isEmpty() ? QStringLiteral("Send failed") : body});
}

bool checkTolerant(const BackendReply& reply) { return reply.isHttpSuccess(); }

BackendError networkError(const BackendReply& reply) { return networkError(reply, reply.transportError); }

BackendError networkError(const BackendReply& reply, const QString& description) {
    return BackendError{QStringLiteral("Network"), int(reply.failure), description};
}

TransportFailure transportFailureOf(const BackendError& error) {
    if (error.domain != u"Network") return TransportFailure::other;
    if (error.code == int(TransportFailure::timedOut)) return TransportFailure::timedOut;
    if (error.code == int(TransportFailure::cut)) return TransportFailure::cut;
    return TransportFailure::other;
}

}  // namespace corvane::services
