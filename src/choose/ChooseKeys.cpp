#include "choose/ChooseKeys.h"

#include "choose/ChooseController.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/section/SectionCommands.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>

namespace corvane::choose {

namespace {

ChooseKeyResult consume(std::function<void()> later = {}) { return {true, std::move(later)}; }

int shownIndex(const ChooseController& choose, const QUuid& id) {
    const auto& shown = choose.shownIDs();
    const auto it = std::find(shown.begin(), shown.end(), id);
    return it == shown.end() ? -1 : static_cast<int>(it - shown.begin());
}

/// Left and right arrows with one photo compared: the neighbour in the shown list, no wrap-around.
ChooseKeyResult stepComparison(ChooseController& choose, int step) {
    const int i = shownIndex(choose, choose.compare().ids().front());
    const int j = i + step;
    if (i < 0 || j < 0 || j >= static_cast<int>(choose.shownIDs().size())) return consume();
    choose.prefetchAround(j);
    const QUuid next = choose.shownIDs()[static_cast<std::size_t>(j)];
    return consume([&choose, next] { choose.showOnly(next); });
}

/// 1, 2 or 3 with one photo compared: decides it and shows the next shown photo, taken before the
/// decision moves the photo out of the list.
ChooseKeyResult decideAndAdvance(ChooseController& choose, Decision decision) {
    const QUuid current = choose.compare().ids().front();
    const int i = shownIndex(choose, current);
    if (i < 0) return consume();
    const auto& shown = choose.shownIDs();
    const std::optional<QUuid> next = i + 1 < static_cast<int>(shown.size())
                                          ? std::optional<QUuid>(shown[static_cast<std::size_t>(i + 1)])
                                          : std::nullopt;
    choose.prefetchAround(i + 1);
    return consume([&choose, decision, current, next] {
        // The next photo is compared before the decision can move the current one out of the shown list:
        // otherwise the comparison would be empty in between, and the main pane and the customer's screen
        // would take their comparison down and build it again for every key.
        if (next) {
            choose.showOnly(*next);
            choose.photos().setDecision(decision, {current});
        } else {
            choose.photos().setDecision(decision, {current});
            choose.clearComparison();
        }
    });
}

/// True when `focus` is a field being typed into.
bool isTextField(const QWidget* focus) {
    if (!focus) return false;
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
        qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(focus);
    return combo && combo->isEditable();
}

}  // namespace

std::optional<qsizetype> chordOf(ui::CommandId id, const ChooseKeyPress& press) {
    return ui::sectionChord(id, press.key, press.modifiers);
}

ChooseKeyPress ChooseKeyPress::from(const QKeyEvent& event) {
    ChooseKeyPress press;
    press.key = event.key();
    press.modifiers = event.modifiers();
    const QString typed = event.text();
    // With Control held the event's text is a control character; the key code still names the key.
    if (!typed.isEmpty() && typed.front().isPrint())
        press.text = typed;
    else if (press.key >= 0x20 && press.key <= 0x7e) {
        const QChar c(press.key);
        press.text = press.modifiers.testFlag(Qt::ShiftModifier) ? QString(c) : QString(c.toLower());
    }
    return press;
}

ChooseKeyPress ChooseKeyPress::inWindow(const QKeyEvent& event, const QWidget* window) {
    ChooseKeyPress press = from(event);
    press.normalKeyWindow = window && QApplication::activeWindow() == window && !QApplication::activePopupWidget() &&
                            !QApplication::activeModalWidget();
    press.editingText = isTextField(QApplication::focusWidget());
    return press;
}

ChooseKeyResult handleChooseKey(ChooseController& choose, const ChooseKeyPress& press) {
    namespace cmd = ui::commands;
    if (!press.normalKeyWindow || press.editingText) return {};
    const bool compared = !choose.compare().ids().empty();

    // No command's: the vertical arrows never move anything on this screen.
    if (press.key == Qt::Key_Up || press.key == Qt::Key_Down) return consume();
    // Escape ends a presentation on the customer screen first (its monitor is newer), then clears the comparison.
    if (chordOf(cmd::chooseStopPresenting, press) && compared) return consume([&choose] { choose.clearComparison(); });
    if (chordOf(cmd::chooseRemove, press) && compared) return consume([&choose] { choose.confirmRemovePhotos(); });
    // Command-Z is Edit ▸ Undo, which undoes the last decision batch everywhere; Command-Shift presses are the
    // menus' own shortcuts (Command-Shift-D switches single-screen mode).
    if (chordOf(cmd::chooseSelectAll, press)) return consume([&choose] { choose.selectAllShown(); });
    if (chordOf(cmd::chooseDeselectAll, press)) return consume([&choose] { choose.clearComparison(); });
    // Every other press with Command, Control or Option held belongs to the menus and the window.
    if (press.modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return {};
    if (compared) {
        CompareSession& session = choose.compare();
        if (const auto zoom = chordOf(cmd::chooseZoom, press)) {
            // In ("+" or "="), out, to fit.
            if (*zoom <= 1) return consume([&session] { session.zoomIn(); });
            if (*zoom == 2) return consume([&session] { session.zoomOut(); });
            return consume([&session] { session.resetZoomAndPan(); });
        }
    }
    if (choose.compare().ids().size() == 1 && !press.modifiers.testFlag(Qt::ShiftModifier)) {
        if (const auto step = chordOf(cmd::chooseStep, press)) return stepComparison(choose, *step == 0 ? -1 : +1);
        if (const auto decision = bucketDecision(cmd::chooseBucket, press.key, press.modifiers))
            return decideAndAdvance(choose, *decision);
    }
    if (chordOf(cmd::chooseQuickTag, press) && compared) return consume([&choose] { choose.openQuickTag(); });
    return handleTargetKey(choose, press);
}

ChooseKeyResult handleTargetKey(ChooseController& choose, const ChooseKeyPress& press) {
    namespace cmd = ui::commands;
    if (choose.compare().ids().empty()) return {};
    const std::vector<QUuid> targets = choose.compare().actionTargetIDs();
    if (const auto decision = bucketDecision(cmd::chooseBucket, press.key, press.modifiers))
        return consume([&choose, d = *decision, targets] { choose.applyBucketToTargets(d, targets); });
    if (chordOf(cmd::chooseFavourite, press))
        return consume([&choose, targets] { choose.toggleFavouriteOnTargets(targets); });
    if (chordOf(cmd::chooseBlackAndWhite, press))
        return consume([&choose, targets] { choose.toggleBlackAndWhiteOnTargets(targets); });
    // A tag's key is the studio's own, matched by the letter it types.
    const QString lower = press.text.toLower();
    for (const TagDef& tag : choose.catalogue().settings().tags) {
        if (!tag.key.isEmpty() && tag.key.toLower() == lower)
            return consume([&choose, id = tag.id, targets] { choose.toggleTagOnTargets(id, targets); });
    }
    return {};
}

std::optional<Decision> bucketDecision(ui::CommandId bucket, int key, Qt::KeyboardModifiers modifiers) {
    static constexpr Decision decisions[] = {Decision::yes, Decision::maybe, Decision::no};
    const std::optional<qsizetype> chord = ui::sectionChord(bucket, key, modifiers);
    if (!chord || *chord >= qsizetype(std::size(decisions))) return std::nullopt;
    return decisions[*chord];
}

}  // namespace corvane::choose
