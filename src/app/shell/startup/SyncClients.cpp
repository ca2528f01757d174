#include "app/shell/startup/SyncClients.h"

#include "services/AuthManager.h"
#include "services/sync/SettingsSync.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::app {

StartupClients settingsSyncClients(store::FolioDocument& store, services::AuthManager& auth) {
    StartupClients clients;
    services::sync::SettingsSync* sync = services::sync::SettingsSync::of(store.catalogue());
    if (!sync) return clients;
    // The renewal is the account's own, run off the main thread: the sync job waits for it, never for this thread.
    sync->linkAccount(
        {[&auth] { return auth.requests().userCredential(); },
         [renewal = auth.renewal()](const QByteArray& refused) { return renewal->renewedToken(refused); }});
    clients.syncAfterSignIn = [sync](const services::UserProfile& profile) {
        sync->setRowID(profile.id);
        sync->syncNow();
    };
    clients.syncNow = [sync] { sync->syncNow(); };
    clients.lastSyncAt = [sync] { return sync->lastSyncAt(); };
    return clients;
}

}  // namespace corvane::app
