#pragma once
// The application's main window: the menu bar and `ContentView`, at least 1000 × 680, titled after the open
// Folio. It owns the command registry that its menus, shortcuts and section pages share. Closing it is
// quitting, so the quit prompt runs first and a refused prompt keeps the window open. Owned by the application
// object; main thread.

#include "app/shell/ContentView.h"

#include <QMainWindow>

#include <optional>

namespace corvane::store {
class FolioDocument;
}
namespace corvane::ui {
class CommandRegistry;
}

namespace corvane::app {

class FolioCommands;
struct AppMenuActions;

/// The window's title for the Folio file at `folioPath`, as document applications name theirs: the file's name
/// without ".cvf", an em dash, then "Corvane View"; "Corvane View" alone without a file.
QString windowTitleFor(const std::optional<QString>& folioPath);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    /// `sections`: the page factories of the sections built so far; the others show a titled page.
    MainWindow(store::FolioDocument& store, FolioCommands& folio, const AppMenuActions& actions,
               const SectionFactories& sections = {}, QWidget* parent = nullptr);

    ContentView* contentView() const { return m_content; }
    ui::CommandRegistry& commands() const { return *m_commands; }
    /// Creation order of main windows: the lowest is the one the single-window rule keeps.
    quint64 windowNumber() const { return m_number; }
    /// Closes the window without the quit prompt (a surplus main window going away).
    void discard();
    /// Closes the window as quitting does, without the quit prompt: the session asked the application to stop,
    /// and nobody may be there to answer. What the prompt's "Don't Save" keeps is kept (see
    /// FolioCommands::finishSession); the Folio file is not written.
    void closeForSessionEnd();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FolioCommands& m_folio;
    ui::CommandRegistry* m_commands = nullptr;
    ContentView* m_content = nullptr;
    quint64 m_number = 0;
    bool m_discarding = false;
    bool m_sessionEnding = false;
};

}  // namespace corvane::app
