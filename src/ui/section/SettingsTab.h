#pragma once
// The tabs of the settings page and their titles; the main window names the page it shows by them.
// Plain values, any thread.

#include <QString>

namespace corvane::ui {

enum class SettingsTab { general, products, rooms, display, account };

/// "General", "Products & Pricing", "Rooms", "Display & Presentation", "Account".
QString settingsTabTitle(SettingsTab tab);

}  // namespace corvane::ui
