#pragma once
// The flat drawing of the print-box lid (filled from the design and the catalogue) and its fitting on the
// customer display: centred at a width fitted to the space. The drawing is rebuilt from the design at every
// paint; nothing is cached. Main thread.

#include "render/PrintBoxPreview.h"
#include "render/RenderContext.h"

#include "model/PrintBoxDesign.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane

namespace corvane::buy {

/// The print-box lid of `design`: colour or texture, logo and engraving as the resolved type says.
PrintBoxPreview printBoxPreview(const AppSettings& settings, const PrintBoxDesign& design, ImageCache& images,
                                double width, bool drawShadows);

/// The print box's width on a display of `space`: as the album's with the aspect raised to at least 0.5 and a
/// smallest width of 180 points, but never so wide that the drawing (face, lid band and shadow) is taller
/// than the space less 48 points. The print-box designer fits its own preview so too.
double printBoxDisplayWidth(QSizeF space, double aspect);

/// Paints the print box fitted into `space` (printBoxDisplayWidth, with shadows), centred.
void paintPrintBoxFitted(QPainter& painter, const QRectF& space, const PrintBoxPreview& box,
                         const RenderContext& context);

}  // namespace corvane::buy
