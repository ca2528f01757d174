#pragma once
// The customer-display tests' two screens: the offscreen platform's "Main" and "Customer" screens side by
// side, a screen list the test can change, and a screen watcher the test announces changes on. A plain
// window stands in for the photographer's main window, shown and focused on the main screen.

#include "platform/ScreenDirectory.h"
#include "platform/ScreenWatcher.h"
#include "support/TestEnvironment.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLineEdit;

namespace corvane::test {

class DisplayTest : public IsolatedTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// The two screens as they are attached at the start.
    platform::ScreenEntry mainScreen() const { return m_main; }
    platform::ScreenEntry customerScreen() const { return m_customer; }

    /// Makes `screens` the attached screens (nothing announced).
    void attach(std::vector<platform::ScreenEntry> screens);
    /// The customer screen goes: the list shrinks to the main screen, then the removal is announced, as Qt
    /// announces an unplugged screen.
    void unplugCustomer();
    /// The customer screen keeps its number but moves and changes resolution; announced.
    void rearrangeCustomer();
    /// Both screens attached again; announced.
    void plugCustomerBack();

    /// The stand-in for the photographer's window, on the main screen, focused.
    QWidget& mainWindow() { return *m_mainWindow; }
    /// Closes the main window now, with whatever the test put in it: fixtures whose objects those widgets
    /// use (a store) close it before letting them go.
    void closeMainWindow();
    /// A text field in it that has the keyboard focus.
    QLineEdit& typingField() { return *m_field; }

    /// Runs the deletions that windows asked for (controllers let windows go once control returns).
    static void settle();

    platform::ScreenWatcher watcher;

private:
    platform::ScreenEntry m_main;
    platform::ScreenEntry m_customer;
    std::vector<platform::ScreenEntry> m_attached;
    std::unique_ptr<QWidget> m_mainWindow;
    QLineEdit* m_field = nullptr;
};

}  // namespace corvane::test
