#pragma once
// What the keyboard-shortcuts sheet lists: the fixed groups of shortcuts, where they apply, and the
// single-key shortcuts of the studio's tags. The Control key is shown as "Ctrl", the key that works here.
// Plain values and functions; any thread.

#include "model/TagDef.h"

#include <QColor>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace corvane::app {

/// One shortcut: its keys, one cap each, left to right (entries may repeat), and what it does.
struct ShortcutRow {
    QStringList keys;
    QString desc;
};

struct ShortcutGroup {
    QString title;
    QString symbol;
    std::vector<ShortcutRow> shortcuts;
};

/// "General", "Switch section", "Choose" and "Buy", in that order.
const std::vector<ShortcutGroup>& shortcutGroups();

/// The cap text of the Control key.
inline const QString kControlCap = QStringLiteral("Ctrl");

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
