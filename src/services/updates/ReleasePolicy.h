#pragma once
// The release policy: what the backend's release row ("app_releases", row "velmoraviewer") says about the
// running version (a required update, an optional one, or none), and how its answer is read. Pure
// functions and plain values; any thread.

#include "services/BackendRequest.h"

#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

namespace corvane::services {

/// A newer release, as the update notice shows it.
struct UpdateInfo {
    QString latestVersion;
    std::optional<QUrl> downloadURL;  ///< only an absolute https address
    std::optional<QString> message;
    /// The running version may not be used any longer.
    bool forced = false;

    bool operator==(const UpdateInfo&) const = default;
};

/// The release row as read; a missing key, or one of another type, has its default.
struct ReleaseRow {
    QString latestVersion;  ///< default: the running version
    QString minVersion = QStringLiteral("0");
    bool betaEnabled = true;
    std::optional<QString> downloadURL;
    std::optional<QString> message;
};

/// The message of a required update when the beta programme has closed and the row says nothing.
inline const QString kRetiredBetaMessage =
    QStringLiteral("This beta build has been retired. Please install the current version to keep using Velmora.");

/// The release-row request: "rest/v1/app_releases" with id "eq.velmoraviewer" and the five columns.
BackendRequest releaseRowRequest(const BackendConfig& config);

/// Reads the answer to the release-row request. A status outside 200–299, a body that is not an array of
/// objects, or an empty array: none (nothing to decide, nothing to log). A body that is not JSON fails with
/// the parser's description. `runningVersion` is the default of "latest_version".
std::expected<std::optional<ReleaseRow>, QString> readReleaseRow(const BackendReply& reply,
                                                                 const QString& runningVersion);

/// The policy, first rule that applies: the beta programme closed (forced, the row's message or the
/// retired-beta message); the running version below the minimum (forced); below the latest (optional);
/// otherwise no update. Versions compare as dotted numbers (`isVersion`).
std::optional<UpdateInfo> releasePolicy(const ReleaseRow& row, const QString& runningVersion);

/// `text` as a download address when it is an absolute https URL with a host; none otherwise (a page of
/// another scheme is never opened).
std::optional<QUrl> httpsAddress(const QString& text);

}  // namespace corvane::services
