#pragma once
// A photo opening (RenderedCell) and a wording box (RenderedText) resolved for drawing: the product designer
// builds them from a design and its layout; collages draw both, clusters draw each cell as a framed unit.
// Plain values.

#include "model/CustomLayout.h"
#include "model/Placement.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

struct RenderedCell {
    int id = 0;    ///< the opening's index in its design
    QRectF rect;   ///< the opening's box as fractions (0 to 1) of the drawing area, y downwards
    QImage image;  ///< the photo; null when the opening is empty
    Placement placement;
    CellShape shape = CellShape::rectangle;
    std::optional<double> mountInches;  ///< the opening's own mount, in inches; used by clusters only
};

struct RenderedText {
    QUuid id;                     ///< the layout text box it comes from
    QRectF rect;                  ///< the box as fractions of the drawing area
    QString text;                 ///< the wording, plain text; lines separated by "\n"
    QString fontName;             ///< a typeface name, drawn through the product font alias table
    double sizeFraction = 0.06;   ///< first line's font size as a fraction of the area's height
    double sizeFraction2 = 0.04;  ///< every further line's
    QColor color = Qt::black;
    TextAlign alignment = TextAlign::center;
    bool bold = false;
    bool italic = false;
    int lines = 1;  ///< the most lines shown; below 1 counts as 1
};

}  // namespace corvane
