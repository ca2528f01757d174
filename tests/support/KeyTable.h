#pragma once
// What a running screen does with each key, as a table: each row presses one key, with its modifiers, where the
// keyboard is (the screen, a text field of the screen's window, another window of the application), once or as
// an auto-repeat, and names what must follow: whether the press came through to the widget with the focus or
// was taken before it, and which of the screen's facts changed. A press is sent as the window system sends it
// (the shortcut override, then the press and its release) with the text a US keyboard types. Header only (the
// programs that use it link Qt Test); main thread.

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace corvane::test {

/// Where a row's key is pressed.
enum class KeyWhere {
    screen,       ///< the screen's window, the focus on a widget that types nothing
    textField,    ///< a text field of the screen's window
    otherWindow,  ///< another window of the application, in front of the screen's
};

struct KeyRow {
    const char* what;   ///< the command the key belongs to, or the near miss
    const char* state;  ///< how the screen stands before the press, in the table's own words
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    KeyWhere where = KeyWhere::screen;
    bool autoRepeat = false;
    /// "taken" or "passed", then after ": " the facts that changed ("compared=c decisions=ymyy").
    const char* outcome = "";
};

/// The text a US keyboard types for `key` with `modifiers` held: a letter in the case Shift gives, Control
/// and a letter its control character, the character of a digit or sign, and the control characters of
/// Escape, Backspace and Delete; nothing for the arrows.
inline QString usKeyboardText(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        if (modifiers.testFlag(Qt::ControlModifier)) return QString(QChar(key - Qt::Key_A + 1));
        const QChar letter(key);
        return QString(modifiers.testFlag(Qt::ShiftModifier) ? letter : letter.toLower());
    }
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde) return QString(QChar(key));
    switch (key) {
        case Qt::Key_Escape:
            return QStringLiteral("\x1b");
        case Qt::Key_Backspace:
            return QStringLiteral("\b");
        case Qt::Key_Delete:
            return QStringLiteral("\x7f");
        default:
            return {};
    }
}

/// Counts the presses that reach the widget it watches.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWidget* target) { target->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

/// Presses `row`'s key at `target`, which has the keyboard focus, and releases it; true when the press reached
/// `target`, false when something took it before.
inline bool pressReaches(QWidget* target, const KeyRow& row) {
    PressCounter counter(target);
    const QString text = usKeyboardText(row.key, row.modifiers);
    const QPointer<QWidget> alive(target);
    QTest::simulateEvent(target, true, row.key, row.modifiers, text, row.autoRepeat);
    if (alive) QTest::simulateEvent(target, false, row.key, row.modifiers, text, row.autoRepeat);
    return counter.presses > 0;
}

/// "taken" or "passed", then the facts of `after` that differ from `before` (lists of "name=value" in the
/// same order).
inline QString keyOutcome(bool reached, const QStringList& before, const QStringList& after) {
    QStringList changed;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (i >= before.size() || before[i] != after[i]) changed << after[i];
    const QString verdict = reached ? QStringLiteral("passed") : QStringLiteral("taken");
    return changed.isEmpty() ? verdict : verdict + QStringLiteral(": ") + changed.join(QLatin1Char(' '));
}

/// What a table runs against: the screen's window and how to bring the screen to a row's state and read its
/// facts.
struct KeyScreen {
    /// Brings the screen, shown in its window and active, to `state`, and returns that window.
    std::function<QWidget*(const QString& state)> prepare;
    /// The screen's facts as "name=value", always in the same order.
    std::function<QStringList()> facts;
};

/// Short names for a table's rows: `using namespace keys;` where the rows are written.
namespace keys {
inline constexpr auto ctrl = Qt::ControlModifier;
inline constexpr auto shift = Qt::ShiftModifier;
inline constexpr auto alt = Qt::AltModifier;
inline constexpr auto meta = Qt::MetaModifier;
inline constexpr auto field = KeyWhere::textField;
inline constexpr auto elsewhere = KeyWhere::otherWindow;
inline constexpr auto here = KeyWhere::screen;
}  // namespace keys

/// Runs every row of `rows` on `screen` and expects its outcome. The keyboard is put where the row says: on a
/// widget of the screen's window that types nothing, on a text field of that window, or on a window of its
/// own brought in front.
inline void expectKeyTable(const KeyScreen& screen, std::initializer_list<KeyRow> rows) {
    for (const KeyRow& row : rows) {
        SCOPED_TRACE(std::string(row.what) + " | " + row.state);
        QWidget* window = screen.prepare(QString::fromUtf8(row.state));
        ASSERT_TRUE(window);
        std::unique_ptr<QWidget> other;
        QPointer<QWidget> target;
        if (row.where == KeyWhere::otherWindow) {
            other = std::make_unique<QWidget>();
            other->resize(200, 100);
            target = other.get();
        } else if (row.where == KeyWhere::textField) {
            target = new QLineEdit(window);
        } else {
            target = new QWidget(window);
        }
        target->setFocusPolicy(Qt::StrongFocus);
        target->setGeometry(0, 0, 40, 20);
        target->show();
        target->raise();
        QWidget* active = other ? other.get() : window;
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));
        target->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), target.data());

        const QStringList before = screen.facts();
        const bool reached = pressReaches(target, row);
        // What a press leaves for later runs once the event loop turns.
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(keyOutcome(reached, before, screen.facts()).toStdString(), std::string(row.outcome));
        other.reset();
        delete target.data();
    }
}

}  // namespace corvane::test
