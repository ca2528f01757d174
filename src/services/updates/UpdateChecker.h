#pragma once
// The release-policy check and the update-feed probe behind the main window's update notice and its
// "Update available" badge. `update` is what the release row asks of the running version; `availableVersion`
// the feed's newer version. Both start empty and change only through the two checks (and the notice's
// dismissal); a failed or inconclusive check leaves them as they were. Owned by the main window; main thread.

#include "services/BackendConfig.h"
#include "services/updates/ReleasePolicy.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QObject>

#include <optional>

namespace corvane::services {

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    /// `feed`: the update feed (none: the probe does nothing). `runningVersion`: the version compared.
    UpdateChecker(BackendConfig config, std::optional<QUrl> feed, QString runningVersion, QObject* parent = nullptr);

    const std::optional<UpdateInfo>& update() const { return m_update; }
    /// Clears the update (the notice was put off); a later check may set it again.
    void dismissUpdate() { setUpdate(std::nullopt); }
    const std::optional<QString>& availableVersion() const { return m_availableVersion; }

    /// Fetches the release row and sets `update` by the policy. Finishes with the description of a transport
    /// or JSON failure (for the caller's log line; `update` unchanged), else with none.
    QFuture<std::optional<QString>> check();
    /// Reads the feed and sets `availableVersion` to its version when the running one is older, else to none.
    /// A transport failure is logged ("Corvane: appcast check failed: "); it and an unreadable feed change
    /// nothing.
    QFuture<void> checkUpdateFeed();

Q_SIGNALS:
    void updateChanged();
    void availableVersionChanged();

private:
    void setUpdate(std::optional<UpdateInfo> update);

    BackendConfig m_config;
    std::optional<QUrl> m_feed;
    QString m_running;
    QNetworkAccessManager m_network;
    std::optional<UpdateInfo> m_update;
    std::optional<QString> m_availableVersion;
};

}  // namespace corvane::services
