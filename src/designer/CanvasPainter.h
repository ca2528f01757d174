#pragma once
// The drawing of the layout designer's canvas, and where its parts sit for the pointer: the dark area, the
// paper, the numbered photo boxes (with their real size while the size is locked), the text boxes with their
// sample text, the handles of the selected box and the four canvas handles. One plain paint function over
// values, so the canvas widget and the golden images draw alike; main thread (it uses fonts).

#include "designer/model/BoxGeometry.h"
#include "designer/model/CanvasGeometry.h"
#include "model/AppSettings.h"
#include "model/CustomLayout.h"

#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>

class QPainter;

namespace corvane::designer {

/// What the canvas draws besides the layout.
struct CanvasScene {
    const CustomLayout& layout;
    std::optional<QUuid> selected;
    /// The settings that say how lengths are written (the size labels).
    const AppSettings& settings;
};

/// The rectangle a box of fractions `box` is drawn in: its true rectangle, widened to at least 8 × 8 points
/// about its centre.
QRectF boxViewRect(const PaperPlacement& paper, const QRectF& box);
/// The handle `handle` of a box drawn in `view`: a 12-point square on a corner, a 22 × 8 capsule (8 × 22 at
/// the sides) pushed 5 points out of the middle of a side.
QRectF boxHandleRect(const QRectF& view, CellHandle handle);
/// The canvas handle of `edge`, 7 points outside the paper.
QRectF canvasHandleRect(const PaperPlacement& paper, CanvasEdge edge);
/// The size label of photo box `index` of a locked layout (none while the size is not locked).
std::optional<QRectF> sizeLabelRect(const CanvasScene& scene, const PaperPlacement& paper, std::size_t index);
/// The size label's text: "8.0 × 10.0in".
QString sizeLabelText(const CustomLayout& layout, const LayoutCell& cell, const AppSettings& settings);

/// Paints the whole canvas area of `area` points.
void paintCanvas(QPainter& painter, const QSizeF& area, const CanvasScene& scene);

}  // namespace corvane::designer
