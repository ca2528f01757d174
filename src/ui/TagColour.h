#pragma once
// The colour a tag is shown in (chips, filter chips, shortcut rows): its own colour, or blue when it has
// none. Main thread or any thread that may use QColor.

#include "model/TagDef.h"

#include <QColor>

namespace corvane::ui {

/// `tag.colorHex` read as a colour (a malformed text gives mid grey); blue without a colour.
QColor tagColour(const TagDef& tag);

}  // namespace corvane::ui
