/*
 * Keeps each section's open state in the preferences and applies the rules for opening and
 * closing. No state is cached here: every question reads the preferences, so a change made through
 * another page counts at once.
 */
#include "settings/SectionFlags.h"

#include "platform/Preferences.h"

namespace corvane::settings {

SectionFlags::SectionFlags(platform::Preferences& preferences, const std::vector<SettingsSection>& table)
    : m_preferences(preferences), m_table(table) {}

bool SectionFlags::isExpanded(const QString& key) const { return m_preferences.boolValue(expandedFlagKey(key), false); }

void SectionFlags::setExpanded(const QString& key, bool expanded) {
    m_preferences.setValue(expandedFlagKey(key), expanded);
}

void SectionFlags::collapseAll() {
    // Only open ones are written: each write is announced to every page showing the flags.
    for (const SettingsSection& section : m_table)
        if (isExpanded(section.key)) setExpanded(section.key, false);
}

void SectionFlags::toggle(const QString& key) {
    // Read before collapseAll, which may change it. With A open, a click on B closes A and then
    // opens B; a click on A closes just A.
    const bool wasOpen = isExpanded(key);
    if (!wasOpen) collapseAll();
    setExpanded(key, !wasOpen);
}

void SectionFlags::applyTabRule(SettingsTab tab) {
    if (tab == SettingsTab::rooms) setExpanded(QStringLiteral("rooms"), true);
}

const SettingsSection* SectionFlags::openAnchor(const QString& anchor) {
    const SettingsSection* section = sectionWithAnchor(m_table, anchor);
    if (section) setExpanded(section->key, true);
    return section;
}

}  // namespace corvane::settings
