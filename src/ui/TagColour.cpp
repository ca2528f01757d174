/*
 * Turns a tag's optional hex text into the colour it shows.
 */
#include "ui/TagColour.h"

#include "model/Colour.h"
#include "ui/Tokens.h"

namespace corvane::ui {

QColor tagColour(const TagDef& tag) { return tag.colorHex ? parseHexColour(*tag.colorHex) : colors::blue(); }

}  // namespace corvane::ui
