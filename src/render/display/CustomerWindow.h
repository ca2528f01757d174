#pragma once
// A window of the customer display: frameless, black, covering the whole of one screen, kept above ordinary
// windows. Its role fixes how it behaves:
//
//   role            level  takes the focus  passes clicks through
//   presentation    1000   no               no
//   standby          999   no               yes
//   compare         1000   yes              no       (the photographer's own full-screen comparison)
//   compareMirror   1000   no               yes
//   slideshow       1000   no               no
//
// A window that does not take the focus leaves typing with the photographer's window; its keys reach its
// controller through the application's key monitor. The desktop has no window levels, so every show
// re-raises all customer windows in level order (CustomerWindowStack): the standby screen stays beneath
// whatever else is shown on its screen.
//
// When its screen goes, Qt moves a window to a remaining screen, where a full-screen window would cover the
// photographer's work: the window hides itself at once when its screen is removed or it finds itself on
// another screen, before its controller's screen-loss guard takes it down.
//
// Owned by its controller (which hides it and lets it go with `dispose()`); main thread.

#include "platform/ScreenDirectory.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace corvane::display {

enum class CustomerWindowRole { presentation, standby, compare, compareMirror, slideshow };

/// The level of a role: 999 for the standby screen, 1000 for every other customer window.
int windowLevel(CustomerWindowRole role);
/// Whether a window of `role` becomes the focused window when shown.
bool takesFocus(CustomerWindowRole role);
/// Whether mouse clicks on a window of `role` go to whatever lies beneath it.
bool passesClicks(CustomerWindowRole role);

class CustomerWindow : public QWidget {
    Q_OBJECT
public:
    /// A window of `role` showing `content` (owned from now on) on `screen`; not shown yet.
    CustomerWindow(CustomerWindowRole role, std::unique_ptr<QWidget> content, const platform::ScreenEntry& screen);
    ~CustomerWindow() override;

    CustomerWindowRole role() const { return m_role; }
    int level() const { return windowLevel(m_role); }
    const platform::ScreenEntry& screenEntry() const { return m_screen; }

    /// Covers `screen`'s whole frame and brings the window to the front in level order; a window that
    /// takes the focus is activated. Moves the window when it stood on another screen.
    void showOn(const platform::ScreenEntry& screen);
    /// Takes the window off the screen (kept; showOn brings it back).
    void orderOut();
    /// Orders the window out and deletes it once control returns to the event loop (it may be inside one of
    /// its own handlers). Controllers call this instead of deleting.
    void dispose();

    QWidget* content() const { return m_content; }
    /// Puts `content` in place of the current content, which is deleted.
    void setContent(std::unique_ptr<QWidget> content);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followScreenChanges();
    void placeOn(const platform::ScreenEntry& screen);

    CustomerWindowRole m_role;
    platform::ScreenEntry m_screen;
    QPointer<QWidget> m_content;
};

/// The customer windows in the order they were first shown, raised in level order after every show.
class CustomerWindowStack {
public:
    /// The visible customer windows from bottom to top, as last raised.
    static QList<CustomerWindow*> visibleWindows();
    /// Raises every visible customer window, lowest level first (a level's windows in the order shown).
    static void raiseAll();

private:
    friend class CustomerWindow;
    static void add(CustomerWindow* window);
    static void remove(CustomerWindow* window);
    static void moveToTop(CustomerWindow* window);
};

}  // namespace corvane::display
