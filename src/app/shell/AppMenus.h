#pragma once
// The menu bar of the main window: the Folio commands, the View items that post app-wide notifications,
// the watermark and single-screen toggles, and Help. Built once per main window; main thread.

#include <QString>

#include <functional>

class QMainWindow;
class QMenuBar;

namespace corvane::store {
class ContentStore;
}

namespace corvane::app {

class FolioCommands;

/// The help page the "Corvane View Help" item opens in the default browser.
inline const QString kHelpPageUrl = QStringLiteral("https://corvaneview.com/help");

struct AppMenuActions {
    /// "Check for Updates…" (the self-update layer's user-initiated check).
    std::function<void()> checkForUpdates;
    /// Opens a web page in the default browser.
    std::function<void(const QString& url)> openWebPage;
};

/// Fills `window`'s menu bar. Posts go to the default notification centre.
void installAppMenus(QMainWindow& window, store::ContentStore& store, FolioCommands& folio,
                     AppMenuActions actions);

/// "1 Screen Only" while the customer display is in use, "Use 2nd Screen Display" while it is not.
QString singleScreenItemTitle(bool singleScreenOnly);

}  // namespace corvane::app
