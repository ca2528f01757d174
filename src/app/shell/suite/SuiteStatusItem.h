#pragma once
// The tray item shared by the suite's applications: "Open" for each member installed, "Check for
// Updates…" and "Contact Support…". This application shows it only while no member listed before it in
// the suite table runs, and follows members starting and quitting through their names on the session bus.
// Installing it also claims this application's own name there, so that the others see it running. One
// per process (`shared()`), created once and never removed; main thread.

#include "app/shell/WebPage.h"
#include "app/shell/suite/SuiteApps.h"

#include <QObject>
#include <QSet>

#include <functional>

class QMenu;
class QSystemTrayIcon;

namespace corvane::app {

/// The support address "Contact Support…" writes to.
inline const QString kSupportMailUrl = QStringLiteral("mailto:support@corvaneview.com");

class SuiteStatusItem : public QObject {
    Q_OBJECT
public:
    /// How the item reaches the desktop; each part defaults to the real one. Tests fake them.
    struct Desktop {
        /// The suite members running now.
        std::function<QSet<QString>()> running;
        /// Whether a member is installed (its desktop entry is found).
        std::function<bool(const SuiteApp&)> isInstalled;
        /// Starts a member from its desktop entry; false when it could not be started.
        std::function<bool(const SuiteApp&)> launch;
        /// Opens a "mailto:" address in the mail program.
        WebOpener openUrl;
    };

    /// The item of the application `id` (its session-bus name).
    explicit SuiteStatusItem(QString id, Desktop desktop = {}, QObject* parent = nullptr);
    ~SuiteStatusItem() override;

    /// The process's item, for this application.
    static SuiteStatusItem& shared();

    /// Creates the item once (later calls only replace a given action): its icon, its menu, its visibility,
    /// and the watch on the other members. `checkForUpdates` is what "Check for Updates…" runs;
    /// `bringForward` what "Open" does for this application itself.
    void installStatusItem(std::function<void()> checkForUpdates = {}, std::function<void()> bringForward = {});

    QString myID() const { return m_id; }
    /// The item; null before it is installed.
    QSystemTrayIcon* statusItem() const { return m_item; }
    QMenu* menu() const { return m_menu; }

    /// A member started or quit: the item is shown or hidden by the owner rule.
    void appsChanged();
    /// Launches the member `id`, or brings this application forward when it is this one.
    void openApp(const QString& id);
    void runCheckForUpdates();
    void contactSupport();

private:
    void buildMenu();
    void watchMembers();

    QString m_id;
    Desktop m_desktop;
    QSystemTrayIcon* m_item = nullptr;
    QMenu* m_menu = nullptr;
    std::function<void()> m_checkForUpdates;
    std::function<void()> m_bringForward;
};

/// The suite members that own their names on the session bus now (none without a bus).
QSet<QString> runningSuiteApps();
/// The path of `app`'s desktop entry in the application folders; empty when it is not installed.
QString desktopEntryPath(const SuiteApp& app);
/// Starts the program of the desktop entry at `path` (its "Exec" line without field codes); false when the
/// entry has no program or it could not be started.
bool launchDesktopEntry(const QString& path);

}  // namespace corvane::app
