#pragma once
// The application's one key monitor: an event filter on the application that shows every key press to a
// stack of handlers, newest first, before any shortcut or widget sees it. A handler returns true to swallow
// the press: it then reaches no older handler, no shortcut (Escape bound to a menu item included) and no
// widget. A handler stays registered exactly as long as the token add() returned lives, so an owner that
// goes takes its handler with it.
//
// Presses reach the monitor while one of the application's windows has the keyboard focus, whichever one
// it is (customer-display windows never take the focus, so typing stays with the photographer's window and
// the monitor still sees it). Keys typed into an open popup or menu stay the popup's. Main thread.
//
// A handler decides at once whether it takes a press, and leaves what the press changes to later(): the
// change runs after the event, and before the monitor shows any further press to a handler. Presses typed
// faster than the window draws arrive together; each is still judged on what the presses before it did.

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace corvane::platform {

class KeyMonitor : public QObject {
    Q_OBJECT
public:
    /// Sees one key press; returns true to swallow it. May add or remove handlers, its own included.
    using Handler = std::function<bool(const QKeyEvent& press)>;

    /// Keeps one handler registered; destroying or resetting it removes the handler. Move-only.
    class Token {
    public:
        Token() = default;
        Token(Token&& other) noexcept;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { reset(); }

        /// Removes the handler now (harmless when already removed).
        void reset();
        /// True while the handler is registered.
        explicit operator bool() const;

    private:
        friend class KeyMonitor;
        Token(KeyMonitor* monitor, quint64 id);
        QPointer<KeyMonitor> m_monitor;  ///< the monitor goes with the application
        quint64 m_id = 0;
    };

    /// The application's monitor, installed on the application on first use.
    static KeyMonitor& instance();

    /// Registers `handler` on top of the stack (it sees presses before every handler added earlier).
    [[nodiscard]] Token add(Handler handler);
    /// How many handlers are registered.
    int handlerCount() const { return int(m_handlers.size()); }

    /// Runs `action` on the main thread once the press being handled is over, unless `context` (not null) is
    /// gone by then. Actions run in the order of their presses, and all that wait run before the next press
    /// reaches any handler.
    void later(QObject* context, std::function<void()> action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyMonitor(QObject* parent);
    ~KeyMonitor() override;
    void remove(quint64 id);
    bool dispatch(const QKeyEvent& press);
    /// Runs the actions waiting from earlier presses, oldest first.
    void runLater();

    struct Entry {
        quint64 id;
        std::shared_ptr<Handler> handler;
    };
    /// What identifies one press across its shortcut-override and key-press events.
    struct Press {
        int key;
        int modifiers;
        quint64 timestamp;
        bool operator==(const Press&) const = default;
    };

    struct Later {
        QPointer<QObject> context;
        std::function<void()> action;
    };

    std::vector<Entry> m_handlers;  ///< oldest first
    std::deque<Later> m_later;      ///< the changes of presses already handled, oldest first
    quint64 m_nextID = 1;
    std::optional<Press> m_overridden;  ///< the press last shown as its shortcut override
    bool m_overriddenSwallowed = false;
};

}  // namespace corvane::platform
