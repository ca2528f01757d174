/*
 * Turns a feedback message into a JSON row and posts it in one request, giving the outcome as a
 * future. The length count stands apart: sending does not call it.
 */
#include "services/Feedback.h"

#include "model/Json.h"
#include "services/Future.h"

#include <QNetworkAccessManager>

namespace corvane::services {

qsizetype feedbackMessageLength(const QString& message) {
    // Each code point is one UTF-16 unit, or two (a surrogate pair).
    qsizetype pairs = 0;
    // The extra step skips the low half of a counted pair. A letter followed by an emoji outside
    // the 16-bit range is 3 units with 1 pair, so 2 characters; a lone surrogate counts as one.
    for (qsizetype i = 0; i + 1 < message.size(); ++i)
        if (message[i].isHighSurrogate() && message[i + 1].isLowSurrogate()) ++pairs, ++i;
    return message.size() - pairs;
}

std::expected<QByteArray, BackendError> feedbackBody(const QString& message, const QString& name, const QString& email,
                                                     const AppIdentity& identity) {
    json::Value row = json::Value::object();
    row["name"] = json::writeValue(name);
    row["email"] = json::writeValue(email);
    row["message"] = json::writeValue(message);
    row["app_version"] = json::writeValue(identity.versionLabel());
    auto text = json::dumpText(row);
    if (!text) return std::unexpected(BackendError{QStringLiteral("Feedback"), -1, text.error().text()});
    return *text;
}

QFuture<std::expected<void, BackendError>> sendFeedback(QNetworkAccessManager& network, const BackendConfig& config,
                                                        const QString& message, const QString& name,
                                                        const QString& email, const AppIdentity& identity) {
    using Result = std::expected<void, BackendError>;
    auto body = feedbackBody(message, name, email, identity);
    // A row that cannot be written sends nothing, and the caller gets the error through the same
    // kind of future.
    if (!body) return readyFuture(Result(std::unexpected(body.error())));
    BackendRequest request;
    request.method = "POST";
    request.url = tableUrl(config, QStringLiteral("rest/v1/app_feedback"));
    request.bearer = config.publishableKey;
    request.contentType = "application/json";
    request.prefer = "return=minimal";
    request.body = *body;
    // The network object is the guard: if it is destroyed first, the future is cancelled and
    // carries no error.
    return then(send(network, config, request), &network,
                [](const BackendReply& reply) -> Result { return checkStrict(reply, QStringLiteral("Feedback")); });
}

}  // namespace corvane::services
