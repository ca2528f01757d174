#pragma once
// The flat drawings of the album and print-box designs (filled from the design and the catalogue) and their
// fitting on the customer display: a light-grey backdrop with the drawing centred at a width fitted to the
// space. The drawings are rebuilt from the design at every paint; nothing is cached. Main thread.

#include "render/AlbumPreview.h"
#include "render/PrintBoxPreview.h"
#include "render/RenderContext.h"

#include "model/AlbumDesign.h"
#include "model/ImageItem.h"
#include "model/PrintBoxDesign.h"

#include <QSizeF>
#include <QWidget>

#include <functional>
#include <span>

namespace corvane {
struct AppSettings;
class ImageCache;
}  // namespace corvane

namespace corvane::buy::products {

/// The album drawing of `design`: cover photo or cover material, spine, ribbon and box as the resolved type
/// and colours say, at `width` points.
AlbumPreview albumPreview(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                          ImageCache& images, double width, bool drawShadows);

/// The print-box lid of `design`: colour or texture, logo and engraving as the resolved type says.
PrintBoxPreview printBoxPreview(const AppSettings& settings, const PrintBoxDesign& design, ImageCache& images,
                                double width, bool drawShadows);

/// The album's width on a display of `space`: max(min(aspect × (H − 120), W − 120), 160) points.
double albumDisplayWidth(QSizeF space, double aspect);
/// The print box's width on a display of `space`: as the album's with the aspect raised to at least 0.5 and a
/// smallest width of 180 points. The print-box designer fits its own preview so too.
double printBoxDisplayWidth(QSizeF space, double aspect);

/// The customer display's backdrop (sRGB white 0.9) over `space`.
void paintDisplayBackdrop(QPainter& painter, const QRectF& space);

/// A customer-display view of a product drawing: the backdrop and whatever `paint` draws centred in the
/// space. `paint` reads the live design at every paint; call update() when the design or catalogue changes.
class FittedProductView : public QWidget {
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter& painter, const QRectF& space)>;
    explicit FittedProductView(Paint paint, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Paint m_paint;
};

/// Paints the album fitted into `space` (albumDisplayWidth, with shadows), centred.
void paintAlbumFitted(QPainter& painter, const QRectF& space, const AlbumPreview& album, const RenderContext& context);
/// Paints the print box fitted into `space` (printBoxDisplayWidth, with shadows), centred.
void paintPrintBoxFitted(QPainter& painter, const QRectF& space, const PrintBoxPreview& box,
                         const RenderContext& context);

}  // namespace corvane::buy::products
