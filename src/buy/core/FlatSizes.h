#pragma once
// The size choices of loose prints and canvases: the key of a size preset in the picker (its exact width
// and height), which entry the current size shows ("Custom" when none matches exactly and
// in the same orientation), what a chosen key sets, and the lookup of a studio tag by its name. Plain
// functions of the model, used on the main thread by the size panel.

#include "model/RateCard.h"
#include "model/TagDef.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace corvane::buy {

/// The key of the "Custom" entry.
QString customSizeKey();
/// The key of a size: the shortest decimal text of the width that reads back as the same double, "x",
/// the same of the height.
QString sizeKey(double widthInches, double heightInches);
/// The key of the first preset whose width and height equal the size exactly, in the same orientation;
/// the "Custom" key when none does.
QString selectedSizeKey(const std::vector<SizePreset>& presets, double widthInches, double heightInches);
/// The size a chosen key sets (width, height): none for "Custom", an empty key, or a key that does not
/// split at "x" into exactly two finite numbers.
std::optional<QSizeF> sizeForKey(const QString& key);

/// The first tag of `tags` whose name equals `name` ignoring case under the user's locale; none when no
/// tag matches.
std::optional<TagDef> tagNamed(const std::vector<TagDef>& tags, const QString& name);

}  // namespace corvane::buy
