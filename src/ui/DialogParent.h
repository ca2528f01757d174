#pragma once
// Which window an alert or a sheet of the application belongs to. Main thread.

class QWidget;

namespace corvane::ui {

/// The active window, else the main window (a visible QMainWindow), so that what is raised while the
/// application is in the background (a file handed in by a second launch) still sits on it; none when
/// there is no such window (tests, quitting without a window).
QWidget* dialogParent();

}  // namespace corvane::ui
