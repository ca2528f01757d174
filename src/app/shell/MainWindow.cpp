#include "app/shell/MainWindow.h"

#include "app/shell/AppMenus.h"
#include "app/shell/FolioCommands.h"
#include "platform/Text.h"
#include "store/FolioDocument.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/SectionCommands.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>

namespace corvane::app {

namespace {
quint64 g_nextWindowNumber = 1;
const QString kAppName = QStringLiteral("Corvane View");
}  // namespace

QString windowTitleFor(const std::optional<QString>& folioPath) {
    if (!folioPath || folioPath->isEmpty()) return kAppName;
    QString name = QFileInfo(*folioPath).fileName();
    const QString extension = QStringLiteral(".cvf");
    if (name.endsWith(extension, Qt::CaseInsensitive) && name.size() > extension.size()) name.chop(extension.size());
    // "[*]" in a window title is Qt's mark of unsaved changes; doubled, it shows as written.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return platform::isolated(name) + QStringLiteral(" \u2014 ") + kAppName;
}

MainWindow::MainWindow(store::FolioDocument& store, FolioCommands& folio, const AppMenuActions& actions,
                       const SectionFactories& sections, QWidget* parent)
    : QMainWindow(parent), m_folio(folio), m_commands(new ui::CommandRegistry(this)), m_number(g_nextWindowNumber++) {
    const auto retitle = [this, &store] { setWindowTitle(windowTitleFor(store.currentFolioURL())); };
    retitle();
    // Every change of the open Folio's file: open, save as, new, and Make making its copy the open Folio.
    connect(&store, &store::FolioDocument::currentFolioURLChanged, this, retitle);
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
