#pragma once
// Which sections of the settings page are open: one preference per section ("vmv.exp." + key, false when
// never set), shared by every page and kept across launches. The rules of opening and closing live here so
// that tests drive them without a page. A view over the preferences it is given; main thread.

#include "settings/SettingsSections.h"

namespace corvane::platform {
class Preferences;
}

namespace corvane::settings {

class SectionFlags {
public:
    /// Flags of the sections of `table`, kept in `preferences`; both must outlive the flags.
    SectionFlags(platform::Preferences& preferences, const std::vector<SettingsSection>& table);

    bool isExpanded(const QString& key) const;
    /// Sets one flag; no other changes.
    void setExpanded(const QString& key, bool expanded);
    /// Closes every section of the table, on every tab.
    void collapseAll();
    /// What a click on a section's header does: an open section closes; a closed one opens and every
    /// other section closes, so a click leaves at most one section open.
    void toggle(const QString& key);

    /// Opening the Rooms tab opens its only section (other sections stay as they are).
    void applyTabRule(SettingsTab tab);
    /// Opens the section whose anchor is `anchor`, on whichever tab it is, and closes none; an anchor no
    /// section has changes nothing. Returns the section, or null.
    const SettingsSection* openAnchor(const QString& anchor);

private:
    platform::Preferences& m_preferences;
    const std::vector<SettingsSection>& m_table;
};

}  // namespace corvane::settings
