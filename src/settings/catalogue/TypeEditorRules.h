#pragma once
// The rules of the album-type and print-box-type panes, apart from their widgets: which type is shown, what
// a new type, size or colour holds, how deleting a type hands on the default flag, how a colour list's
// default and removal behave, and what the print-box lid previews are drawn from. Each works on values the
// caller then writes back to the catalogue in one settings assignment. Plain functions, any thread.

#include "model/AlbumType.h"
#include "model/PrintBoxType.h"

#include <QColor>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <optional>
#include <vector>

namespace corvane::settings {

/// The index of the first type with `selected`; with none selected, or a stale id, 0 when the list has a
/// type and none when it is empty. The chip highlight and the detail both follow this one rule.
template <class Type>
std::optional<std::size_t> selectedTypeIndex(const std::vector<Type>& types, const std::optional<QUuid>& selected) {
    if (types.empty()) return std::nullopt;
    if (selected) {
        const auto found = std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == *selected; });
        if (found != types.end()) return std::size_t(found - types.begin());
    }
    return 0;
}

/// Removes every type with `id` from a list of two or more (a shorter list is left alone, false). When the
/// first type with that id was the default and types remain, the first remaining one becomes the default.
/// Gives the id the pane selects next: the first remaining type's.
template <class Type>
std::optional<QUuid> deleteCatalogueType(std::vector<Type>& types, const QUuid& id, bool& deleted) {
    deleted = false;
    if (types.size() < 2) return std::nullopt;
    const auto first = std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == id; });
    const bool wasDefault = first != types.end() && first->isDefault;
    std::erase_if(types, [&](const Type& t) { return t.id == id; });
    deleted = true;
    if (wasDefault && !types.empty()) types.front().isDefault = true;
    return types.empty() ? std::nullopt : std::optional(types.front().id);
}

/// The text of a type's chip: its name as typed (spaces kept), or "Untitled" when it is empty.
QString typeChipTitle(const QString& name);

/// "New album": one 10 × 10 inch size at price 0, the run's built-in cover, spine and box colours and its
/// ribbon colours, no defaults, photo cover, spine and ribbon on, a clear box.
AlbumType newAlbumType();
/// "New box": one 8 × 10 inch size at price 0, the logo at half the lid's width a little above its middle,
/// the writing low on the lid, the run's built-in album colours, no default colour.
PrintBoxType newPrintBoxType();
/// The size "Add size" appends: 8 inches wide, `heightInches` high, price 0.
AlbumSize newAlbumSize(double heightInches);

/// "New colour", "#CFC9C0", material "Cloud Leatherette", no code or texture: what the add tile appends.
AlbumColour newAlbumColour();
/// Makes `id` the default, or clears the default when it already is.
void toggleDefaultColour(std::optional<QUuid>& defaultID, const QUuid& id);
/// How removing a colour treats the list's default: an album clears a default that named it, a print box
/// leaves it dangling (its readers resolve a missing default to the first colour).
enum class DefaultOnRemove { clear, keep };
/// Removes every colour with `id` from `colours`, and the default as `rule` says.
void removeColour(std::vector<AlbumColour>& colours, std::optional<QUuid>& defaultID, const QUuid& id,
                  DefaultOnRemove rule);

/// The lid previews' width ÷ height: the first size's width over its height (at least 0.1); 1.3 without
/// sizes.
double lidPreviewAspect(const std::vector<AlbumSize>& sizes);
/// The lid previews' colour: the first colour's, read as a colour text; dark grey (white 0.25) without
/// colours. Not the default colour.
QColor lidPreviewColour(const std::vector<AlbumColour>& colours);

}  // namespace corvane::settings
