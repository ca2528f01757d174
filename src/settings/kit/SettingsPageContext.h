#pragma once
// What a section's content is given when it is built: the shared objects the page was opened with (the studio
// catalogue, the open Folio's saving, the prompter, the file chooser, the screens, the shell's requests, the
// account client) and the page itself, for what the page owns on its sections' behalf (confirmations, the legal
// sheet, page objects such as the customer-screen calibration). Made by the page, which outlives every section
// content; main thread.

#include "platform/ScreenDirectory.h"
#include "ui/section/SectionContext.h"

#include <functional>
#include <vector>

class QWidget;

namespace corvane {
struct CustomLayout;
}
namespace corvane::store {
class FolioActions;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class FileChooser;
class Preferences;
class Prompter;
}  // namespace corvane::platform
namespace corvane::services {
class AuthManager;
class UpdaterManager;
}  // namespace corvane::services

namespace corvane::settings {

class SettingsPage;

/// Makes the layout designer's content for a sheet on a copy of `layout`: Save hands the edited layout to
/// `onSave`, Cancel or Escape call `onCancel`.
using LayoutDesignerFactory = std::function<QWidget*(
    const CustomLayout& layout, std::function<void(CustomLayout)> onSave, std::function<void()> onCancel)>;

struct SettingsPageContext {
    /// The settings, frames, layouts and library files every section shows and edits.
    store::StudioCatalogue& catalogue;
    /// The open Folio's saving: the page saves a changed catalogue, and waits for the save when it goes.
    store::FolioActions& folio;
    /// The preferences of this computer: the experimental flags, the backup count.
    platform::Preferences& preferences;
    platform::Prompter& prompter;
    platform::FileChooser& files;
    /// The screens attached now, in the system's order.
    std::function<std::vector<platform::ScreenEntry>()> screens;
    ui::ShellRequests& shell;
    /// The account client; null where the page is shown without one (the Account section then shows the
    /// signed-out rows).
    services::AuthManager* auth = nullptr;
    /// The page showing the section; set by the page.
    SettingsPage* page = nullptr;
    /// The layout designer; empty where the application has none, and the custom layouts list then offers
    /// no "Edit…".
    LayoutDesignerFactory layoutDesigner;
    /// The updater, whose automatic-update switch the Account section shows; null: no switch.
    services::UpdaterManager* updater = nullptr;
};

}  // namespace corvane::settings
