#pragma once
// The settings page's sections: one table of all 31, tab by tab in the page's order (what each row holds is
// kit/SettingsSection.h). The table is built once, on the main thread.
//
// Adding a section's content: give its row a `content` factory in SettingsSections.cpp.

#include "settings/kit/SettingsSection.h"

#include <vector>

namespace corvane::settings {

/// All 31 sections, content or not, tab by tab in the order of the tab control.
const std::vector<SettingsSection>& settingsSections();

}  // namespace corvane::settings
