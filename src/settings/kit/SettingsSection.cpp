/*
 * Derives preference keys and searches a section table; the lookups return pointers into the
 * caller's table, which must outlive them and not be resized meanwhile.
 */
#include "settings/kit/SettingsSection.h"

namespace corvane::settings {

QString expandedFlagKey(const QString& key) { return QStringLiteral("vmv.exp.") + key; }

std::vector<const SettingsSection*> shownSections(const std::vector<SettingsSection>& table, SettingsTab tab) {
    std::vector<const SettingsSection*> shown;
    for (const SettingsSection& section : table)
        if (section.tab == tab && section.content) shown.push_back(&section);
    return shown;
}

// A section without an anchor matches nothing; of equal anchors the first wins.
const SettingsSection* sectionWithAnchor(const std::vector<SettingsSection>& table, const QString& anchor) {
    for (const SettingsSection& section : table)
        if (section.anchor == anchor) return &section;
    return nullptr;
}

}  // namespace corvane::settings
