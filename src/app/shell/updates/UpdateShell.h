#pragma once
// What the main window shows of updates: the update notice over its content while the release-policy check
// holds an update, the sidebar's badge while the feed names a newer version, and the two checks of its
// start-up work. Main thread.

#include "app/shell/startup/StartupTasks.h"
#include "services/BackendConfig.h"
#include "services/updates/UpdateFeed.h"

namespace corvane::services {
class UpdateChecker;
class UpdaterManager;
}  // namespace corvane::services

namespace corvane::app {

class ContentView;

/// Makes the window's `UpdateChecker` (a child of `view`, living as long as it), lays the notice over `view`
/// under its other overlays, puts the badge in its sidebar, and sets the release-policy and feed checks of
/// `clients`: the release row of the backend at `config`, the feed at `feed`. `updater` must outlive `view`.
services::UpdateChecker& attachUpdates(ContentView& view, services::UpdaterManager& updater, StartupClients& clients,
                                       const services::BackendConfig& config = services::BackendConfig::current(),
                                       const std::optional<QUrl>& feed = services::configuredFeedUrl());

}  // namespace corvane::app
