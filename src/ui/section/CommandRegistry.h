#pragma once
// The application's commands by id: each declared once with its title, shortcut, menu action and place
// on the keyboard-shortcuts sheet, and answered by handlers that the shell and the section pages attach.
// Menus, shortcuts and the shortcuts sheet read it, so the sheet lists exactly the keys declared here. A
// command is enabled only while a handler answers it, that handler is switched on, and (unless it works
// signed out) somebody is signed in; otherwise its menu item is dimmed and its shortcut does nothing. A
// handler attached for a section answers only while that section is shown, and goes before a handler for
// everywhere. One registry per main window, owned by it; main thread.

#include "ui/section/AppSection.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <compare>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

class QAction;

namespace corvane::ui {

/// The name of a command ("file.newFolio"), compared by its text. It must name static text (a literal).
class CommandId {
public:
    constexpr CommandId() = default;
    explicit constexpr CommandId(std::string_view name) : m_name(name) {}
    constexpr std::string_view name() const { return m_name; }
    QString toString() const { return QString::fromLatin1(m_name.data(), qsizetype(m_name.size())); }
    constexpr bool operator==(const CommandId&) const = default;
    constexpr auto operator<=>(const CommandId&) const = default;

private:
    std::string_view m_name;
};

/// Where a handler answers: while one section is shown, or (none) everywhere.
using CommandScope = std::optional<AppSection>;
inline constexpr CommandScope everywhere = std::nullopt;

/// The cards of the keyboard-shortcuts sheet, in the order it shows them; `none` leaves a command off it.
enum class ShortcutCard { none, general, switchSection, choose, buy };

/// What reads a command's keys.
enum class KeyBinding {
    /// The command's action carries the shortcut: the window runs the handler on the chord.
    shortcut,
    /// A section's key monitor reads the keys (see platform/KeyMonitor.h): bare keys that a text field
    /// would otherwise type, keys judged on the state at the press (what is compared, what is selected) and
    /// keys that must reach the screen before any shortcut does. The action carries no shortcut.
    keyMonitor,
    /// A pointer gesture (a click with a key held) the section's widgets read; listed, never bound.
    pointer,
};

/// How the keyboard-shortcuts sheet lists a command.
struct SheetPlace {
    ShortcutCard card = ShortcutCard::none;
    /// The caps the row shows, left to right; empty shows the shortcut's own keys.
    QStringList keys;
    /// What the row says the keys do; empty says the title.
    QString text;
};

/// One chord a key monitor reads: a key, the modifiers held with it, and the modifiers that may be held
/// besides. Shift, Control, Alt and Meta count; the keypad's flag and the group switch never do.
struct KeyChord {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers held = {};
    Qt::KeyboardModifiers mayAlsoHold = {};
};

struct CommandSpec {
    CommandId id;
    QString title;
    QKeySequence shortcut;
    bool checkable = false;
    /// True for the few commands that reach neither the Folio nor the studio's settings (quitting, the
    /// help page); all others wait for a sign-in.
    bool worksSignedOut = false;
    KeyBinding binding = KeyBinding::shortcut;
    SheetPlace sheet = {};
    /// The chords a key monitor reads for the command, in an order its monitor gives meaning to (1, 2, 3 are
    /// Yes, Maybe, No); the first is the command's `shortcut`.
    QList<KeyChord> chords = {};
    /// True for the few commands that act on nothing a sheet covers (quitting, the help page): their shortcuts
    /// also work while a sheet is in front of the window. All others wait until it is closed, as their menu
    /// items do (the window's menu bar is out of reach behind a sheet).
    bool reachesPastSheets = false;
};

/// Whether `action` is the action of a command that reaches past sheets: every sheet carries such actions
/// of the window it stands in front of while it is shown (see ui/Sheet.h).
bool reachesPastSheets(const QAction& action);

/// Which of `spec`'s chords a press of `key` with `modifiers` is: its place among them; none when the press is
/// none of them.
std::optional<qsizetype> chordIndex(const CommandSpec& spec, int key, Qt::KeyboardModifiers modifiers);

/// One handler of one command, attached by `CommandRegistry::handle`. It belongs to the object it was
/// attached for and goes with it; the owner may switch it off and on (an action with nothing to act on).
class CommandHandler : public QObject {
    Q_OBJECT
public:
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

Q_SIGNALS:
    void enabledChanged();

private:
    friend class CommandRegistry;
    CommandHandler(std::function<void()> run, QObject* owner) : QObject(owner), m_run(std::move(run)) {}

    std::function<void()> m_run;
    bool m_enabled = true;
};

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    /// Declares a command and makes its action (owned by the registry, disabled until answered). An id is
    /// declared once: declaring it again returns the first action unchanged.
    QAction* declare(const CommandSpec& spec);
    /// The action of `id`; null for an id never declared.
    QAction* action(CommandId id) const;
    /// Every declared command, in the order declared.
    QList<CommandId> commands() const { return m_order; }
    /// How `id` was declared; null for an id never declared.
    const CommandSpec* spec(CommandId id) const;

    /// Makes `run` answer `id` while `owner` lives, everywhere or only while `scope`'s section is shown.
    /// A later handler for the same id and scope replaces the earlier one. `id` must be declared.
    CommandHandler& handle(CommandId id, QObject* owner, std::function<void()> run, CommandScope scope = everywhere);

    bool isEnabled(CommandId id) const;
    /// True while a handler answers `id` where the window stands now (switched on or not).
    bool isAnswered(CommandId id) const;
    /// Runs `id` as its menu item would: only while it is enabled. True when a handler ran.
    bool trigger(CommandId id);

    /// The section shown now; none while the settings page stands in for the sections.
    void setActiveSection(CommandScope section);
    /// Signed out, only the commands that work signed out are enabled.
    void setSignedIn(bool signedIn);
    bool isSignedIn() const { return m_signedIn; }

Q_SIGNALS:
    /// A command was declared; the main window adds its action so that the shortcut works everywhere.
    void declared(QAction* action);

private:
    struct Entry {
        CommandSpec spec;
        QAction* action = nullptr;
        std::map<CommandScope, QPointer<CommandHandler>> handlers;
    };

    CommandHandler* liveHandler(const Entry& entry) const;
    bool enabled(const Entry& entry) const;
    void refresh(CommandId id);
    void refreshAll();

    std::map<CommandId, Entry> m_entries;
    QList<CommandId> m_order;
    CommandScope m_activeSection = everywhere;
    bool m_signedIn = false;
};

}  // namespace corvane::ui
