// Program entry: hands a second launch's files to the running instance, otherwise builds the application
// in its start-up order (delegate, store, preferences, updater) and shows the one main window.
#include "app/shell/AppMenus.h"
#include "app/shell/ContentView.h"
#include "app/shell/FolioCommands.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SessionEnd.h"
#include "app/shell/SignInGate.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/WindowPolicy.h"
#include "app/shell/startup/AfterShown.h"
#include "app/shell/startup/ShownProbe.h"
#include "app/shell/startup/SyncClients.h"
#include "app/shell/suite/SuiteStatusItem.h"
#include "app/shell/updates/UpdateShell.h"
#include "buy/screen/BuyPage.h"
#include "cart/CartView.h"
#include "choose/ChooseView.h"
#include "jobs/Job.h"
#include "make/MakeSection.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SessionSignals.h"
#include "services/AuthManager.h"
#include "services/CrashSentinel.h"
#include "services/ErrorReporter.h"
#include "services/diagnostics/HangWatchdog.h"
#include "services/sync/SettingsSync.h"
#include "services/updates/UpdateFeed.h"
#include "services/updates/UpdaterManager.h"
#include "settings/SettingsPageFactory.h"
#include "show/ShowSection.h"
#include "slideshow/QtAudioBackend.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/Allocator.h"
#include "store/photos/VectorCode.h"
#include "store/photos/Vips.h"
#include "ui/PopupPlacement.h"
#include "ui/Theme.h"
#include "ui/WidgetFileChooser.h"
#include "ui/WidgetPrompter.h"
#include "ui/section/MenuCommands.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

using corvane::store::FolioDocument;

int main(int argc, char* argv[]) {
    corvane::memory::boundAllocator();  // before any thread exists
    // Likewise, as both would otherwise change the environment.
    corvane::imaging::prepareVips();
    corvane::slideshow::chooseMediaBackend();
    // A second launch hands its files and URLs to the running instance and ends here, before it needs a
    // display, so that a link opened from a terminal or a script reaches the running window as well.
    QStringList arguments;
    {
        QCoreApplication launcher(argc, argv);
        arguments = corvane::app::SingleInstance::absoluteArguments(QCoreApplication::arguments().mid(1));
        // No second process on one data folder: one that is still quitting is waited for.
        using Launch = corvane::app::SingleInstance::Launch;
        switch (corvane::app::SingleInstance().handOffOrClaim(arguments, corvane::platform::DataFolders::dataRoot())) {
            case Launch::handedOff:
                return 0;
            case Launch::claimed:
                break;
            case Launch::busy:
                corvane::platform::logLine(QStringLiteral("Corvane: another Corvane View still uses the data folder"));
                return 1;
        }
    }

    // The 3D product views share one graphics context, which the first of them makes: not set up here, so that
    // the OpenGL stack is not loaded before the window shows.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane View"));
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("corvane-view"));
    corvane::app::installShownProbe();
    corvane::app::SingleInstance instance;
    instance.listen();

    corvane::ui::applyTheme(app);
    corvane::ui::keepMenusInsideWindows(app);
    corvane::ui::WidgetPrompter::install();
    corvane::ui::WidgetFileChooser::install();

    // The build label that error reports carry beside the version; the reporter is made here, on the main
    // thread, before any other thread (the save queue) has something to report.
    app.setProperty("buildVersion", QStringLiteral(CORVANE_VERSION));
    corvane::services::ErrorReporter::shared();
    // A stop asked for by the session (log-out, kill, Ctrl+C) is a Quit from here on: taken before the lock
    // below is written, so that no signal finds it written and the application without an answer.
    corvane::platform::SessionSignals sessionSignals;
    // An unclean end of the previous run is reported now; the lock it checks lives until a clean quit.
    corvane::services::CrashSentinel sentinel;
    sentinel.checkPreviousSession();
    corvane::services::startHangWatchdog();

    // The delegate's share: the window rule and the Folio procedures (they get the store from the window).
    corvane::app::WindowPolicy windowPolicy;
    corvane::store::StoreHooks hooks;
    hooks.reportError = &corvane::services::reportError;
    hooks.makeSyncClient =
        [](corvane::store::StudioCatalogue& owner) -> std::unique_ptr<corvane::store::SettingsSyncClient> {
        return std::make_unique<corvane::services::sync::SettingsSync>(owner);
    };
    FolioDocument store(std::move(hooks));
    // Nothing handed in, chosen from a menu or typed as a shortcut reaches the store before a sign-in.
    corvane::app::SignInGate gate;
    // The session ends once: when the window closes (its sheet in view), else when the application quits.
    corvane::app::FolioFileOps ops = corvane::app::storeFolioOps(store);
    ops.finishSession = [&store, &instance] { corvane::app::finishSession(store, instance); };
    corvane::app::FolioCommands folio(std::move(ops), gate);
    // "watermarkOn" (default false) is read where it is drawn and toggled from the View menu.
    corvane::platform::Preferences& prefs = store.preferences();
    if (!prefs.contains(QStringLiteral("watermarkOn"))) prefs.setValue(QStringLiteral("watermarkOn"), false);
    // The updater: it tells of new versions and installs nothing (the package manager does).
    corvane::services::UpdaterManager::Hooks updaterHooks;
    updaterHooks.activate = [] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<corvane::app::MainWindow*>(top)) {
                main->show();
                main->raise();
                main->activateWindow();
            }
        }
    };
    updaterHooks.openUrl = [](const QUrl& page) { return QDesktopServices::openUrl(page); };
    corvane::services::UpdaterManager updater(prefs, corvane::services::configuredFeedUrl(),
                                              corvane::services::AppIdentity::current().shortVersion,
                                              std::move(updaterHooks));
    corvane::app::AppMenuActions actions;
    actions.checkForUpdates = [&updater] { updater.checkForUpdates(); };
    actions.openWebPage = [](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); };

    // The account client lives as long as the window; until it is signed in the cover hides the window.
    corvane::services::AuthManager auth;
    // The sections built so far; the others show a titled page.
    corvane::app::SectionFactories sections;
    sections[corvane::ui::AppSection::show] = corvane::show::showSectionFactory();
    sections[corvane::ui::AppSection::choose] = &corvane::choose::makeChooseSection;
    sections[corvane::ui::AppSection::buy] = &corvane::buy::makeBuySection;
    sections[corvane::ui::AppSection::make] = corvane::make::makeSectionFactory();
    corvane::app::MainWindow window(store, folio, actions, sections);
    window.contentView()->setCartFactory(&corvane::cart::makeCartView);
    const auto bringForward = [&window] {
        window.show();
        window.raise();
        window.activateWindow();
    };
    folio.setActivate(bringForward);
    // A second launch is the person opening something: the window comes forward, as for any opened file.
    QObject::connect(&instance, &corvane::app::SingleInstance::argumentsReceived, &window,
                     [&window, &folio](const QStringList& handed) {
                         window.raise();
                         window.activateWindow();
                         folio.openArguments(handed);
                     });
    corvane::app::wireApplicationEnd(window, folio, sentinel, sessionSignals);

    window.contentView()->coverWithAccount(auth);
    window.contentView()->setSettingsFactory(corvane::settings::settingsPageFactory(&auth, &updater));

    window.show();
    // libvips starts on a worker once the window is drawn (its format modules take tens of milliseconds to load),
    // and its vector code is turned on once that worker has seen it safe: milliseconds that no import waits for.
    corvane::app::afterFirstShown(
        window, [] { corvane::jobs::helperPool().start([] { corvane::imaging::startVectorCode(); }); });
    // The tray item shared with the suite's other applications; its update check is the menu's.
    corvane::app::SuiteStatusItem::shared().installStatusItem(
        [&window] { window.commands().trigger(corvane::ui::commands::checkForUpdates); }, bringForward);
    // Start-up work: settings sync after sign-in and on return, the release check and the update feed.
    corvane::app::StartupClients clients = corvane::app::settingsSyncClients(store, auth);
    corvane::app::attachUpdates(*window.contentView(), updater, clients);
    window.contentView()->startWorkingLife(&auth, std::move(clients));
    folio.openArguments(arguments);
    const int status = QApplication::exec();
    // Preferences are written behind; the data folder's lock goes only after they are in their file.
    corvane::platform::Preferences::syncAll();
    return status;
}
