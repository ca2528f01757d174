#pragma once
// How the main window builds the settings page: from the section context it gives every page, the tab and
// the section anchor it was asked for, with the application's account client. Main thread.

#include "ui/section/SectionContext.h"
#include "ui/section/SettingsTab.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace corvane::services {
class AuthManager;
class UpdaterManager;
}  // namespace corvane::services

namespace corvane::settings {

using SettingsPageBuilder = std::function<QWidget*(const ui::SectionContext& context, ui::SettingsTab tab,
                                                   const std::optional<QString>& scroll)>;

/// Builds a `SettingsView` for each request; `auth` and `updater` (either may be null) must outlive every
/// page built.
SettingsPageBuilder settingsPageFactory(services::AuthManager* auth, services::UpdaterManager* updater = nullptr);

}  // namespace corvane::settings
