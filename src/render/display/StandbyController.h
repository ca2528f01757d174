#pragma once
// The standby screen: while nothing else is shown on the customer display, a black screen with the word
// mark covers it, so the client never sees the photographer's desktop. It sits beneath every other customer
// window, lets clicks through and never takes the focus. It goes by itself when its screen is lost.
// The main window owns one controller; destroying it hides the screen. Main thread.

#include "platform/ScreenDirectory.h"

#include <QPointer>

#include <memory>

namespace corvane::display {

class CustomerWindow;
class ScreenLossGuard;

class StandbyController {
public:
    StandbyController();
    ~StandbyController();
    StandbyController(const StandbyController&) = delete;
    StandbyController& operator=(const StandbyController&) = delete;

    /// Shows the standby screen on `screen`, or moves it there; from now on only `screen` is watched. A screen
    /// that is not attached hides it.
    void show(const platform::ScreenEntry& screen);
    /// Takes it down and stops watching. Harmless when hidden.
    void hide();

    bool isShown() const;
    /// The standby window while shown, else null.
    CustomerWindow* window() const;

private:
    QPointer<CustomerWindow> m_window;
    std::unique_ptr<ScreenLossGuard> m_screenGuard;
};

}  // namespace corvane::display
