/*
 * Turns a configured address into a feed URL, downloads the feed and picks the newest version and
 * its download page out of the text. fetchFeed checks the address again before anything is sent,
 * since it can be called with a URL that feedAddress never saw. The reply's bytes are taken first,
 * then readFeed searches them on a worker. A refused address or failed transfer ends as an error
 * text, while a body without a usable version is a success holding nothing.
 */
#include "services/updates/UpdateFeed.h"

#include "platform/Log.h"
#include "services/BackendRequest.h"
#include "services/updates/ReleasePolicy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace corvane::services {

// Set by the build (CMake cache "CORVANE_UPDATE_FEED_URL").
#ifndef CORVANE_UPDATE_FEED_URL
#define CORVANE_UPDATE_FEED_URL ""
#endif

std::optional<QUrl> feedAddress(const QString& configured) {
    if (configured.trimmed().isEmpty()) return std::nullopt;
    if (const auto refused = addressRefusal(QStringLiteral("update feed"), configured)) {
        platform::logLine(QStringLiteral("Corvane: ") + *refused);
        return std::nullopt;
    }
    return QUrl(configured, QUrl::StrictMode);
}

std::optional<QUrl> configuredFeedUrl() { return feedAddress(QStringLiteral(CORVANE_UPDATE_FEED_URL)); }

std::optional<FeedEntry> readFeed(const QByteArray& body) {
    // Stateless makes a character cut off at the end of the body an error, not a remainder kept
    // for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The bytes are converted by this assignment, so hasError() tells nothing before it.
    const QString text = decoder.decode(body);
    if (decoder.hasError()) return std::nullopt;
    // "2.10.1" matches; "v2.1" and "2.1b" do not, and the search goes on to a later element.
    static const QRegularExpression version(
        QStringLiteral("<corvane:shortVersionString>([0-9][0-9.]*)</corvane:shortVersionString>"));
    const QRegularExpressionMatch match = version.match(text);
    if (!match.hasMatch()) return std::nullopt;
    FeedEntry entry{match.captured(1), std::nullopt};
    static const QRegularExpression link(QStringLiteral("<link>\\s*([^<\\s]+)\\s*</link>"));
    // Starting after the version element skips the links before it, such as the channel's own.
    const QRegularExpressionMatch page = link.match(text, match.capturedEnd());
    if (page.hasMatch()) entry.downloadPage = httpsAddress(page.captured(1));
    return entry;
}

QFuture<std::expected<std::optional<FeedEntry>, QString>> fetchFeed(QNetworkAccessManager& network, const QUrl& feed,
                                                                    std::chrono::milliseconds deadline) {
    using Result = std::expected<std::optional<FeedEntry>, QString>;
    using Body = std::expected<QByteArray, QString>;
    if (const auto refused = addressRefusal(QStringLiteral("update feed"), feed.toString()))
        return QtFuture::makeReadyFuture(Result(std::unexpected(*refused)));
    QNetworkRequest request(feed);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(std::chrono::milliseconds(kFeedDeadline).count());
    QNetworkReply* reply = network.get(request);
    // A feed is a few kilobytes: one that never ends, or ends after hundreds of megabytes, is cut off.
    limitReply(*reply, deadline, kFeedMaxBytes);
    // Copies the answer out before the reply is given up for deletion, so the worker never touches
    // the reply.
    const auto take = [reply]() -> Body {
        const BackendReply answer = readReply(*reply);
        reply->deleteLater();
        if (answer.isTransportFailure()) return std::unexpected(answer.transportError);
        return answer.body;
    };
    // Decoding and searching run on a worker: even a megabyte of text is no work for the main thread.
    const auto read = [](const Body& body) -> Result {
        if (!body) return std::unexpected(body.error());
        return readFeed(*body);
    };
    // A reply that has already finished will not emit finished again, and a future connected to it
    // would never complete.
    if (reply->isFinished()) return QtConcurrent::run(read, take());
    return QtFuture::connect(reply, &QNetworkReply::finished)
        .then(QtFuture::Launch::Sync, take)
        .then(QtFuture::Launch::Async, read);
}

}  // namespace corvane::services
