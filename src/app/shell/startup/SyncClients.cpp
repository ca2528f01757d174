#include "app/shell/startup/SyncClients.h"

#include "services/AuthManager.h"
#include "services/sync/SettingsSync.h"
#include "store/ContentStore.h"

namespace corvane::app {

StartupClients settingsSyncClients(store::ContentStore& store, services::AuthManager& auth) {
    StartupClients clients;
    services::sync::SettingsSync* sync = services::sync::SettingsSync::of(store.catalogue());
    if (!sync) return clients;
    sync->linkAccount({[&auth] { return auth.requests().userCredential(); }, [&auth] { return auth.renewAccess(); }});
    clients.syncAfterSignIn = [sync](const services::UserProfile& profile) {
        sync->setRowID(profile.id);
        sync->syncNow();
    };
    clients.syncNow = [sync] { sync->syncNow(); };
    clients.lastSyncAt = [sync] { return sync->lastSyncAt(); };
    return clients;
}

}  // namespace corvane::app
