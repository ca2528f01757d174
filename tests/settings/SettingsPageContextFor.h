#pragma once
// The context a settings page gets in the application, for a test's store and shell: the store's own
// preferences, the process's prompter and file chooser, no screens.

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

namespace corvane::test {

inline settings::SettingsPageContext settingsPageContextFor(store::FolioDocument& store, ui::ShellRequests& shell,
                                                            services::AuthManager* auth = nullptr) {
    return {store.catalogue(),
            store,
            store.preferences(),
            platform::Prompter::instance(),
            platform::FileChooser::instance(),
            {},
            shell,
            auth,
            nullptr};
}

}  // namespace corvane::test
