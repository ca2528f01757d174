#pragma once
// What the album and the print box both read from the studio's catalogue: the resolved type, colour and size
// with fixed fallbacks (so a designer always has something to draw), the option and wording values their
// controls read and write, kept under the group's or field's identifier, and the photo a design names. Pure
// functions of the settings and the design, read afresh on every call; nothing is cached. Any thread.

#include "model/AlbumType.h"
#include "model/ImageItem.h"

#include <QString>
#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace corvane::buy {

/// The type of `typeID`, else the first marked default, else the first; none for an empty list.
template <class Type>
const Type* resolvedType(const std::vector<Type>& types, const std::optional<QUuid>& typeID) {
    if (types.empty()) return nullptr;
    if (typeID) {
        const auto named = std::find_if(types.begin(), types.end(), [&](const Type& t) { return t.id == *typeID; });
        if (named != types.end()) return &*named;
    }
    const auto marked = std::find_if(types.begin(), types.end(), [](const Type& t) { return t.isDefault; });
    return marked != types.end() ? &*marked : &types.front();
}

/// The colour of `colours` with identifier `id`; else the first colour; else the grey fallback named "—"
/// (material "Cloud Leatherette"), made new on each call and never stored.
AlbumColour albumColour(std::span<const AlbumColour> colours, const std::optional<QUuid>& id);

/// The first size of `sizes` with identifier `id`, else the first size; none for a type without sizes.
std::optional<AlbumSize> resolvedSize(std::span<const AlbumSize> sizes, const std::optional<QUuid>& id);

/// Width ÷ height of a size: 1 without a size or with a height of 0 or less (a width of 0 gives 0).
double sizeAspect(const std::optional<AlbumSize>& size);

/// The choice of option group `groupID` among `choices`: the stored text (an empty one included); else the
/// group's `defaultEntry` when `groups` holds the group; else the empty text.
QString optionChoice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices,
                     const QUuid& groupID);
/// The text kept under `id`'s key in `values` (option choices or wording), else the empty text.
QString keyedText(const std::map<QString, QString>& values, const QUuid& id);
/// Stores `text` under `id`'s key (upper-case UUID text).
void setKeyedText(std::map<QString, QString>& values, const QUuid& id, const QString& text);

/// The sum of the option groups' prices for the chosen entries (optionChoice); 0 for an unpriced entry.
double optionsPrice(std::span<const AlbumOptionGroup> groups, const std::map<QString, QString>& choices);

/// True when a required field's wording is empty after trimming spaces and tabs (line breaks count as text).
bool lacksRequiredWording(std::span<const AlbumTextField> fields, const std::map<QString, QString>& values);

/// A copy of the entry of `list` (frames, layouts, mount colours ...) whose `id` is `id`; none when `id` is
/// absent or no entry has it.
template <class T>
std::optional<T> entryWithID(const std::vector<T>& list, const std::optional<QUuid>& id) {
    if (!id) return std::nullopt;
    const auto found = std::ranges::find(list, *id, &T::id);
    return found == list.end() ? std::nullopt : std::optional<T>(*found);
}

/// The photo of `id` among `photos`; none when `id` is absent or no photo has it.
const ImageItem* imageItem(std::span<const ImageItem> photos, const std::optional<QUuid>& id);

}  // namespace corvane::buy
