#pragma once
// The main window's working life from its first showing: restoring the account, then a chain that runs at
// once and again at every sign-in and sign-out (the release-policy check, the welcome sheet while it was
// never closed, What's New after an update, what an import stopped by the last quit brought in, what the
// start did to the working Folio, the Folio handed in, the standby screen), the update-feed check at launch
// and every three hours of a clock that keeps counting while the computer sleeps, and what returning to the
// application does (a sync when the last is older than 15 seconds, the Folio handed in). Steps that need a
// sign-in read it afresh when they run. Owned by the main window's content; main thread.

#include "model/ChangeLog.h"
#include "services/UserProfile.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace corvane::platform {
class Preferences;
}
namespace corvane::services {
class AuthManager;
}

namespace corvane::app {

class SignInGate;

/// The clients whose own parts of the application plug in here: settings sync and the update checks. A
/// step whose client is not plugged in is skipped.
struct StartupClients {
    /// Settings sync after a sign-in: the account's own settings row, then a full sync.
    std::function<void(const services::UserProfile& profile)> syncAfterSignIn;
    /// When the last settings sync ended; none when there was none.
    std::function<std::optional<QDateTime>()> lastSyncAt;
    /// A full settings sync (returns at once while one is running).
    std::function<void()> syncNow;
    /// The release-policy check; it shows the update notice itself and finishes with its error, if any.
    std::function<QFuture<std::optional<QString>>()> checkReleasePolicy;
    /// The update-feed check; it publishes the version offered itself and handles its own failures.
    std::function<QFuture<void>()> checkUpdateFeed;
};

/// What the start-up work does to the window.
struct StartupActions {
    std::function<void()> showOnboarding;
    /// Shows the What's New sheet with the entries since the version last seen (never empty).
    std::function<void(std::vector<ChangeEntry> entries)> showWhatsNew;
    /// Tells what an import stopped by the last quit brought in, when the last quit stopped one.
    std::function<void()> tellStoppedImport;
    /// Tells what the start did to the working Folio, when it did something to tell (opened it from its newer
    /// Folio file).
    std::function<void()> tellStartNote;
    /// Opens the Folio handed in, when there is one (after the save prompt).
    std::function<void()> openPendingFolio;
    /// Shows or hides the standby screen on the customer display.
    std::function<void()> updateStandbyScreen;
};

class StartupTasks : public QObject {
    Q_OBJECT
public:
    /// Between two update-feed checks.
    static constexpr std::chrono::milliseconds kFeedInterval = std::chrono::hours(3);
    /// How often the feed loop looks at its clock.
    static constexpr std::chrono::milliseconds kFeedPoll = std::chrono::minutes(1);
    /// A sync on returning to the application needs the last one to be older than this.
    static constexpr std::chrono::milliseconds kStaleSync = std::chrono::seconds(15);

    /// `gate` (whether somebody is signed in) and `prefs` must outlive the tasks.
    StartupTasks(SignInGate& gate, platform::Preferences& prefs, StartupActions actions, StartupClients clients = {},
                 QObject* parent = nullptr);

    /// The clock of the update-feed loop (by default the system's boot-time clock, which counts sleep) and the
    /// wall clock the sync age is measured on.
    void setClocks(std::function<std::chrono::milliseconds()> continuous, std::function<QDateTime()> wall);
    /// The running version (by default the application's short version).
    void setCurrentVersion(const QString& version) { m_version = version; }
    /// What the clients do; also after `start`.
    StartupActions& actions() { return m_actions; }
    StartupClients& clients() { return m_clients; }

    /// Starts everything, once: the account task (when `auth` is given: it answers sign-ins with a sync and
    /// restores the stored sign-in), the chain and its re-runs, the feed loop and the return handler.
    void start(services::AuthManager* auth);
    bool started() const { return m_started; }

    /// The What's New check: after an update, the change-log entries since the version last seen; the running
    /// version is recorded in every case.
    void checkWhatsNew();
    /// What returning to the application does.
    void applicationBecameActive();
    /// The feed loop's look at its clock: a check when one is due (the poll timer calls it).
    void pollFeed();

private:
    bool signedIn() const;
    void runChain();
    void finishChain();
    void checkFeed();
    std::chrono::milliseconds continuousNow() const;

    SignInGate& m_gate;
    platform::Preferences& m_prefs;
    StartupActions m_actions;
    StartupClients m_clients;
    QString m_version;
    std::function<std::chrono::milliseconds()> m_continuousClock;
    std::function<QDateTime()> m_wallClock;
    QTimer* m_feedTimer = nullptr;
    std::optional<std::chrono::milliseconds> m_feedDue;  ///< none while a check runs
    bool m_started = false;
};

/// The system's clock that keeps counting while the computer sleeps.
std::chrono::milliseconds bootTimeNow();

}  // namespace corvane::app
