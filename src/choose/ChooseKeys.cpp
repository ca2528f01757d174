#include "choose/ChooseKeys.h"

#include "choose/ChooseController.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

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

std::optional<Decision> bucketOfDigit(const QString& text) {
    if (text == QLatin1String("1")) return Decision::yes;
    if (text == QLatin1String("2")) return Decision::maybe;
    if (text == QLatin1String("3")) return Decision::no;
    return std::nullopt;
}

}  // namespace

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
    if (!press.normalKeyWindow || press.editingText) return {};
    const Qt::KeyboardModifiers mods = press.modifiers;
    const bool command = mods.testFlag(Qt::ControlModifier);
    const bool controlOrOption = mods.testFlag(Qt::MetaModifier) || mods.testFlag(Qt::AltModifier);
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool compared = !choose.compare().ids().empty();
    const QString lower = press.text.toLower();

    if (press.key == Qt::Key_Up || press.key == Qt::Key_Down) return consume();
    if (press.key == Qt::Key_Escape && compared) return consume([&choose] { choose.clearComparison(); });
    if ((press.key == Qt::Key_Backspace || press.key == Qt::Key_Delete) && compared && !command && !controlOrOption)
        return consume([&choose] { choose.confirmRemovePhotos(); });
    if (command) {
        // Command-Shift presses are the menus' own shortcuts (Command-Shift-D switches single-screen mode),
        // not Command-A or -D; Command-Z is Edit ▸ Undo, which undoes the last decision batch everywhere.
        if (shift) return {};
        if (lower == QLatin1String("a")) return consume([&choose] { choose.selectAllShown(); });
        if (lower == QLatin1String("d")) return consume([&choose] { choose.clearComparison(); });
        return {};
    }
    if (controlOrOption) return {};
    if (compared) {
        CompareSession& session = choose.compare();
        if (press.text == QLatin1String("+") || press.text == QLatin1String("="))
            return consume([&session] { session.zoomIn(); });
        if (press.text == QLatin1String("-")) return consume([&session] { session.zoomOut(); });
        if (press.text == QLatin1String("0")) return consume([&session] { session.resetZoomAndPan(); });
    }
    if (choose.compare().ids().size() == 1 && !shift) {
        if (press.key == Qt::Key_Left) return stepComparison(choose, -1);
        if (press.key == Qt::Key_Right) return stepComparison(choose, +1);
        if (const auto decision = bucketOfDigit(press.text)) return decideAndAdvance(choose, *decision);
    }
    if (lower == QLatin1String("q") && compared) return consume([&choose] { choose.openQuickTag(); });
    return handleTargetKey(choose, press.text);
}

ChooseKeyResult handleTargetKey(ChooseController& choose, const QString& text) {
    if (choose.compare().ids().empty()) return {};
    const std::vector<QUuid> targets = choose.compare().actionTargetIDs();
    const QString lower = text.toLower();
    if (const auto decision = bucketOfDigit(lower))
        return consume([&choose, d = *decision, targets] { choose.applyBucketToTargets(d, targets); });
    if (lower == QLatin1String("f")) return consume([&choose, targets] { choose.toggleFavouriteOnTargets(targets); });
    if (lower == QLatin1String("v"))
        return consume([&choose, targets] { choose.toggleBlackAndWhiteOnTargets(targets); });
    for (const TagDef& tag : choose.catalogue().settings().tags) {
        if (!tag.key.isEmpty() && tag.key.toLower() == lower)
            return consume([&choose, id = tag.id, targets] { choose.toggleTagOnTargets(id, targets); });
    }
    return {};
}

}  // namespace corvane::choose
