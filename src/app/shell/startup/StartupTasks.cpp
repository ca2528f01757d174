#include "app/shell/startup/StartupTasks.h"

#include "app/shell/SignInGate.h"
#include "model/Version.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "services/AppIdentity.h"
#include "services/AuthManager.h"

#include <QFutureWatcher>
#include <QGuiApplication>
#include <QTimer>

#include <time.h>

namespace corvane::app {

namespace {

const QString kOnboardedKey = QStringLiteral("vmv.onboarded");
const QString kLastSeenVersionKey = QStringLiteral("vmv.lastSeenVersion");

/// Calls `next` with `future` once it has ended, finished or cancelled alike, unless `guard` went first.
template <class T, class F>
void whenEnded(const QFuture<T>& future, QObject* guard, F next) {
    auto* watcher = new QFutureWatcher<T>(guard);
    QObject::connect(watcher, &QFutureWatcherBase::finished, guard, [watcher, next = std::move(next)] {
        watcher->deleteLater();
        next(watcher->future());
    });
    watcher->setFuture(future);
}

}  // namespace

std::chrono::milliseconds bootTimeNow() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
}

StartupTasks::StartupTasks(SignInGate& gate, platform::Preferences& prefs, StartupActions actions,
                           StartupClients clients, QObject* parent)
    : QObject(parent),
      m_gate(gate),
      m_prefs(prefs),
      m_actions(std::move(actions)),
      m_clients(std::move(clients)),
      m_version(services::AppIdentity::current().shortVersion),
      m_continuousClock(&bootTimeNow),
      m_wallClock(&QDateTime::currentDateTimeUtc) {}

void StartupTasks::setClocks(std::function<std::chrono::milliseconds()> continuous, std::function<QDateTime()> wall) {
    m_continuousClock = std::move(continuous);
    m_wallClock = std::move(wall);
}

std::chrono::milliseconds StartupTasks::continuousNow() const { return m_continuousClock(); }

bool StartupTasks::signedIn() const { return m_gate.isOpen(); }

void StartupTasks::start(services::AuthManager* auth) {
    if (m_started) return;
    m_started = true;

    // The account task: every sign-in syncs the account's own settings; then the stored sign-in is restored.
    if (auth) {
        auth->onAuthenticated = [this](const services::UserProfile& profile) {
            if (m_clients.syncAfterSignIn) m_clients.syncAfterSignIn(profile);
        };
    }

    // The chain now and at every change of the signed-in value.
    connect(&m_gate, &SignInGate::changed, this, [this] { runChain(); });
    runChain();

    // The feed loop: a check at once, then one every three hours, counted across sleep; a minute's poll
    // notices a due check after the computer wakes.
    m_feedTimer = new QTimer(this);
    m_feedTimer->setInterval(kFeedPoll);
    connect(m_feedTimer, &QTimer::timeout, this, &StartupTasks::pollFeed);
    m_feedTimer->start();
    checkFeed();

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) applicationBecameActive();
        });
    }
    if (auth) auth->restoreSession();
}

void StartupTasks::runChain() {
    if (signedIn() && m_clients.checkReleasePolicy) {
        // The rest of the run waits for the check; a run started meanwhile goes its own way, and each step is
        // safe to repeat.
        whenEnded(m_clients.checkReleasePolicy(), this, [this](const QFuture<std::optional<QString>>& done) {
            if (done.resultCount() > 0 && done.result())
                platform::logLine(QStringLiteral("Corvane: update check failed: ") + *done.result());
            finishChain();
        });
        return;
    }
    finishChain();
}

void StartupTasks::finishChain() {
    if (signedIn() && !m_prefs.boolValue(kOnboardedKey, false) && m_actions.showOnboarding) m_actions.showOnboarding();
    if (signedIn()) checkWhatsNew();
    if (signedIn() && m_actions.tellStoppedImport) m_actions.tellStoppedImport();
    if (signedIn() && m_actions.tellStartNote) m_actions.tellStartNote();
    if (m_actions.openPendingFolio) m_actions.openPendingFolio();
    if (m_actions.updateStandbyScreen) m_actions.updateStandbyScreen();
}

void StartupTasks::checkWhatsNew() {
    const QString seen = m_prefs.stringValue(kLastSeenVersionKey);
    if (!seen.isEmpty() && isVersion(seen, m_version)) {
        std::vector<ChangeEntry> entries = ChangeEntry::entries(seen);
        if (!entries.empty() && m_actions.showWhatsNew) m_actions.showWhatsNew(std::move(entries));
    }
    m_prefs.setValue(kLastSeenVersionKey, m_version);
}

void StartupTasks::applicationBecameActive() {
    if (signedIn() && m_clients.syncNow) {
        const std::optional<QDateTime> last = m_clients.lastSyncAt ? m_clients.lastSyncAt() : std::nullopt;
        const bool stale = !last || last->msecsTo(m_wallClock()) > kStaleSync.count();
        // The sync starts after the Folio handed in is dealt with, as a task of its own would.
        if (stale) QTimer::singleShot(0, this, [this] { m_clients.syncNow(); });
    }
    if (m_actions.openPendingFolio) m_actions.openPendingFolio();
}

void StartupTasks::pollFeed() {
    if (m_feedDue && continuousNow() >= *m_feedDue) checkFeed();
}

void StartupTasks::checkFeed() {
    const auto scheduleNext = [this] { m_feedDue = continuousNow() + kFeedInterval; };
    if (!m_clients.checkUpdateFeed) {
        scheduleNext();
        return;
    }
    m_feedDue.reset();
    // However the check ends, the next one is three hours away.
    whenEnded(m_clients.checkUpdateFeed(), this, [scheduleNext](const QFuture<void>&) { scheduleNext(); });
}

}  // namespace corvane::app
