#include "platform/KeyMonitor.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

namespace corvane::platform {

KeyMonitor::Token::Token(KeyMonitor* monitor, quint64 id) : m_monitor(monitor), m_id(id) {}

KeyMonitor::Token::Token(Token&& other) noexcept : m_monitor(other.m_monitor), m_id(other.m_id) {
    other.m_monitor = nullptr;
    other.m_id = 0;
}

KeyMonitor::Token& KeyMonitor::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        reset();
        m_monitor = other.m_monitor;
        m_id = other.m_id;
        other.m_monitor = nullptr;
        other.m_id = 0;
    }
    return *this;
}

void KeyMonitor::Token::reset() {
    if (m_monitor) m_monitor->remove(m_id);
    m_monitor = nullptr;
    m_id = 0;
}

KeyMonitor::Token::operator bool() const {
    if (!m_monitor) return false;
    const auto& handlers = m_monitor->m_handlers;
    return std::any_of(handlers.begin(), handlers.end(), [this](const Entry& e) { return e.id == m_id; });
}

KeyMonitor::KeyMonitor(QObject* parent) : QObject(parent) { parent->installEventFilter(this); }

KeyMonitor::~KeyMonitor() = default;

KeyMonitor& KeyMonitor::instance() {
    static QPointer<KeyMonitor> monitor;
    if (!monitor) monitor = new KeyMonitor(qGuiApp);
    return *monitor;
}

KeyMonitor::Token KeyMonitor::add(Handler handler) {
    const quint64 id = m_nextID++;
    m_handlers.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
    return Token(this, id);
}

void KeyMonitor::remove(quint64 id) {
    std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
}

void KeyMonitor::later(QObject* context, std::function<void()> action) {
    if (!action) return;
    if (m_later.empty()) QMetaObject::invokeMethod(this, &KeyMonitor::runLater, Qt::QueuedConnection);
    m_later.push_back(Later{context, std::move(action)});
}

void KeyMonitor::runLater() {
    // An action may open a dialog whose event loop brings the next press: it is taken off the queue first.
    while (!m_later.empty()) {
        Later next = std::move(m_later.front());
        m_later.pop_front();
        if (next.context) next.action();
    }
}

bool KeyMonitor::dispatch(const QKeyEvent& press) {
    // The window system hands over presses that came while the window was busy all at once, before the
    // changes of the earlier ones have run: those run now, so this press meets the state they leave.
    runLater();
    // A handler may add or remove handlers: walk a copy, and skip any removed on the way.
    const std::vector<Entry> stack = m_handlers;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const bool registered =
            std::any_of(m_handlers.begin(), m_handlers.end(), [&](const Entry& e) { return e.id == it->id; });
        if (registered && (*it->handler)(press)) return true;
    }
    return false;
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    // A press travels from the focus object up through its parents, and reaches a popup rather than the
    // focus object: looking only at the focus object shows each press once, and leaves popups their keys.
    if (watched != QGuiApplication::focusObject()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Press press{key->key(), int(key->modifiers()), key->timestamp()};

    // Qt asks the focus object whether it overrides shortcuts before it delivers the press itself. The
    // handlers see the press on that first question; the key press that follows is the same press.
    if (type == QEvent::KeyPress && m_overridden == press) {
        m_overridden.reset();
        return m_overriddenSwallowed;
    }
    m_overridden.reset();
    const bool swallowed = dispatch(*key);
    if (type == QEvent::ShortcutOverride) {
        m_overridden = press;
        m_overriddenSwallowed = swallowed;
        // Accepted, no shortcut takes the key; Qt then delivers the press, which is swallowed above.
        if (swallowed) key->accept();
    }
    return swallowed;
}

}  // namespace corvane::platform
