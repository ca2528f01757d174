#pragma once
// The menu bar of the main window, read from the command registry: the shell declares every menu command
// (title, shortcut, place) and answers its own (Folio, undo and redo, sections, settings, cart, watermark,
// screens, help, quit, the ProSelect album import); the sections answer the photo import and zoom. Built
// once per main window; main thread.

#include <QString>

#include <functional>

class QMenuBar;

namespace corvane::store {
class FolioDocument;
}
namespace corvane::ui {
class CommandRegistry;
}

namespace corvane::app {

class ContentView;
class FolioCommands;

/// The help page the "Corvane View Help" item opens in the default browser.
inline const QString kHelpPageUrl = QStringLiteral("https://corvaneview.com/help");

struct AppMenuActions {
    /// "Check for Updates…" (the self-update layer's user-initiated check); none leaves the item dimmed.
    std::function<void()> checkForUpdates;
    /// Opens a web page in the default browser (or a "mailto:" address in the mail program); false when
    /// nothing could be started.
    std::function<bool(const QString& url)> openWebPage;
    /// Ends the application through the quit prompt.
    std::function<void()> quit;
};

/// Declares every menu command with its title and shortcut, each without a handler (so dimmed).
void declareMenuCommands(ui::CommandRegistry& registry);
/// Fills `bar` with the application, File, Edit, View and Help menus from the declared commands.
void installAppMenus(QMenuBar& bar, const ui::CommandRegistry& registry);
/// Answers the shell's own menu commands for as long as `view` lives.
void answerShellCommands(ui::CommandRegistry& registry, ContentView& view, store::FolioDocument& store,
                         FolioCommands& folio, const AppMenuActions& actions);

/// "1 Screen Only" while the customer display is in use, "Use 2nd Screen Display" while it is not.
QString singleScreenItemTitle(bool singleScreenOnly);

}  // namespace corvane::app
