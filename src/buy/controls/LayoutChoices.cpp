/*
 * Turns preset grids, custom layouts and frame aspects into menu rows with text keys, and such
 * keys back into values. Hidden presets are matched by kind word and id together, so a preset
 * hidden for one kind can still be offered for another. The menu rows and the selected key both
 * draw on visiblePresets with the same custom-layout condition; given the same arguments, the
 * selected key is therefore a listed row unless the fallback is returned. Nothing is stored
 * between calls.
 */
#include "buy/controls/LayoutChoices.h"

#include "buy/core/KindTraits.h"
#include "model/JsonFwd.h"

#include <algorithm>

namespace corvane::buy {
namespace {

const QString kCustomPrefix = QStringLiteral("custom:");

QString hiddenKey(ProductKind kind, const QString& presetID) { return kindWord(kind) + u':' + presetID; }

bool isHidden(const std::vector<QString>& hidden, const QString& key) {
    return std::find(hidden.begin(), hidden.end(), key) != hidden.end();
}

}  // namespace

QString kindWord(ProductKind kind) { return QString::fromLatin1(traitsOf(kind).word); }

QString customLayoutKey(const QUuid& layoutID) { return kCustomPrefix + json::uuidText(layoutID); }

std::optional<QUuid> customLayoutIDFromKey(const QString& key) {
    // The prefix match is case-sensitive, and a preset key such as "2x2" leaves here before any
    // UUID parsing.
    if (!key.startsWith(kCustomPrefix)) return std::nullopt;
    return json::parseUuid(key.mid(kCustomPrefix.size()).toStdString());
}

std::vector<GridLayout> visiblePresets(std::span<const GridLayout> presets, ProductKind kind,
                                       const std::vector<QString>& hidden, bool kindHasCustomLayouts) {
    std::vector<GridLayout> visible;
    for (const GridLayout& preset : presets)
        if (!isHidden(hidden, hiddenKey(kind, preset.id))) visible.push_back(preset);
    if (visible.empty() && !kindHasCustomLayouts) visible.assign(presets.begin(), presets.end());
    return visible;
}

// Unlike visiblePresets, this does not fall back to the whole list: with every preset hidden it
// gives none, even where the menu still lists them all.
std::optional<QString> firstVisiblePresetID(std::span<const GridLayout> presets, ProductKind kind,
                                            const std::vector<QString>& hidden) {
    for (const GridLayout& preset : presets)
        if (!isHidden(hidden, hiddenKey(kind, preset.id))) return preset.id;
    return std::nullopt;
}

std::vector<LayoutMenuRow> layoutMenuRows(std::span<const GridLayout> presets, ProductKind kind,
                                          const std::vector<QString>& hidden,
                                          const std::vector<CustomLayout>& customLayouts) {
    std::vector<LayoutMenuRow> rows;
    for (const GridLayout& preset : visiblePresets(presets, kind, hidden, !customLayouts.empty()))
        rows.push_back({preset.name, preset.id});
    if (!customLayouts.empty()) {
        // The empty row is the divider. isDivider tests the key alone, so a preset with an empty
        // id would count as one too.
        rows.push_back({});
        for (const CustomLayout& layout : customLayouts) rows.push_back({layout.name, customLayoutKey(layout.id)});
    }
    return rows;
}

QString layoutSelectionKey(const QString& layoutID, const std::optional<QUuid>& customLayoutID,
                           std::span<const GridLayout> presets, ProductKind kind, const std::vector<QString>& hidden,
                           const std::vector<CustomLayout>& customLayouts, const QString& fallbackID) {
    if (customLayoutID) {
        const bool exists = std::any_of(customLayouts.begin(), customLayouts.end(),
                                        [&](const CustomLayout& layout) { return layout.id == *customLayoutID; });
        if (exists) return customLayoutKey(*customLayoutID);
    }
    // Also reached when the design names a custom layout that is no longer in the list; layoutID
    // then decides. With presets "2x2" and "3x3" and "2x2" hidden, a design still on "2x2" shows
    // "3x3".
    const std::vector<GridLayout> visible = visiblePresets(presets, kind, hidden, !customLayouts.empty());
    for (const GridLayout& preset : visible)
        if (preset.id == layoutID) return layoutID;
    return visible.empty() ? fallbackID : visible.front().id;
}

std::int64_t quarterTurn(std::optional<std::int64_t> rotation) {
    if (!rotation) return 90;
    const std::int64_t angle = normalizedRotation(*rotation);
    // Splitting at 270 keeps the result below 360: 45 gives 135, 270 gives 0 and 300 gives 30.
    return angle < 270 ? angle + 90 : angle - 270;
}

// This text is title and key of the aspect menu's rows and what aspectFromLabel compares with, so
// a key taken from a row finds its aspect again.
QString aspectLabel(FrameAspect aspect) { return QString::fromLatin1(json::rawValue(aspect)); }

std::vector<LayoutMenuRow> aspectMenuRows() {
    std::vector<LayoutMenuRow> rows;
    for (FrameAspect aspect : allAspects) rows.push_back({aspectLabel(aspect), aspectLabel(aspect)});
    return rows;
}

std::optional<FrameAspect> aspectFromLabel(const QString& label) {
    for (FrameAspect aspect : allAspects)
        if (aspectLabel(aspect) == label) return aspect;
    return std::nullopt;
}

// Orientation is lost here: landscape 3:2 gives "2x3", which aspectOfShapeKey turns into portrait
// 2:3. A caller that wants landscape back has to apply turnedAspect.
QString shapeKey(FrameAspect aspect) {
    switch (aspect) {
        case FrameAspect::square:
            return QStringLiteral("square");
        case FrameAspect::portrait45:
        case FrameAspect::landscape54:
            return QStringLiteral("4x5");
        case FrameAspect::portrait23:
        case FrameAspect::landscape32:
            return QStringLiteral("2x3");
    }
    // Reached only by a value outside the five cases.
    return QStringLiteral("square");
}

FrameAspect aspectOfShapeKey(const QString& key) {
    if (key == u"square") return FrameAspect::square;
    if (key == u"2x3") return FrameAspect::portrait23;
    return FrameAspect::portrait45;
}

QString shapeTitle(const QString& key) {
    if (key == u"square") return QStringLiteral("Square");
    if (key == u"4x5") return QStringLiteral("4:5");
    if (key == u"2x3") return QStringLiteral("2:3");
    return key;
}

QString shapeKeyPrefix() { return QStringLiteral("shape:"); }

FrameAspect turnedAspect(FrameAspect aspect) {
    switch (aspect) {
        case FrameAspect::square:
            return FrameAspect::square;
        case FrameAspect::portrait45:
            return FrameAspect::landscape54;
        case FrameAspect::landscape54:
            return FrameAspect::portrait45;
        case FrameAspect::portrait23:
            return FrameAspect::landscape32;
        case FrameAspect::landscape32:
            return FrameAspect::portrait23;
    }
    return aspect;
}

}  // namespace corvane::buy
