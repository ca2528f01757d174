#pragma once
// The ids of the section keys that no menu carries: the Show, Choose, Buy and cart screens' keys and
// clicks, declared once here with the words and caps the keyboard-shortcuts sheet shows for them. The
// sections answer them (or read them in their key monitors, as each declaration says); the shell declares
// them beside the menu commands. Plain values.

#include "ui/section/CommandRegistry.h"

namespace corvane::ui {

/// The caps the keyboard-shortcuts sheet draws for keys without a letter of their own. The Control key is
/// shown as "Ctrl", the key that works here.
namespace caps {
inline const QString control = QStringLiteral("Ctrl");
inline const QString shift = QStringLiteral("\u21E7");
inline const QString minus = QStringLiteral("\u2212");
inline const QString click = QStringLiteral("Click");
}  // namespace caps

namespace commands {

// The Show screen and its slideshow; not on the sheet.
inline constexpr CommandId showRemoveSelected{"show.removeSelected"};
inline constexpr CommandId showBlackAndWhite{"show.blackAndWhite"};
inline constexpr CommandId showStopSlideshow{"show.stopSlideshow"};

// The Choose screen.
inline constexpr CommandId chooseCompareClick{"choose.compareClick"};
inline constexpr CommandId chooseRangeClick{"choose.rangeClick"};
inline constexpr CommandId chooseSelectAll{"choose.selectAll"};
inline constexpr CommandId chooseDeselectAll{"choose.deselectAll"};
inline constexpr CommandId chooseStep{"choose.step"};
inline constexpr CommandId chooseBucket{"choose.bucket"};
inline constexpr CommandId chooseZoom{"choose.zoom"};
inline constexpr CommandId chooseFavourite{"choose.favourite"};
inline constexpr CommandId chooseBlackAndWhite{"choose.blackAndWhite"};
inline constexpr CommandId chooseQuickTag{"choose.quickTag"};
inline constexpr CommandId chooseRemove{"choose.remove"};
inline constexpr CommandId chooseStopPresenting{"choose.stopPresenting"};

// The Buy screen, with the cart it opens.
inline constexpr CommandId buyCompareClick{"buy.compareClick"};
inline constexpr CommandId buyRangeClick{"buy.rangeClick"};
inline constexpr CommandId buyCompareAll{"buy.compareAll"};
inline constexpr CommandId buyDeselectAll{"buy.deselectAll"};
/// Answered by the framed designer's actions while its Save button could save.
inline constexpr CommandId buySaveDesign{"buy.saveDesign"};
inline constexpr CommandId buyBucket{"buy.bucket"};
inline constexpr CommandId buyZoom{"buy.zoom"};
inline constexpr CommandId buyFavourite{"buy.favourite"};
inline constexpr CommandId buyBlackAndWhite{"buy.blackAndWhite"};
inline constexpr CommandId buyQuickTag{"buy.quickTag"};
inline constexpr CommandId cartStepDisplay{"cart.stepDisplay"};
inline constexpr CommandId buyLeaveComparison{"buy.leaveComparison"};
/// Not on the sheet.
inline constexpr CommandId cartRemoveSelected{"cart.removeSelected"};

}  // namespace commands

/// The caps of `shortcut` as the keyboard-shortcuts sheet shows them: Shift, then Control, then the key
/// ("\u2212" for minus); none for an empty sequence.
QStringList shortcutCaps(const QKeySequence& shortcut);
/// The caps of `spec`'s row on the sheet: its own, else its shortcut's.
QStringList sheetCaps(const CommandSpec& spec);

/// How the section keys above are declared, in the order the sheet lists them. Built once; main thread.
const QList<CommandSpec>& sectionCommandSpecs();
/// Declares the section keys above, in the order the sheet lists them.
void declareSectionCommands(CommandRegistry& registry);

/// What a section's key monitor asks of a press: which of the chords declared for `id` it is (its place
/// among them, see `chordIndex`); none when it is none of them or `id` is no section key.
std::optional<qsizetype> sectionChord(CommandId id, int key, Qt::KeyboardModifiers modifiers);

}  // namespace corvane::ui
