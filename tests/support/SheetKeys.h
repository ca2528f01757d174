#pragma once
// The presses a row of the keyboard-shortcuts sheet names: its caps read back into keys, so a test presses
// exactly what the sheet tells a person to press. Header only (the programs that use it link the ui area
// and Qt Test); main thread.

#include "ui/section/CommandRegistry.h"
#include "ui/section/SectionCommands.h"

#include <QApplication>
#include <QKeySequence>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace corvane::test {

/// One press of a row: a key, or a click on a photo, with the modifiers the row holds.
struct SheetPress {
    bool click = false;
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
};

/// The presses of `caps` in order: "Ctrl" and "⇧" hold their modifiers for every other cap of the row.
inline std::vector<SheetPress> sheetPresses(const QStringList& caps) {
    Qt::KeyboardModifiers held;
    for (const QString& cap : caps) {
        if (cap == ui::caps::control) held |= Qt::ControlModifier;
        if (cap == ui::caps::shift) held |= Qt::ShiftModifier;
    }
    const auto named = [](const QString& cap) {
        const struct {
            const char* cap;
            Qt::Key key;
        } symbols[] = {{"\u2190", Qt::Key_Left}, {"\u2192", Qt::Key_Right},     {"\u2191", Qt::Key_Up},
                       {"\u2193", Qt::Key_Down}, {"\u232B", Qt::Key_Backspace}, {"\u2212", Qt::Key_Minus},
                       {"Esc", Qt::Key_Escape}};
        for (const auto& symbol : symbols)
            if (cap == QString::fromUtf8(symbol.cap)) return symbol.key;
        return Qt::Key(QKeySequence::fromString(cap, QKeySequence::PortableText)[0].key());
    };
    std::vector<SheetPress> presses;
    for (const QString& cap : caps) {
        if (cap == ui::caps::control || cap == ui::caps::shift) continue;
        if (cap == ui::caps::click)
            presses.push_back({true, Qt::Key_unknown, held});
        else
            presses.push_back({false, named(cap), held});
    }
    return presses;
}

/// Presses the keys of `caps` as a person would, each to the focus widget (else `window`), and a click as
/// `click` does with the row's modifiers; after each press the event loop turns and `fact` is read. The
/// facts, joined by "|".
inline QString pressSheetRow(const QStringList& caps, QWidget* window,
                             const std::function<void(Qt::KeyboardModifiers)>& click,
                             const std::function<QString()>& fact) {
    QStringList trace;
    for (const SheetPress& press : sheetPresses(caps)) {
        if (press.click) {
            click(press.modifiers);
        } else {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : window, press.key, press.modifiers);
        }
        QApplication::processEvents();
        trace << fact();
    }
    return trace.join(QLatin1Char('|'));
}

/// The commands `registry` places on `card`, in the sheet's order, with the caps each shows.
inline std::vector<std::pair<ui::CommandId, QStringList>> sheetRows(const ui::CommandRegistry& registry,
                                                                    ui::ShortcutCard card) {
    std::vector<std::pair<ui::CommandId, QStringList>> rows;
    for (const ui::CommandId id : registry.commands()) {
        const ui::CommandSpec& spec = *registry.spec(id);
        if (spec.sheet.card != card) continue;
        rows.emplace_back(id, ui::sheetCaps(spec));
    }
    return rows;
}

}  // namespace corvane::test
