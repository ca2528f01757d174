#pragma once
// The Choose screen's keyboard: which key presses it takes and what each does. The decision is made at
// once from the state at key time (targets, the one compared photo, the next shown photo); the change
// itself is returned as `later`, for the caller to hand to the key monitor's later(), which runs it after
// the event and before the next press is judged. Command is
// Control here, Control is Meta and Option is Alt. Plain functions; main thread.
//
// The keys are declared with their chords in the command registry (ui/section/SectionCommands.h), which the
// shortcuts sheet lists, and this screen asks it which command's chord a press is; they are read here rather
// than bound as shortcuts: a bare key belongs to a text field that has the
// focus, what each does is judged on what is compared at the press, a popup, menu or dialog in front keeps
// its keys, and presses typed faster than the screen draws must each meet what the one before did.

#include "model/ImageItem.h"
#include "ui/section/CommandRegistry.h"

#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace corvane::choose {

class ChooseController;

/// One key press as the Choose screen sees it.
struct ChooseKeyPress {
    int key = 0;  ///< Qt::Key
    Qt::KeyboardModifiers modifiers;
    /// The characters of the key ignoring every modifier but Shift ("+" for Shift-=, "k" for Control-K).
    QString text;
    /// A window of this application has the keyboard at the normal level (not a popup, menu or dialog).
    bool normalKeyWindow = true;
    /// The keyboard focus is in a text field.
    bool editingText = false;

    /// The press of `event`, with the window facts left for the caller.
    static ChooseKeyPress from(const QKeyEvent& event);
    /// The press of `event` as the screen in `window` sees it: whether that window has the keyboard at the
    /// normal level (no popup, menu or dialog in front) and whether the focus is in a text field.
    static ChooseKeyPress inWindow(const QKeyEvent& event, const QWidget* window);
};

/// Which of `id`'s chords `press` is (the Choose and the Buy screen's keys ask the registry alike).
std::optional<qsizetype> chordOf(ui::CommandId id, const ChooseKeyPress& press);

struct ChooseKeyResult {
    bool consumed = false;
    std::function<void()> later;  ///< empty when nothing is to run
};

/// Decides whether the Choose screen takes `press` and what it does.
ChooseKeyResult handleChooseKey(ChooseController& choose, const ChooseKeyPress& press);

/// The bucket, favourite, black-and-white and tag keys on the targets; not consumed with nothing compared
/// or for a press no rule knows.
ChooseKeyResult handleTargetKey(ChooseController& choose, const ChooseKeyPress& press);

/// The decision a press of `bucket` (the Choose or the Buy screen's bucket command) gives: its first chord (1)
/// Yes, its second (2) Maybe, its third (3) No; none for a press that is none of its chords.
std::optional<Decision> bucketDecision(ui::CommandId bucket, int key, Qt::KeyboardModifiers modifiers);

}  // namespace corvane::choose
