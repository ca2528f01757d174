#pragma once
// The application-wide look: the Fusion style with a palette and default font taken from the design
// tokens, so that standard widgets (fields, lists, menus) sit well beside the painted building blocks.
// Called once by the application at start-up, on the main thread.

class QApplication;

namespace corvane::ui {

void applyTheme(QApplication& app);

}  // namespace corvane::ui
