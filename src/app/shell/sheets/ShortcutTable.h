#pragma once
// What the keyboard-shortcuts sheet lists: the commands the registry places on it, in cards by where they
// apply, and the single-key shortcuts of the studio's tags. Plain values and functions; main thread (it reads
// the registry).

#include "model/TagDef.h"
#include "ui/section/CommandRegistry.h"

#include <QColor>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace corvane::app {

/// One shortcut: its keys, one cap each, left to right (entries may repeat), what it does, and the command
/// it lists.
struct ShortcutRow {
    QStringList keys;
    QString desc;
    ui::CommandId command;
};

struct ShortcutGroup {
    QString title;
    QString symbol;
    std::vector<ShortcutRow> shortcuts;
};

/// The cards of the commands `registry` places on the sheet: "General", "Switch section", "Choose" and
/// "Buy", in that order, each with its commands in the order declared; a card with none is left out.
std::vector<ShortcutGroup> shortcutGroups(const ui::CommandRegistry& registry);

/// One tag that has a key, as its row shows it.
struct TagShortcut {
    QUuid id;
    QString cap;    ///< the tag's key, upper case, whole
    QColor colour;  ///< the tag's colour; blue when it has none
    QString name;
};

/// The tags whose key is not empty (a blank counts as set), in their stored order.
std::vector<TagShortcut> tagShortcuts(const std::vector<TagDef>& tags);

}  // namespace corvane::app
