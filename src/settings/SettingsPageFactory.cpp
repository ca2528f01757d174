#include "settings/SettingsPageFactory.h"

#include "settings/SettingsView.h"

namespace corvane::settings {

SettingsPageBuilder settingsPageFactory(services::AuthManager* auth, services::UpdaterManager* updater) {
    return [=](const ui::SectionContext& context, ui::SettingsTab tab, const std::optional<QString>& scroll) {
        SettingsPageContext page{context.store, context.prompter, context.files, context.screens, context.shell,
                                 auth,          nullptr};
        page.updater = updater;
        return new SettingsView(std::move(page), tab, scroll);
    };
}

}  // namespace corvane::settings
