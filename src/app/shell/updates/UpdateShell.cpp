/*
 * Wires the update services to the widgets that show them, in one call made when the window is set
 * up. The checker's signals drive the overlay and the badge's version, while the updater's signal
 * drives the badge's enabled state. User actions flow the other way, from the overlay's callbacks
 * and the badge's click to the checker, the updater or the window's quit command.
 */
#include "app/shell/updates/UpdateShell.h"

#include "app/shell/ContentView.h"
#include "app/shell/Sidebar.h"
#include "app/shell/updates/UpdateBadge.h"
#include "app/shell/updates/UpdateOverlay.h"
#include "services/AppIdentity.h"
#include "services/updates/UpdateChecker.h"
#include "services/updates/UpdaterManager.h"
#include "ui/Toast.h"
#include "ui/section/CommandRegistry.h"
#include "ui/section/MenuCommands.h"

namespace corvane::app {

services::UpdateChecker& attachUpdates(ContentView& view, services::UpdaterManager& updater, StartupClients& clients,
                                       const services::BackendConfig& config, const std::optional<QUrl>& feed) {
    auto* checker = new services::UpdateChecker(config, feed, services::AppIdentity::current().shortVersion, &view);

    UpdateOverlay::Actions actions;
    actions.dismiss = [checker] { checker->dismissUpdate(); };
    actions.download = [&updater](const QUrl& page) { updater.openDownloadPage(page); };
    actions.quit = [&view] { view.commands().trigger(ui::commands::quit); };
    auto* overlay = new UpdateOverlay(std::move(actions), &view);
    // The overlay is the connection's context object, so the handler stops being called once the
    // overlay is destroyed.
    QObject::connect(checker, &services::UpdateChecker::updateChanged, overlay, [&view, checker, overlay] {
        overlay->showUpdate(checker->update());
        // Under the cart notice and the account cover.
        overlay->raise();
        if (view.toast()) view.toast()->raise();
        if (view.accountCover()) view.accountCover()->raise();
    });

    auto* badge = new UpdateBadge;
    view.sidebar()->setUpdateBadge(badge);
    const auto followUpdater = [badge, &updater] { badge->setEnabled(updater.canCheckForUpdates()); };
    QObject::connect(&updater, &services::UpdaterManager::canCheckForUpdatesChanged, badge, followUpdater);
    // The signal reports later changes; this first call gives the badge the state the updater has
    // now.
    followUpdater();
    QObject::connect(checker, &services::UpdateChecker::availableVersionChanged, badge,
                     [badge, checker] { badge->setVersion(checker->availableVersion()); });
    QObject::connect(badge, &QAbstractButton::clicked, &updater, [&updater] { updater.checkForUpdates(); });

    // These callbacks hold a plain pointer to the checker, so `clients` must not run them after
    // `view`, its parent, is destroyed.
    clients.checkReleasePolicy = [checker] { return checker->check(); };
    clients.checkUpdateFeed = [checker] { return checker->checkUpdateFeed(); };
    return *checker;
}

}  // namespace corvane::app
