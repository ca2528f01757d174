#include "app/shell/AppMenus.h"

#include "app/shell/AppNotifications.h"
#include "app/shell/AppSection.h"
#include "app/shell/FolioCommands.h"
#include "platform/Preferences.h"
#include "store/ContentStore.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace corvane::app {

namespace {

QAction* addItem(QMenu* menu, const QString& title, const QKeySequence& shortcut, std::function<void()> run) {
    QAction* action = menu->addAction(title);
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    QObject::connect(action, &QAction::triggered, menu, [run = std::move(run)] { run(); });
    return action;
}

std::function<void()> poster(const QString& name, const QVariant& object = {}) {
    return [name, object] { NotificationCenter::instance().post(name, object); };
}

}  // namespace

QString singleScreenItemTitle(bool singleScreenOnly) {
    return singleScreenOnly ? QStringLiteral("Use 2nd Screen Display") : QStringLiteral("1 Screen Only");
}

void installAppMenus(QMainWindow& window, store::ContentStore& store, FolioCommands& folio,
                     AppMenuActions actions) {
    QMenuBar* bar = window.menuBar();
    platform::Preferences& prefs = *store.hooks().preferences;

    QMenu* appMenu = bar->addMenu(QStringLiteral("Corvane View"));
    addItem(appMenu, QStringLiteral("Check for Updates\u2026"), {}, [actions] {
        if (actions.checkForUpdates) actions.checkForUpdates();
    });
    appMenu->addSeparator();
    addItem(appMenu, QStringLiteral("Settings\u2026"), QKeySequence(Qt::CTRL | Qt::Key_Comma),
            poster(notes::openSettingsRequested));
    appMenu->addSeparator();
    addItem(appMenu, QStringLiteral("Quit Corvane View"), QKeySequence(Qt::CTRL | Qt::Key_Q),
            [&window] { window.close(); });

    QMenu* file = bar->addMenu(QStringLiteral("File"));
    addItem(file, QStringLiteral("New Folio"), QKeySequence(Qt::CTRL | Qt::Key_N), [&folio] { folio.newFolioCommand(); });
    addItem(file, QStringLiteral("Open Folio\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
            [&folio] { folio.openFolioCommand(); });
    addItem(file, QStringLiteral("Save Folio"), QKeySequence(Qt::CTRL | Qt::Key_S),
            [&folio] { folio.runFolioSaveCommand(false); });
    addItem(file, QStringLiteral("Save Folio As\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            [&folio] { folio.runFolioSaveCommand(true); });
    file->addSeparator();
    addItem(file, QStringLiteral("Import Images\u2026"), QKeySequence(Qt::CTRL | Qt::Key_I),
            poster(notes::importImagesRequested));
    addItem(file, QStringLiteral("Import from ProSelect\u2026"), {}, poster(notes::importProSelectRequested));

    QMenu* view = bar->addMenu(QStringLiteral("View"));
    const Qt::Key digits[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4};
    for (std::size_t i = 0; i < allSections.size(); ++i) {
        const AppSection section = allSections[i];
        addItem(view, rawValue(section), QKeySequence(Qt::CTRL | digits[i]),
                poster(notes::selectSectionRequested, QVariant::fromValue(section)));
    }
    view->addSeparator();
    addItem(view, QStringLiteral("Zoom Thumbnails +"), QKeySequence(Qt::CTRL | Qt::Key_Plus),
            poster(notes::zoomThumbnailsRequested, 1));
    addItem(view, QStringLiteral("Zoom Thumbnails \u2212"), QKeySequence(Qt::CTRL | Qt::Key_Minus),
            poster(notes::zoomThumbnailsRequested, -1));
    view->addSeparator();
    QAction* watermark = view->addAction(QStringLiteral("Show Watermark"));
    watermark->setCheckable(true);
    watermark->setChecked(prefs.boolValue(QStringLiteral("watermarkOn"), false));
    QObject::connect(watermark, &QAction::toggled, view,
                     [&prefs](bool on) { prefs.setValue(QStringLiteral("watermarkOn"), on); });
    QAction* screenToggle = addItem(view, singleScreenItemTitle(store.singleScreenOnly()),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D),
                                    [&store] { store.setSingleScreenOnly(!store.singleScreenOnly()); });
    QObject::connect(&store, &store::ContentStore::singleScreenOnlyChanged, screenToggle,
                     [screenToggle, &store] { screenToggle->setText(singleScreenItemTitle(store.singleScreenOnly())); });
    view->addSeparator();
    addItem(view, QStringLiteral("View Cart"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
            poster(notes::showCartRequested));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    addItem(help, QStringLiteral("Corvane View Help"), QKeySequence(Qt::CTRL | Qt::Key_Question), [actions] {
        if (actions.openWebPage) actions.openWebPage(kHelpPageUrl);
    });
    addItem(help, QStringLiteral("Keyboard Shortcuts"), QKeySequence(Qt::CTRL | Qt::Key_Slash),
            poster(notes::showShortcutsRequested));
}

}  // namespace corvane::app
