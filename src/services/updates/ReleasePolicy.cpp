/*
 * Asks the backend for one release row and turns the answer into a required update, an optional
 * one or none. The request is built first, the reply is then read into a row with its gaps filled
 * by defaults, and that row is weighed against the running version. No state is kept between these
 * steps, so the caller hands the running version to both of the last two.
 */
#include "services/updates/ReleasePolicy.h"

#include "model/Json.h"
#include "model/Version.h"

namespace corvane::services {

namespace {

std::optional<QString> stringField(const json::Value& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

}  // namespace

BackendRequest releaseRowRequest(const BackendConfig& config) {
    BackendRequest request;
    request.url = tableUrl(
        config, QStringLiteral("rest/v1/app_releases"),
        {{QStringLiteral("id"), QStringLiteral("eq.velmoraviewer")},
         {QStringLiteral("select"), QStringLiteral("latest_version,min_version,beta_enabled,download_url,message")}});
    request.bearer = config.publishableKey;
    return request;
}

std::expected<std::optional<ReleaseRow>, QString> readReleaseRow(const BackendReply& reply,
                                                                 const QString& runningVersion) {
    // The status is tested before the body is parsed, so an error page that is not JSON gives
    // none, not a parse error.
    if (!reply.isHttpSuccess()) return std::nullopt;
    auto parsed = json::parseText(reply.body);
    if (!parsed) return std::unexpected(parsed.error().text());
    const json::Value& rows = *parsed;
    if (!rows.is_array() || rows.empty()) return std::nullopt;
    for (const json::Value& row : rows)
        if (!row.is_object()) return std::nullopt;
    const json::Value& first = rows.front();
    ReleaseRow row;
    // With both versions absent, the running version is compared with itself and with "0", so an
    // open beta yields no update.
    row.latestVersion = stringField(first, "latest_version").value_or(runningVersion);
    row.minVersion = stringField(first, "min_version").value_or(QStringLiteral("0"));
    if (const auto it = first.find("beta_enabled"); it != first.end() && it->is_boolean())
        row.betaEnabled = it->get<bool>();
    row.downloadURL = stringField(first, "download_url");
    row.message = stringField(first, "message");
    return row;
}

std::optional<UpdateInfo> releasePolicy(const ReleaseRow& row, const QString& runningVersion) {
    UpdateInfo info;
    // The order decides: a closed beta forces the update even on the latest version. With the beta
    // open, running 1.4, minimum 1.2 and latest 1.5 give an optional update; a minimum of 1.5
    // makes it forced.
    if (!row.betaEnabled) {
        info.forced = true;
        info.message = row.message && !row.message->isEmpty() ? *row.message : kRetiredBetaMessage;
    } else if (isVersion(runningVersion, row.minVersion)) {
        info.forced = true;
        info.message = row.message;
    } else if (isVersion(runningVersion, row.latestVersion)) {
        info.message = row.message;
    } else {
        return std::nullopt;
    }
    info.latestVersion = row.latestVersion;
    // A refused address leaves the link empty, but the update itself still stands, forced or not.
    if (row.downloadURL) info.downloadURL = httpsAddress(*row.downloadURL);
    return info;
}

std::optional<QUrl> httpsAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace corvane::services
