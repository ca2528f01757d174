#include "buy/screen/BuyKeys.h"

#include "buy/screen/ProductEntries.h"
#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

namespace {

using choose::ChooseKeyResult;

ChooseKeyResult consume(std::function<void()> later) { return {true, std::move(later)}; }

std::optional<Decision> decisionOfDigit(const QString& text) {
    if (text == QLatin1String("1")) return Decision::yes;
    if (text == QLatin1String("2")) return Decision::maybe;
    if (text == QLatin1String("3")) return Decision::no;
    return std::nullopt;
}

/// V: black and white of the compared photos, else what the category's entry switches (the album cover, the
/// selected opening).
ChooseKeyResult blackAndWhiteKey(BuyState& state) {
    if (!state.photoCompare().ids().empty()) {
        const std::vector<QUuid> targets = actionTargetPhotoIDs(state);
        if (targets.empty()) return {};
        return consume([&state, targets] { toggleBlackAndWhite(state, targets); });
    }
    std::function<void()> change = entryOf(state.design().category).strip.blackAndWhite(state);
    if (!change) return {};
    return consume(std::move(change));
}

}  // namespace

ChooseKeyResult handleBuyKey(BuyState& state, const choose::ChooseKeyPress& press, Prefetch prefetch) {
    choose::CompareSession& compare = state.photoCompare();
    const bool compared = !compare.ids().empty();
    // Escape closes what is open even while a field is being edited.
    if (press.key == Qt::Key_Escape) {
        if (state.showCompare()) return consume([&state] { state.setShowCompare(false); });
        if (compared) return consume([&compare] { compare.clear(); });
    }
    if (!press.normalKeyWindow || press.editingText) return {};

    const Qt::KeyboardModifiers mods = press.modifiers;
    const bool command = mods.testFlag(Qt::ControlModifier);
    const bool controlOrOption = mods.testFlag(Qt::MetaModifier) || mods.testFlag(Qt::AltModifier);
    const QString c = press.text.toLower();
    if (command && !controlOrOption) {
        if (c == QLatin1String("a")) return consume([&state] { compareAllShown(state); });
        // Command-Shift-D is the menu's switch to one screen; the Buy screen leaves it to the menu.
        if (c == QLatin1String("d") && !mods.testFlag(Qt::ShiftModifier))
            return consume([&state] { deselectAll(state); });
        return {};
    }
    if (command || controlOrOption) return {};

    if (compared) {
        if (press.text == QLatin1String("+") || press.text == QLatin1String("="))
            return consume([&compare] { compare.zoomIn(); });
        if (press.text == QLatin1String("-")) return consume([&compare] { compare.zoomOut(); });
        if (press.text == QLatin1String("0")) return consume([&compare] { compare.resetZoomAndPan(); });
    }
    if (c == QLatin1String("v")) return blackAndWhiteKey(state);

    const std::vector<QUuid> targets = actionTargetPhotoIDs(state);
    if (targets.empty() || c.isEmpty()) return {};
    if (c == QLatin1String("q"))
        return consume([&state] {
            state.setQuickTagText({});
            state.setQuickTagActive(true);
        });
    if (const std::optional<Decision> decision = decisionOfDigit(c))
        return consume([&state, d = *decision, prefetch = std::move(prefetch)] { applyDecision(state, d, prefetch); });
    if (c == QLatin1String("f")) return consume([&state, targets] { toggleFavourite(state, targets); });
    for (const TagDef& tag : state.catalogue().settings().tags) {
        if (tag.key.toLower() == c) return consume([&state, id = tag.id, targets] { toggleTag(state, id, targets); });
    }
    return {};
}

}  // namespace corvane::buy
