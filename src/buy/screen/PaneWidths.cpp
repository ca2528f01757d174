/*
 * Turns stored or dragged widths into finite ones within each pane's limits.
 */
#include "buy/screen/PaneWidths.h"

#include <algorithm>
#include <cmath>

namespace corvane::buy {

namespace {

// The finite check comes first because `std::clamp` would pass NaN through.
double limited(double width, double fallback, double low, double high) {
    return std::clamp(std::isfinite(width) ? width : fallback, low, high);
}

}  // namespace

double shownPhotosWidth(double stored) { return limited(stored, 220, kPhotosPaneMin, kPhotosPaneMax); }

double shownDesignsWidth(double stored) { return limited(stored, 210, kDesignsPaneMin, kDesignsPaneMax); }

double photosDragWidth(double anchor, double translation) {
    // From 300, a drag of 200 gives 500, held to 460.
    return limited(anchor + translation, anchor, kPhotosPaneMin, kPhotosPaneMax);
}

double designsDragWidth(double anchor, double translation) {
    // Rounded before limiting: 210 plus 12.6 gives 223.
    return limited(std::round(anchor + translation), anchor, kDesignsPaneMin, kDesignsPaneMax);
}

}  // namespace corvane::buy
