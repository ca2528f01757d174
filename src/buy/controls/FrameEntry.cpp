/*
 * Joins the frame's name to its width, passed in inches for settings to format.
 */
#include "buy/controls/FrameEntry.h"

namespace corvane::buy {

QString frameEntryTitle(const FrameStyle& frame, const AppSettings& settings) {
    return frame.name + QStringLiteral("  \u00B7  ") + settings.formatLength(frame.widthInches());
}

}  // namespace corvane::buy
