#include "buy/screen/BuyKeys.h"

#include "buy/screen/ProductEntries.h"
#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"
#include "ui/section/SectionCommands.h"

namespace corvane::buy {

namespace {

using choose::ChooseKeyResult;

ChooseKeyResult consume(std::function<void()> later) { return {true, std::move(later)}; }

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
    namespace cmd = ui::commands;
    choose::CompareSession& compare = state.photoCompare();
    const bool compared = !compare.ids().empty();
    // Escape closes what is open even while a field is being edited.
    if (chordOf(cmd::buyLeaveComparison, press)) {
        if (state.session().showCompare()) return consume([&state] { state.session().setShowCompare(false); });
        if (compared) return consume([&compare] { compare.clear(); });
    }
    if (!press.normalKeyWindow || press.editingText) return {};

    // Command-Z is Edit ▸ Undo.
    if (chordOf(cmd::buyCompareAll, press)) return consume([&state] { compareAllShown(state); });
    if (chordOf(cmd::buyDeselectAll, press)) return consume([&state] { deselectAll(state); });
    // Every other press with Command, Control or Option held belongs to the menus and the window.
    if (press.modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier)) return {};

    if (compared) {
        if (const auto zoom = chordOf(cmd::buyZoom, press)) {
            // In ("+" or "="), out, to fit.
            if (*zoom <= 1) return consume([&compare] { compare.zoomIn(); });
            if (*zoom == 2) return consume([&compare] { compare.zoomOut(); });
            return consume([&compare] { compare.resetZoomAndPan(); });
        }
    }
    if (chordOf(cmd::buyBlackAndWhite, press)) return blackAndWhiteKey(state);

    const std::vector<QUuid> targets = actionTargetPhotoIDs(state);
    if (targets.empty()) return {};
    if (chordOf(cmd::buyQuickTag, press))
        return consume([&state] {
            state.session().setQuickTagText({});
            state.session().setQuickTagActive(true);
        });
    if (const std::optional<Decision> decision = choose::bucketDecision(cmd::buyBucket, press.key, press.modifiers))
        return consume([&state, d = *decision, prefetch = std::move(prefetch)] { applyDecision(state, d, prefetch); });
    if (chordOf(cmd::buyFavourite, press)) return consume([&state, targets] { toggleFavourite(state, targets); });
    // A tag's key is the studio's own, matched by the letter it types.
    const QString c = press.text.toLower();
    if (c.isEmpty()) return {};
    for (const TagDef& tag : state.catalogue().settings().tags) {
        if (tag.key.toLower() == c) return consume([&state, id = tag.id, targets] { toggleTag(state, id, targets); });
    }
    return {};
}

}  // namespace corvane::buy
