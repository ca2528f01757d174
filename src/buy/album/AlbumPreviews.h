#pragma once
// The flat drawing of the album design (filled from the design and the catalogue) and its fitting on the
// customer display: centred at a width fitted to the space. The drawing is rebuilt from the design at every
// paint; nothing is cached. Main thread.

#include "render/AlbumPreview.h"
#include "render/RenderContext.h"

#include "model/AlbumDesign.h"
#include "model/ImageItem.h"

#include <QRectF>
#include <QSizeF>

#include <span>

class QPainter;

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane

namespace corvane::buy {

/// The album drawing of `design`: cover photo or cover material, spine, ribbon and box as the resolved type
/// and colours say, at `width` points.
AlbumPreview albumPreview(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                          ImageCache& images, double width, bool drawShadows);

/// The album's width on a display of `space`: max(min(aspect × (H − 120), W − 120), 160) points.
double albumDisplayWidth(QSizeF space, double aspect);

/// Paints the album fitted into `space` (albumDisplayWidth, with shadows), centred.
void paintAlbumFitted(QPainter& painter, const QRectF& space, const AlbumPreview& album, const RenderContext& context);

}  // namespace corvane::buy
