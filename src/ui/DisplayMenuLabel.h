#pragma once
// The label of a screen in the display menus and pickers ("Display 2 — 1920×1080", " (main)" for the main
// screen). Plain functions; main thread (the main screen is looked up live).

#include "platform/ScreenDirectory.h"

#include <QRectF>
#include <QString>

namespace corvane::ui {

/// "Display N — W×H", with " (main)" when `isMain`; sizes drop their fraction.
QString displayMenuLabel(const QRectF& frame, int index, bool isMain);
/// The label of `screens[index]`, "main" meaning the screen of the focused window, else the primary.
QString displayMenuLabel(const platform::ScreenEntry& screen, int index);

}  // namespace corvane::ui
