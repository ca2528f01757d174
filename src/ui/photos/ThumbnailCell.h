#pragma once
// The grid cell of one photo, shared by the Show and Buy grids: the thumbnail cropped to fill the
// cell (grey through the studio's contrast for a black-and-white photo), a placeholder with a spinner until
// the picture arrives, the favourite heart, and optionally the photo's tags as chips and its decision as a
// badge. A plain paint function: the caller places, clips and decorates the cell. Main thread (it draws
// symbols through the registry, which any thread may use).

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace corvane::ui {

class ThumbnailLoader;

/// What a grid shows of a cell beside the photo itself.
struct ThumbnailCellLook {
    bool showDecisionBadge = false;
    std::vector<TagDef> tags;  ///< chips in this order; empty: no chip row
    bool compactTags = false;  ///< chips show compactTagLabel() instead of the name
    double bwContrast = 1.0;   ///< contrast of black-and-white pictures
    /// Corners of the picture layer: the placeholder is rounded, and a picture not made for the cell is clipped
    /// (a picture made for the cell comes with its corners cut).
    double cornerRadius = 0;
    bool operator==(const ThumbnailCellLook&) const = default;
};

/// The largest picture a cell asks for, in pixels along its longer side.
inline constexpr int kThumbnailCellMaxPixel = 420;

/// A chip's short label: the name trimmed of white space (not line breaks), then its first and last
/// characters (graphemes), upper-cased; one character stays one; nothing left gives "".
QString compactTagLabel(const QString& name);

/// Draws the cell of `item` over `cell`: `picture` when it is not null, else the placeholder with its spinner
/// turned to `spinnerTurn` (0…1). The picture covers the cell and is clipped to it (a picture of the cell's own
/// size is drawn as it is); heart, chips and badge lie inside it by their insets.
void paintThumbnailCell(QPainter& painter, const QRectF& cell, const ImageItem& item, const QImage& picture,
                        const ThumbnailCellLook& look, double spinnerTurn = 0);

/// Draws the cell of `item` over `cell` as paintThumbnailCell does, with the picture `thumbnails` makes for a cell
/// of this size at the painter's pixel ratio with `look`'s corners, and the spinner where every spinner stands now.
/// A picture not ready yet is asked for and the placeholder drawn; the loader reports when it arrives.
void paintLoadedThumbnailCell(QPainter& painter, const QRectF& cell, const ImageItem& item, ThumbnailLoader& thumbnails,
                              const ThumbnailCellLook& look);

/// Where a spinner stands now (0…1): every spinner of the application turns in step, once in 0.8 s.
double spinnerTurnNow();

/// The small indeterminate spinner of placeholders, centred in `area`, turned to `turn` (0…1).
void paintSpinner(QPainter& painter, const QRectF& area, double turn, const QColor& color);

}  // namespace corvane::ui
