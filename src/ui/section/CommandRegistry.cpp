/*
 * Matches key presses to declared chords and keeps each command's action in step with whether the
 * command can run. A command is declared first, which makes its entry and a disabled action;
 * handle then attaches what runs, and a triggered action comes back through trigger. Enablement is
 * worked out afresh from the sign-in state, the shown section and the handler's own switch. A
 * change to one handler refreshes one action, while a change of section or sign-in refreshes them
 * all.
 */
#include "ui/section/CommandRegistry.h"

#include <QAction>

namespace corvane::ui {

void CommandHandler::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    Q_EMIT enabledChanged();
}

// A chord matches when all its held modifiers are down and nothing is down beyond those and the
// optional ones. With Control held and Shift optional on A, Ctrl+Shift+A gives index 0, but
// Ctrl+Alt+A leaves Alt over and gives none. The first match wins.
std::optional<qsizetype> chordIndex(const CommandSpec& spec, int key, Qt::KeyboardModifiers modifiers) {
    constexpr Qt::KeyboardModifiers counted =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const Qt::KeyboardModifiers pressed = modifiers & counted;
    for (qsizetype i = 0; i < spec.chords.size(); ++i) {
        const KeyChord& chord = spec.chords[i];
        if (chord.key != key || (pressed & chord.held) != chord.held) continue;
        if (!(pressed & ~(chord.held | chord.mayAlsoHold))) return i;
    }
    return std::nullopt;
}

namespace {

/// The action property that marks a command reaching past sheets.
constexpr char kReachesPastSheets[] = "corvaneReachesPastSheets";

}  // namespace

bool reachesPastSheets(const QAction& action) { return action.property(kReachesPastSheets).toBool(); }

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::declare(const CommandSpec& spec) {
    if (const auto it = m_entries.find(spec.id); it != m_entries.end()) return it->second.action;
    auto* action = new QAction(spec.title, this);
    action->setObjectName(spec.id.toString());
    // Keys read by a key monitor or a widget are the section's to judge: the action must not take them first.
    if (!spec.shortcut.isEmpty() && spec.binding == KeyBinding::shortcut) {
        action->setShortcut(spec.shortcut);
        action->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (spec.reachesPastSheets) action->setProperty(kReachesPastSheets, true);
    action->setCheckable(spec.checkable);
    action->setEnabled(false);
    const CommandId id = spec.id;
    connect(action, &QAction::triggered, this, [this, id] { trigger(id); });
    m_entries.emplace(id, Entry{spec, action, {}});
    m_order.append(id);
    // Announced only once the entry is stored, so a slot can already look the command up by id.
    Q_EMIT declared(action);
    return action;
}

QAction* CommandRegistry::action(CommandId id) const {
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : it->second.action;
}

const CommandSpec* CommandRegistry::spec(CommandId id) const {
    const auto it = m_entries.find(id);
    return it == m_entries.end() ? nullptr : &it->second.spec;
}

CommandHandler& CommandRegistry::handle(CommandId id, QObject* owner, std::function<void()> run, CommandScope scope) {
    Q_ASSERT_X(m_entries.contains(id), "CommandRegistry::handle", "the command must be declared first");
    auto* handler = new CommandHandler(std::move(run), owner);
    const auto it = m_entries.find(id);
    if (it == m_entries.end()) return *handler;  // answers nothing: no menu item or shortcut reaches it
    QPointer<CommandHandler>& slot = it->second.handlers[scope];
    // Deleted later, not at once, because the old handler may be the one whose function is running
    // now.
    if (slot) slot->deleteLater();
    slot = handler;
    connect(handler, &CommandHandler::enabledChanged, this, [this, id] { refresh(id); });
    // Qt clears every QPointer to an object before it emits destroyed, so this refresh already
    // finds the slot empty and dims the action or falls back to the handler for everywhere.
    connect(handler, &QObject::destroyed, this, [this, id] { refresh(id); });
    refresh(id);
    return *handler;
}

// The shown section's handler wins even while it is switched off: the command is then disabled and
// does not fall through to the handler for everywhere. Only a missing or destroyed section handler
// does that.
CommandHandler* CommandRegistry::liveHandler(const Entry& entry) const {
    if (m_activeSection) {
        const auto it = entry.handlers.find(m_activeSection);
        if (it != entry.handlers.end() && it->second) return it->second.data();
    }
    const auto it = entry.handlers.find(everywhere);
    return it != entry.handlers.end() ? it->second.data() : nullptr;
}

bool CommandRegistry::enabled(const Entry& entry) const {
    if (!m_signedIn && !entry.spec.worksSignedOut) return false;
    const CommandHandler* handler = liveHandler(entry);
    return handler && handler->isEnabled();
}

bool CommandRegistry::isEnabled(CommandId id) const {
    const auto it = m_entries.find(id);
    return it != m_entries.end() && enabled(it->second);
}

bool CommandRegistry::isAnswered(CommandId id) const {
    const auto it = m_entries.find(id);
    return it != m_entries.end() && liveHandler(it->second);
}

bool CommandRegistry::trigger(CommandId id) {
    const auto it = m_entries.find(id);
    // Checked here as well because callers can reach this without going through the action.
    if (it == m_entries.end() || !enabled(it->second)) return false;
    // A copy: the handler may replace itself or close the window that owns it.
    const std::function<void()> run = liveHandler(it->second)->m_run;
    run();
    return true;
}

void CommandRegistry::setActiveSection(CommandScope section) {
    if (m_activeSection == section) return;
    m_activeSection = section;
    refreshAll();
}

void CommandRegistry::setSignedIn(bool signedIn) {
    if (m_signedIn == signedIn) return;
    m_signedIn = signedIn;
    refreshAll();
}

void CommandRegistry::refresh(CommandId id) {
    const auto it = m_entries.find(id);
    if (it != m_entries.end()) it->second.action->setEnabled(enabled(it->second));
}

void CommandRegistry::refreshAll() {
    for (auto& [id, entry] : m_entries) entry.action->setEnabled(enabled(entry));
}

}  // namespace corvane::ui
