#include "settings/SettingsPageFactory.h"

#include "settings/SettingsView.h"

namespace corvane::settings {

SettingsPageBuilder settingsPageFactory(services::AuthManager* auth) {
    return [auth](const ui::SectionContext& context, ui::SettingsTab tab, const std::optional<QString>& scroll) {
        SettingsPageContext page{
            context.store, context.preferences, context.prompter, context.files, context.screens, context.shell, auth,
            nullptr};
        return new SettingsView(std::move(page), tab, scroll);
    };
}

}  // namespace corvane::settings
