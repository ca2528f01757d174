/*
 * Runs two independent network checks and keeps their results for the window to show. One fetches
 * the release row and passes it through the release policy; the other reads the update feed and
 * compares its version with the running one. Both share the network manager and the running
 * version, and each signals only when its own result really changes.
 */
#include "services/updates/UpdateChecker.h"

#include "model/Version.h"
#include "platform/Log.h"
#include "services/Future.h"
#include "services/updates/UpdateFeed.h"

namespace corvane::services {

UpdateChecker::UpdateChecker(BackendConfig config, std::optional<QUrl> feed, QString runningVersion, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_feed(std::move(feed)), m_running(std::move(runningVersion)) {}

void UpdateChecker::setUpdate(std::optional<UpdateInfo> update) {
    // An equal update is dropped here, so repeated checks do not signal again. After a dismissal
    // the stored value is empty, so the same row counts as a change and brings the notice back.
    if (update == m_update) return;
    m_update = std::move(update);
    Q_EMIT updateChanged();
}

QFuture<std::optional<QString>> UpdateChecker::check() {
    return then(send(m_network, m_config, releaseRowRequest(m_config)), this,
                [this](const BackendReply& reply) -> std::optional<QString> {
                    if (reply.isTransportFailure()) return reply.transportError;
                    auto row = readReleaseRow(reply, m_running);
                    if (!row) return row.error();
                    // No row leaves the update as it was, whereas a row that asks for nothing
                    // clears it through the policy's empty result.
                    if (*row) {
                        if ((*row)->downloadURL && !httpsAddress(*(*row)->downloadURL))
                            platform::logLine(QStringLiteral("Corvane: update download address refused (not https): ") +
                                              *(*row)->downloadURL);
                        setUpdate(releasePolicy(**row, m_running));
                    }
                    return std::nullopt;
                });
}

QFuture<void> UpdateChecker::checkUpdateFeed() {
    if (!m_feed) return readyFuture();
    return then(fetchFeed(m_network, *m_feed), this,
                [this](const std::expected<std::optional<FeedEntry>, QString>& read) {
                    if (!read) {
                        platform::logLine(QStringLiteral("Corvane: appcast check failed: ") + read.error());
                        return;
                    }
                    // A feed without a readable entry keeps the version found earlier; only an
                    // entry that is not newer clears it below.
                    if (!*read) return;
                    std::optional<QString> newer;
                    if (isVersion(m_running, (*read)->version)) newer = (*read)->version;
                    if (newer == m_availableVersion) return;
                    m_availableVersion = std::move(newer);
                    Q_EMIT availableVersionChanged();
                });
}

}  // namespace corvane::services
