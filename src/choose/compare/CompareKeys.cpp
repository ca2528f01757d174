#include "choose/compare/CompareKeys.h"

#include "choose/ChooseKeys.h"
#include "choose/CompareSession.h"
#include "store/PhotoLibrary.h"
#include "ui/section/SectionCommands.h"

#include <algorithm>

namespace corvane::choose {

namespace {

CompareKeyRule handled(CompareKeyAction action) { return {true, action, Decision::undecided, {}}; }

}  // namespace

CompareKeyRule compareKeyRule(const CompareKeyPress& press, bool quickTagActive, bool hasTargets,
                              const std::vector<TagDef>& globalTags) {
    if (quickTagActive) return {};
    if (press.key == Qt::Key_Q) return handled(CompareKeyAction::openQuickTag);
    if (press.text == QLatin1String("+") || press.text == QLatin1String("=")) return handled(CompareKeyAction::zoomIn);
    if (press.text == QLatin1String("-")) return handled(CompareKeyAction::zoomOut);
    if (press.text == QLatin1String("0")) return handled(CompareKeyAction::resetZoom);
    if (press.key == Qt::Key_Escape) return handled(CompareKeyAction::clear);
    if (!hasTargets) return {};
    // The modifiers are not examined: the bucket key as if pressed alone.
    if (const auto decision = bucketDecision(ui::commands::chooseBucket, press.key, {})) {
        CompareKeyRule rule = handled(CompareKeyAction::decide);
        rule.decision = *decision;
        return rule;
    }
    if (press.key == Qt::Key_F) return handled(CompareKeyAction::favourite);
    const QString typed = press.text.toLower();
    if (typed.isEmpty()) return {};
    const auto tag = std::find_if(globalTags.begin(), globalTags.end(),
                                  [&](const TagDef& t) { return !t.key.isEmpty() && t.key.toLower() == typed; });
    if (tag == globalTags.end()) return {};
    CompareKeyRule rule = handled(CompareKeyAction::tag);
    rule.tagID = tag->id;
    return rule;
}

std::vector<QUuid> applyCompareDecision(store::PhotoLibrary& photos, CompareSession& session,
                                        const std::vector<QUuid>& targets, Decision decision) {
    std::vector<QUuid> leaving;
    for (const QUuid& id : targets) {
        const auto& items = photos.items();
        const auto photo = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == id; });
        const bool changes = photo == items.end() || photo->decision != decision;
        photos.setDecision(decision, {id});
        if (changes) leaving.push_back(id);
    }
    for (const QUuid& id : leaving) session.remove(id);
    return leaving;
}

}  // namespace corvane::choose
