#pragma once
// The updater of a Linux install. It installs nothing: the package manager updates the application, and
// downloaded code is never run. It keeps the updater's two settings (automatic checks, automatic downloads;
// both switched on once per installation), answers "Check for Updates…" by reading the update feed and
// telling the result, and opens an https download page in the browser on request. Each step of a user's
// check goes to the backend's diagnostic log. One per application, made at start-up and shared with the
// main window and the settings page; main thread.

#include "platform/Preferences.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane::services {

class UpdaterManager : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        /// Brings the application to the front.
        std::function<void()> activate;
        /// Opens a web page in the default browser; false when nothing could be started.
        std::function<bool(const QUrl&)> openUrl;
        /// Sends one line to the diagnostic log (kind, message, context); by default the error reports.
        std::function<void(const QString&, const QString&, const QString&)> report;
    };

    /// The answer to "Check for Updates…" in a build that names no update feed.
    static inline const QString kPackageManagerTitle = QStringLiteral("Updates come from your package manager");
    static inline const QString kPackageManagerText = QStringLiteral(
        "This copy of Corvane View is updated by the system's package manager (or whoever installed it). "
        "Check for a newer version there.");

    static constexpr const char* kConfiguredKey = "vmv.autoUpdateConfigured";
    static constexpr const char* kAutomaticChecksKey = "vmv.updates.automaticChecks";
    static constexpr const char* kAutomaticDownloadsKey = "vmv.updates.automaticDownloads";

    /// Applies the one-time automatic settings: on a first start both go on and "vmv.autoUpdateConfigured"
    /// is recorded; later starts keep what the person chose. `feed` none (a build configured without one): every
    /// check says that updates come from the package manager, and logs nothing.
    UpdaterManager(platform::Preferences& prefs, std::optional<QUrl> feed, QString runningVersion, Hooks hooks,
                   QObject* parent = nullptr);

    bool automaticChecks() const;
    bool automaticDownloads() const;
    /// The settings page's switch: automatic downloads as given, automatic checks on in either case.
    void setAutomaticDownloads(bool on);

    /// False while a user's check (its answer included) is under way.
    bool canCheckForUpdates() const { return !m_checking; }
    /// The user's check: brings the application to the front, then reads the feed and tells what it found,
    /// offering the download page of a newer version; while a check is under way, says so instead. The feed is
    /// read off the main thread, at most `kFeedMaxBytes` of it, and the check ends within `kFeedDeadline`.
    void checkForUpdates();

    /// Opens `page` in the browser when it is an https address; anything else is refused and logged.
    bool openDownloadPage(const QUrl& page) const;

Q_SIGNALS:
    void settingsChanged();
    void canCheckForUpdatesChanged();

private:
    void setChecking(bool checking);
    void event(const QString& line) const;
    void tellFailure(const QString& description);

    platform::Preferences& m_prefs;
    std::optional<QUrl> m_feed;
    QString m_running;
    Hooks m_hooks;
    QNetworkAccessManager m_network;
    bool m_checking = false;
};

}  // namespace corvane::services
