#pragma once
// The tabs of the settings page and their titles; the main window names the page it shows by them.
// Plain values, any thread.

#include <QMetaType>
#include <QString>

namespace corvane::app {

enum class SettingsTab { general, products, rooms, display, account };

/// "General", "Products & Pricing", "Rooms", "Display & Presentation", "Account".
QString settingsTabTitle(SettingsTab tab);

}  // namespace corvane::app

Q_DECLARE_METATYPE(corvane::app::SettingsTab)
