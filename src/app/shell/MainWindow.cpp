#include "app/shell/MainWindow.h"

#include "app/shell/AppMenus.h"
#include "app/shell/FolioCommands.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/SectionCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>

namespace corvane::app {

namespace {
quint64 g_nextWindowNumber = 1;
}

MainWindow::MainWindow(store::FolioDocument& store, FolioCommands& folio, const AppMenuActions& actions,
                       const SectionFactories& sections, QWidget* parent)
    : QMainWindow(parent), m_folio(folio), m_commands(new ui::CommandRegistry(this)), m_number(g_nextWindowNumber++) {
    setWindowTitle(QStringLiteral("Corvane View"));
    setMinimumSize(1000, 680);
    resize(1280, 800);
    // Every command's shortcut works in the whole window, those a section declares later included.
    connect(m_commands, &ui::CommandRegistry::declared, this, [this](QAction* action) { addAction(action); });
    declareMenuCommands(*m_commands);
    ui::declareSectionCommands(*m_commands);
    m_content = new ContentView(store, folio, *m_commands, sections, this);
    setCentralWidget(m_content);
    m_content->setOpenWebPage(actions.openWebPage);
    AppMenuActions answered = actions;
    if (!answered.quit) answered.quit = [this] { close(); };
    answerShellCommands(*m_commands, *m_content, store, folio, answered);
    installAppMenus(*menuBar(), *m_commands);
    // The quit prompt needs the store from the moment the window exists.
    folio.setStore(&store);
}

void MainWindow::discard() {
    m_discarding = true;
    close();
}

void MainWindow::closeForSessionEnd() {
    m_sessionEnding = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!m_discarding) {
        if (!m_sessionEnding && !m_folio.confirmQuit()) {
            event->ignore();
            return;
        }
        // Still on screen, so that what quitting waits for is waited for in view.
        m_folio.finishSession();
    }
    event->accept();
}

}  // namespace corvane::app
