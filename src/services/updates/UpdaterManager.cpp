/*
 * Keeps the two update settings and runs the user's check from the click to the final prompt. A
 * check passes through checkForUpdates, fetchFeed and one continuation, which tells of a failure,
 * of nothing newer or of a new version. m_checking spans that whole path: it is set before the
 * fetch and cleared after the last prompt, and it turns away a second check in between. Reports
 * and browser calls go through the hooks given at construction.
 */
#include "services/updates/UpdaterManager.h"

#include "model/Version.h"
#include "platform/Log.h"
#include "platform/Prompter.h"
#include "services/ErrorReporter.h"
#include "services/Future.h"
#include "services/updates/ReleasePolicy.h"
#include "services/updates/UpdateFeed.h"

namespace corvane::services {

namespace {

const QString kUpdaterLogPrefix = QStringLiteral("Updater: ");

}  // namespace

// Hooks may be left empty. Only report gets a default, so event() calls it unchecked, while
// activate and openUrl are tested before each use.
UpdaterManager::UpdaterManager(platform::Preferences& prefs, std::optional<QUrl> feed, QString runningVersion,
                               Hooks hooks, QObject* parent)
    : QObject(parent),
      m_prefs(prefs),
      m_feed(std::move(feed)),
      m_running(std::move(runningVersion)),
      m_hooks(std::move(hooks)) {
    if (!m_hooks.report) m_hooks.report = &reportError;
    if (!m_prefs.boolValue(QString::fromLatin1(kConfiguredKey), false)) {
        m_prefs.setValue(QString::fromLatin1(kAutomaticChecksKey), true);
        m_prefs.setValue(QString::fromLatin1(kAutomaticDownloadsKey), true);
        // Written last: if the start is cut short before this, the next one applies the defaults
        // again instead of taking them as done.
        m_prefs.setValue(QString::fromLatin1(kConfiguredKey), true);
    }
}

bool UpdaterManager::automaticChecks() const {
    return m_prefs.boolValue(QString::fromLatin1(kAutomaticChecksKey), false);
}

bool UpdaterManager::automaticDownloads() const {
    return m_prefs.boolValue(QString::fromLatin1(kAutomaticDownloadsKey), false);
}

void UpdaterManager::setAutomaticDownloads(bool on) {
    Q_EMIT settingsChanged();
    m_prefs.setValue(QString::fromLatin1(kAutomaticDownloadsKey), on);
    // Turning downloads off keeps the checks: the application goes on telling of new versions.
    m_prefs.setValue(QString::fromLatin1(kAutomaticChecksKey), true);
}

// Every change of m_checking after construction goes through here, so the signal is sent only when
// the answer of canCheckForUpdates() really changes.
void UpdaterManager::setChecking(bool checking) {
    if (m_checking == checking) return;
    m_checking = checking;
    Q_EMIT canCheckForUpdatesChanged();
}

void UpdaterManager::event(const QString& line) const {
    m_hooks.report(QStringLiteral("error"), kUpdaterLogPrefix + line, QString());
}

// Tests the address itself because it is public and may get a page that did not come from the
// feed. False means refused, no openUrl hook, or a browser that could not be started.
bool UpdaterManager::openDownloadPage(const QUrl& page) const {
    if (!httpsAddress(page.toString())) {
        platform::logLine(QStringLiteral("Corvane: download page refused (not https): ") + page.toString());
        return false;
    }
    return m_hooks.openUrl && m_hooks.openUrl(page);
}

void UpdaterManager::checkForUpdates() {
    // Comes before any prompt, so that the answer appears with the application in front.
    if (m_hooks.activate) m_hooks.activate();
    if (!canCheckForUpdates()) {
        event(QStringLiteral("user check while session in progress"));
        platform::Prompter::instance().inform(
            QStringLiteral("Already checking for updates"),
            QStringLiteral("Corvane View is checking for (or downloading) an update right now. Give it a moment \u2014 "
                           "if an update is ready you'll be asked to install it."));
        return;
    }
    if (!m_feed) {
        // A build without a feed is updated by its package manager alone: there is nothing to check, so
        // nothing failed and nothing goes to the log.
        platform::Prompter::instance().inform(kPackageManagerTitle, kPackageManagerText);
        return;
    }
    event(QStringLiteral("user check started"));
    // Set before the fetch begins, so a second click during it is turned away. From here every way
    // out of the continuation must end in setChecking(false), or no later check could start.
    setChecking(true);
    then(fetchFeed(m_network, *m_feed), this, [this](const std::expected<std::optional<FeedEntry>, QString>& read) {
        // Two layers are opened in turn: the outer one fails when the transfer did, the inner one
        // is empty when the feed arrived but held no usable version. tellFailure also ends the
        // check.
        if (!read) return tellFailure(read.error());
        if (!*read) return tellFailure(QStringLiteral("The update feed could not be read."));
        const FeedEntry& entry = **read;
        if (!isVersion(m_running, entry.version)) {
            // Finding nothing newer is no failure: nothing goes to the log.
            platform::Prompter::instance().inform(
                QStringLiteral("No update available"),
                QStringLiteral("Corvane View %1 is the newest version.").arg(m_running));
            setChecking(false);
            return;
        }
        // arg() fills both places with the same text: version 2.4 gives "found 2.4 (2.4)".
        event(QStringLiteral("found %1 (%1)").arg(entry.version));
        platform::Prompt prompt;
        prompt.message = QStringLiteral("A new version of Corvane View is available");
        prompt.informativeText =
            QStringLiteral(
                "Corvane View %1 is available \u2014 you have %2. Your package manager installs it; its "
                "download page tells how.")
                .arg(entry.version, m_running);
        prompt.style = platform::PromptStyle::Informational;
        if (entry.downloadPage)
            prompt.buttons << platform::PromptButton{QStringLiteral("Download update"), platform::PromptRole::Default};
        prompt.buttons << platform::PromptButton{QStringLiteral("Later"), platform::PromptRole::Cancel};
        const int chosen = platform::Prompter::instance().ask(prompt);
        // The answer is the button's position. Without a download page "Later" is the only button
        // and has position 0 itself, so the page must be tested too.
        if (entry.downloadPage && chosen == 0) openDownloadPage(*entry.downloadPage);
        setChecking(false);
    });
}

// The shared end of a failed check: the description goes to the log and, unchanged, to the user,
// and then checking is allowed again.
void UpdaterManager::tellFailure(const QString& description) {
    event(QStringLiteral("check ended without update: ") + description);
    platform::Prompter::instance().inform(QStringLiteral("Couldn't check for updates"), description,
                                          platform::PromptStyle::Warning);
    setChecking(false);
}

}  // namespace corvane::services
