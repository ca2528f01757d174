#pragma once
// The update feed: an RSS document at an https address fixed when the application is built, whose first
// item names the newest version in a "corvane:shortVersionString" element and its download page in the
// "link" after it. Reading it and fetching it; the application installs nothing from it. Plain functions;
// a fetch runs on the calling thread's network object.

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QUrl>

#include <chrono>
#include <expected>
#include <optional>

class QNetworkAccessManager;

namespace corvane::services {

/// The most of a feed that is read, and how long its whole fetch may take.
inline constexpr qint64 kFeedMaxBytes = 1024 * 1024;
inline constexpr std::chrono::milliseconds kFeedDeadline = std::chrono::seconds(60);

/// What the feed offers: the newest version and, when the feed names an https page, where to get it.
struct FeedEntry {
    QString version;
    std::optional<QUrl> downloadPage;

    bool operator==(const FeedEntry&) const = default;
};

/// `configured` as the feed address: none when it is empty, and none, with a log line telling why, when it
/// is not an https address (plain http only to this computer: `isSecureAddress`).
std::optional<QUrl> feedAddress(const QString& configured);
/// `feedAddress` of the address this build was configured with ("CORVANE_UPDATE_FEED_URL").
std::optional<QUrl> configuredFeedUrl();

/// The first "corvane:shortVersionString" element whose text starts with a digit and holds only digits and
/// dots, and the "link" that follows it. None when `body` is not UTF-8 or holds no such element.
std::optional<FeedEntry> readFeed(const QByteArray& body);

/// GETs `feed` (no headers, the local cache ignored) and reads it off the main thread. Any answer is read
/// whatever its status. A transport failure, an answer longer than `kFeedMaxBytes` and a fetch that takes
/// longer than `deadline` fail with their description, and an address `feedAddress` refuses with the
/// refusal, sending nothing. `network` must outlive the future.
QFuture<std::expected<std::optional<FeedEntry>, QString>> fetchFeed(QNetworkAccessManager& network, const QUrl& feed,
                                                                    std::chrono::milliseconds deadline = kFeedDeadline);

}  // namespace corvane::services
