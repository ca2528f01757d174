#pragma once
// The photo cells of the Choose screen, painted: a square thumbnail with its tags and favourite mark and
// the file name under it; the filmstrip's cell adds the comparison outline and position badge. Plain
// geometry and paint functions; main thread (they use fonts).

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QCache>
#include <QFont>
#include <QImage>
#include <QStaticText>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QImage;
class QPainter;

namespace corvane::choose {

enum class CellKind { grid, strip };

struct CellGeometry {
    QRectF square;  ///< the thumbnail; the strip cell's click area
    QRectF name;    ///< the file name line
    QRectF hit;     ///< the area that takes clicks, the tooltip and the menu
};

/// The parts of a cell whose square is `side` points, centred at the top of `cell`.
CellGeometry cellGeometry(CellKind kind, const QRectF& cell, double side, const QFont& nameFont);
/// The height of a cell whose square is `side` points.
double cellHeight(CellKind kind, double side, const QFont& nameFont);
/// The file name's font: 9 points in the strip, the studio's file-name size in the grid.
QFont cellNameFont(CellKind kind, double filenameFontSize);
/// Strip cells show the small form of the tags below 96 points; grid cells never.
bool compactTags(CellKind kind, double side);
/// The corner radius of the square: 8 in the grid, 6 in the strip.
double cornerRadius(CellKind kind);

/// The photos whose place in the comparison (outline and badge) differs between `before` and `after`.
std::vector<QUuid> comparisonChanges(const std::vector<QUuid>& before, const std::vector<QUuid>& after);

/// The position badge's text for position `position` (from 0) of the comparison; empty when not compared.
QString compareOrderBadgeText(std::optional<int> position);
/// The tooltip of every cell.
QString photoCellTooltip();

/// The file names of the cells as laid-out text, shortened in the middle to their width, kept between
/// paints so that a scrolled or repainted cell does not lay its name out again. The cells of one view share
/// one width and font: another width or font starts the names afresh. Main thread.
class CellNames {
public:
    /// `name` in `font`, shortened in the middle to `width`.
    const QStaticText& text(const QString& name, double width, const QFont& font);

private:
    double m_width = -1;
    QFont m_font;
    QCache<QString, QStaticText> m_texts{2000};
};

struct CellContent {
    const ImageItem* photo = nullptr;
    /// The picture as a square tile with rounded corners, made for the cell (ui::ThumbnailLoader); null: the
    /// placeholder while it loads.
    QImage thumbnail;
    /// The placeholder made once for the cell's size (placeholderTile()); null: drawn here.
    QImage placeholder;
    std::vector<TagDef> tags;
    bool compactTags = false;
    std::optional<int> comparePosition;  ///< strip only: outline and badge
    const QStaticText* name = nullptr;   ///< the file name as laid out (CellNames)
};

/// The placeholder of a cell whose square is `side` points, as a picture at `ratio` device pixels a point:
/// what paintPhotoCell() draws while the thumbnail loads, made once so that a cell copies it.
QImage placeholderTile(CellKind kind, double side, qreal ratio);

/// Draws the cell. The square's corner should lie on a device pixel: the tile and the placeholder are copied
/// pixel for pixel from there.
void paintPhotoCell(QPainter& painter, CellKind kind, const CellGeometry& geometry, const CellContent& content,
                    const QFont& nameFont);

}  // namespace corvane::choose
