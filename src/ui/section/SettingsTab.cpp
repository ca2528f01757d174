/*
 * Gives each settings tab its fixed title and finds the tab again by searching those same titles,
 * so the two directions cannot disagree.
 */
#include "ui/section/SettingsTab.h"

namespace corvane::ui {

QString settingsTabTitle(SettingsTab tab) {
    switch (tab) {
        case SettingsTab::general:
            return QStringLiteral("General");
        case SettingsTab::products:
            return QStringLiteral("Products & Pricing");
        case SettingsTab::rooms:
            return QStringLiteral("Rooms");
        case SettingsTab::display:
            return QStringLiteral("Display & Presentation");
        case SettingsTab::account:
            return QStringLiteral("Account");
    }
    // Reached only by a value that is none of the enumerators; its title is a null string.
    return {};
}

std::optional<SettingsTab> settingsTabFromTitle(const QString& title) {
    for (SettingsTab tab : allSettingsTabs)
        if (settingsTabTitle(tab) == title) return tab;
    return std::nullopt;
}

}  // namespace corvane::ui
