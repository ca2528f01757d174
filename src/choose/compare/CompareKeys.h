#pragma once
// The keyboard of an interactive comparison: which key presses it takes and what each does, decided from
// the state at key time, and the decision keys' action. Modifier keys are not examined, and held keys repeat
// their action. Plain functions; main thread.

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace corvane::store {
class PhotoLibrary;
}

namespace corvane::choose {

class CompareSession;

enum class CompareKeyAction { none, openQuickTag, zoomIn, zoomOut, resetZoom, clear, decide, favourite, tag };

struct CompareKeyRule {
    bool handled = false;
    CompareKeyAction action = CompareKeyAction::none;
    Decision decision = Decision::undecided;  ///< for `decide`
    QUuid tagID;                              ///< for `tag`
    bool operator==(const CompareKeyRule&) const = default;
};

/// One key press as the comparison sees it.
struct CompareKeyPress {
    int key = 0;   ///< Qt::Key of the key pressed
    QString text;  ///< the characters it typed ("+" for Shift-=); empty when none
};

/// The rule `press` meets: nothing while the quick-tag panel is open; q opens it; "+" / "=", "-" and "0"
/// zoom; Escape clears; with targets, 1 / 2 / 3 decide, f flips the favourites and a global tag's letter (any
/// case) toggles that tag (the first such tag of `globalTags`; a tag without a letter never answers).
CompareKeyRule compareKeyRule(const CompareKeyPress& press, bool quickTagActive, bool hasTargets,
                              const std::vector<TagDef>& globalTags);

/// The decision keys: each of `targets` gets `decision` through a call of its own (one undo step per photo
/// that changes); the targets that changed and those the library does not hold are returned in order, and
/// leave `session`. Photos that had the decision already stay compared.
std::vector<QUuid> applyCompareDecision(store::PhotoLibrary& photos, CompareSession& session,
                                        const std::vector<QUuid>& targets, Decision decision);

}  // namespace corvane::choose
