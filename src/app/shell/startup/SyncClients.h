#pragma once
// Plugs settings sync into the window's start-up work: the store's sync client gets the account's token
// and renewal, each sign-in points it at the account's own row and syncs, and the window's return syncs
// when the last sync is old. Main thread.

#include "app/shell/startup/StartupTasks.h"

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

/// The start-up clients of settings sync for `store`'s client and `auth` (both outlive the window's
/// start-up work); empty when the store's client is not the application's.
StartupClients settingsSyncClients(store::FolioDocument& store, services::AuthManager& auth);

}  // namespace corvane::app
