#pragma once
// The tabs of the settings page and their titles; the main window names the page it shows by them.
// Plain values, any thread.

#include <QString>

#include <optional>

namespace corvane::ui {

enum class SettingsTab { general, products, rooms, display, account };
/// Every tab in the order of the page's tab control.
inline constexpr SettingsTab allSettingsTabs[] = {SettingsTab::general, SettingsTab::products, SettingsTab::rooms,
                                                  SettingsTab::display, SettingsTab::account};

/// "General", "Products & Pricing", "Rooms", "Display & Presentation", "Account".
QString settingsTabTitle(SettingsTab tab);
/// The tab whose title is exactly `title`; none for any other text.
std::optional<SettingsTab> settingsTabFromTitle(const QString& title);

}  // namespace corvane::ui
