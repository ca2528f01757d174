#pragma once
// Which groups of AppSettings differ between two records: what StudioCatalogue announces besides the
// settings as a whole. A setting belongs to the group of the views that read it. Plain function; any thread.

#include <cstdint>

namespace corvane {
struct AppSettings;
}

namespace corvane::store {

enum SettingsGroup : std::uint8_t {
    pricingSettings = 1,    ///< prices, sizes, rate cards, categories, catalogue types, defaults, recycle bin
    displaySettings = 2,    ///< units, screens, presentation, tags, rooms, autosave, display copies
    slideshowSettings = 4,  ///< slide timing, welcome slides, music, video quality
    makeSettings = 8,       ///< order folders, order PDF, logo
    allSettingsGroups = 15,
};

/// The groups (SettingsGroup flags) in which `before` and `after` differ; every group when the records
/// differ in a setting no group names, so a setting added later is never missed.
std::uint8_t changedSettingsGroups(const AppSettings& before, const AppSettings& after);

}  // namespace corvane::store
