#pragma once
// The widths of the Buy screen's photos pane and Designs pane: their limits, what a remembered width shows
// as, and the widths their divider drags give. Plain functions.

namespace corvane::buy {

inline constexpr double kPhotosPaneMin = 140;
inline constexpr double kPhotosPaneMax = 460;
inline constexpr double kDesignsPaneMin = 150;
inline constexpr double kDesignsPaneMax = 360;
/// The product area is never narrower than this.
inline constexpr double kProductAreaMin = 480;

/// A remembered photos-pane width as shown: within 140…460 (a non-finite width shows the default 220).
double shownPhotosWidth(double stored);
/// A remembered Designs-pane width as shown: within 150…360 (a non-finite width shows the default 210).
double shownDesignsWidth(double stored);

/// The photos pane's width during a divider drag that began at width `anchor`, the pointer `translation`
/// points to the right: any fraction of a point, within 140…460.
double photosDragWidth(double anchor, double translation);
/// The Designs pane's width during a divider drag: rounded to whole points, within 150…360.
double designsDragWidth(double anchor, double translation);

}  // namespace corvane::buy
