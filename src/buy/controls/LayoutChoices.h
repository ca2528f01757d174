#pragma once
// The choices of the framed designer's layout, arrangement and shape menus: which built-in grids a kind
// offers once the studio has hidden some, the studio's custom layouts after them, the text key each menu
// row carries ("2x2", "custom:" and a layout's UUID text, "shape:4x5"), which row shows the current design,
// the quarter turn of a custom layout and the labels of the frame aspects. Plain functions of the model,
// used on the main thread by the designer's panels.

#include "model/CustomLayout.h"
#include "model/FrameAspect.h"
#include "model/GridLayout.h"
#include "model/ProductCategory.h"

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane::buy {

/// One row of a layout menu: a titled entry carrying its key, or a divider (empty title and key).
struct LayoutMenuRow {
    QString title;
    QString key;
    bool isDivider() const { return key.isEmpty(); }
    bool operator==(const LayoutMenuRow&) const = default;
};

/// The word that names a kind in hidden-preset keys: "collage", "cluster" or "artPanel" (any other kind
/// gives its case name too).
QString kindWord(ProductKind kind);

/// "custom:" followed by the layout's upper-case UUID text.
QString customLayoutKey(const QUuid& layoutID);
/// The layout a "custom:" key names; none for any other key, or when the rest is not a UUID.
std::optional<QUuid> customLayoutIDFromKey(const QString& key);

/// The presets of `presets` (in order) whose key (kind word, ":", id) is not in `hidden`. When that leaves
/// none: no preset either when the kind has custom layouts, else the whole list, so a menu is never empty.
std::vector<GridLayout> visiblePresets(std::span<const GridLayout> presets, ProductKind kind,
                                       const std::vector<QString>& hidden, bool kindHasCustomLayouts);
/// The id of the first preset that `hidden` does not hide; none when every preset is hidden.
std::optional<QString> firstVisiblePresetID(std::span<const GridLayout> presets, ProductKind kind,
                                            const std::vector<QString>& hidden);

/// The rows of a layout menu: one per visible preset, then, when `customLayouts` (the kind's layouts in
/// name order) is not empty, a divider and one row per custom layout.
std::vector<LayoutMenuRow> layoutMenuRows(std::span<const GridLayout> presets, ProductKind kind,
                                          const std::vector<QString>& hidden,
                                          const std::vector<CustomLayout>& customLayouts);

/// The key a layout menu shows for a design on (`layoutID`, `customLayoutID`): its custom layout's key
/// while that layout is among `customLayouts`; else `layoutID` when it is a visible preset; else the first
/// visible preset; else `fallbackID` (when every preset is hidden and only custom layouts are listed).
QString layoutSelectionKey(const QString& layoutID, const std::optional<QUuid>& customLayoutID,
                           std::span<const GridLayout> presets, ProductKind kind, const std::vector<QString>& hidden,
                           const std::vector<CustomLayout>& customLayouts, const QString& fallbackID);

/// A quarter turn further: absent gives 90, otherwise the angle brought into 0...359 plus 90, with 270
/// turning to 0 (so absent, 90, 180, 270, 0, 90, ...).
std::int64_t quarterTurn(std::optional<std::int64_t> rotation);

/// The five aspects in declaration (menu) order.
constexpr std::array<FrameAspect, 5> allAspects{FrameAspect::square, FrameAspect::portrait45, FrameAspect::landscape54,
                                                FrameAspect::portrait23, FrameAspect::landscape32};
/// "Square", "Portrait 4:5", "Landscape 5:4", "Portrait 2:3", "Landscape 3:2".
QString aspectLabel(FrameAspect aspect);
/// The rows of an aspect menu: the five aspects in order, each keyed by its label.
std::vector<LayoutMenuRow> aspectMenuRows();
/// The aspect an aspect-menu key names; none for any other text.
std::optional<FrameAspect> aspectFromLabel(const QString& label);

/// The shape of a single frame without its orientation: "square", "4x5" or "2x3".
QString shapeKey(FrameAspect aspect);
/// The portrait aspect of a shape key: "square" square, "2x3" portrait 2:3, anything else portrait 4:5.
FrameAspect aspectOfShapeKey(const QString& key);
/// The menu title of a shape key: "Square", "4:5", "2:3"; any other key shows itself.
QString shapeTitle(const QString& key);
/// The shape menu's key prefix, "shape:".
QString shapeKeyPrefix();
/// Portrait and landscape swapped; square stays square.
FrameAspect turnedAspect(FrameAspect aspect);

}  // namespace corvane::buy
