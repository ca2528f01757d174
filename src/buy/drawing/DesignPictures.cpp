/*
 * Turns a design value, and what it is drawn against, into drawing descriptions, and renders some
 * of them to images. Small helpers pair the openings' unit rectangles with photos and placements
 * by index and build a flat, single, collage-type or cluster piece; previewDrawing picks among
 * these by the design's kind. Snapshots reuse that drawing at a scale taken from the product's
 * outer size. The 3D faces and units build pieces without a moulding and pass through renderFace,
 * which renders and trims them. Nothing is kept between calls except the customer display's
 * picture, in a cache the caller owns.
 */
#include "buy/drawing/DesignPictures.h"

#include "buy/core/CatalogueChoices.h"
#include "buy/drawing/PreviewGeometry.h"
#include "model/Colour.h"
#include "store/photos/ImageCache.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QThread>

#include <algorithm>
#include <cstdint>

namespace corvane::buy {

namespace {

// Near-white fill for designs without a mount or a mount colour, and for wall art whose layout is
// not transparent.
QColor plainMountFill() { return QColor::fromRgbF(0.97f, 0.97f, 0.97f); }

/// The picture of a photo the design places; null for an empty opening or a photo gone from the Folio.
QImage displayImage(const DesignPictureSource& source, const std::optional<QUuid>& id) {
    const ImageItem* item = imageItem(source.product.photos, id);
    return item ? source.images->image(item->displayPath) : QImage();
}

/// Opening `index` of `design` at `rect`, with the placement the design holds there and its photo.
template <class Design>
RenderedCell placedCell(const DesignPictureSource& source, const Design& design, const QRectF& rect,
                        std::size_t index) {
    // The index ties the rectangle, the design's placement and the cell's id to one opening, so
    // the rectangles must arrive in the same order as the design's placements.
    RenderedCell cell;
    cell.id = int(index);
    cell.rect = rect;
    cell.placement = placementAt(design, int(index));
    cell.image = displayImage(source, cell.placement.imageID);
    return cell;
}

/// The layout slot's design and the custom layout it shows.
const CollageDesign& layoutDesign(const DesignPictureSource& source) {
    return collageDesign(source.design, layoutSlot(source.design));
}

std::optional<CustomLayout> layoutOfLayoutSlot(const DesignPictureSource& source) {
    return activeCustomLayout(source.design, source.layouts, layoutSlotKind(source.design));
}

/// One text box with `design`'s wording, turned by `degrees`; none when the wording is blank.
std::optional<RenderedText> renderedLayoutText(const LayoutText& box, const CollageDesign& design,
                                               std::int64_t degrees) {
    const QString text = layoutTextValue(design, box);
    if (text.isEmpty()) return std::nullopt;
    RenderedText out;
    out.id = box.id;
    // The box is turned here, while the font size fractions below are passed on as stored.
    out.rect = rotateUnitRect(QRectF(box.x, box.y, box.w, box.h), degrees);
    out.text = text;
    out.fontName = box.fontName;
    out.sizeFraction = box.sizeFraction;
    out.sizeFraction2 = box.sizeFraction2;
    out.color = parseHexColour(box.colorHex);
    out.alignment = box.alignment;
    out.bold = box.bold;
    out.italic = box.italic;
    out.lines = box.lines;
    return out;
}

/// The layout slot's openings for `rects` (from CollageDesign::outerSize of that slot).
std::vector<RenderedCell> renderedLayoutCells(const DesignPictureSource& source, const std::vector<QRectF>& rects) {
    const CollageDesign& design = layoutDesign(source);
    const std::optional<CustomLayout> layout = layoutOfLayoutSlot(source);
    std::vector<RenderedCell> out;
    out.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RenderedCell cell = placedCell(source, design, rects[i], i);
        // The geometry's openings and the custom layout's cells are separate lists, so the index
        // is checked before a shape is read. An opening without a layout cell keeps RenderedCell's
        // default shape.
        if (layout && i < layout->cells.size()) cell.shape = layout->cells[i].shape;
        out.push_back(std::move(cell));
    }
    return out;
}

/// The cluster's frames for `rects`, one per rectangle.
std::vector<RenderedCell> renderedCells(const DesignPictureSource& source, const std::vector<QRectF>& rects) {
    const ClusterDesign& cluster = source.design.cluster;
    std::vector<RenderedCell> out;
    out.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RenderedCell cell = placedCell(source, cluster, rects[i], i);
        // When this is empty, clusterUnitFaces falls back to the mount of the whole cluster.
        cell.mountInches = cluster.mountInchesForCell(i);
        out.push_back(std::move(cell));
    }
    return out;
}

/// The mount of the current framed design: its colour (else the studio's first), plain without a mount.
MountStyle currentMountStyle(const DesignPictureSource& source) {
    const std::optional<MountColour> colour = currentMountColour(source.design, source.mountColours);
    // Thickness is tested before colour, so a design without a mount gets the plain fill and no
    // double mount even when a colour is available. The negated comparison also treats NaN as no
    // mount.
    if (!(currentMountInches(source.design) > 0)) return {plainMountFill(), std::nullopt, false};
    if (!colour) return {plainMountFill(), std::nullopt, currentDoubleMount(source.design)};
    return MountStyle::fromColour(*colour, currentDoubleMount(source.design));
}

/// The layout slot's drawing over `areaInches`: the openings of its geometry with their photos and the
/// wording of its custom layout.
CollageRender layoutRender(const DesignPictureSource& source, const CollageDesign& design, double pointsPerInch) {
    // Geometry and mount thickness come from `design`, but photos, shapes and wording are looked
    // up through the source's layout slot. Callers must therefore pass the design that slot holds,
    // or one design's photos would land in another's openings. Moulding and mount style are left
    // for the caller to fill in.
    const DesignGeometry g = design.outerSize(source.layouts);
    CollageRender c;
    c.areaInches = QSizeF(g.width, g.height);
    c.mountInches = design.mountInches;
    c.cells = renderedLayoutCells(source, g.openings);
    c.texts = layoutTexts(source);
    c.pointsPerInch = pointsPerInch;
    return c;
}

/// A collage-type drawing over a given area (the faces choose their own area and mount).
CollageRender layoutRenderOver(const DesignPictureSource& source, QSizeF areaInches, double mountInches,
                               double pointsPerInch) {
    CollageRender c = layoutRender(source, layoutDesign(source), pointsPerInch);
    // Openings are fractions of the area, so a new area rescales them without new rectangles: an
    // opening 0.25 wide measures 5 inches on a 20 inch area and 6 inches on a 24 inch one.
    c.areaInches = areaInches;
    c.mountInches = mountInches;
    return c;
}

ClusterRender clusterRender(const DesignPictureSource& source, double pointsPerInch) {
    // The frame's width counts twice, in the geometry that lays out the frames and in the moulding
    // drawn around them. Both take it from the product's frame, so they agree.
    const DesignGeometry g = clusterOuterSize(source);
    ClusterRender c;
    c.areaInches = QSizeF(g.width, g.height);
    c.mountInches = source.design.cluster.mountInches;
    c.frameWidthInches = frameWidthOf(source.product.frame);
    c.frameSwatch = currentFrameSwatch(source);
    c.cells = renderedCells(source, g.openings);
    c.pointsPerInch = pointsPerInch;
    c.mountStyle = currentMountStyle(source);
    return c;
}

// The frame is a parameter, not read from the source, so that previewDrawing can pass the
// product's frame and singleFrameFace can pass none while sharing the rest.
FramedAssembly singleAssembly(const DesignPictureSource& source, std::optional<FrameStyle> frame,
                              double pointsPerInch) {
    const ImageItem* item = imageItem(source.product.photos, source.design.single.placement.imageID);
    return FramedAssembly::load(source.design.single, frame, item, currentMountStyle(source), pointsPerInch,
                                *source.images);
}

FlatProduct flatProduct(const DesignPictureSource& source, double pointsPerInch) {
    const FlatDesign& design = currentFlatDesign(source.design);
    return FlatProduct{design.widthInches, design.heightInches, displayImage(source, design.placement.imageID),
                       design.placement, pointsPerInch};
}

bool transparentWallArt(const DesignPictureSource& source) {
    // Asks for the wall-art kind explicitly, so the answer does not follow the layout slot.
    // Without a custom layout the background counts as opaque.
    const auto layout = activeCustomLayout(source.design, source.layouts, ProductKind::artPanel);
    return layout && layout->transparentBackground;
}

/// `renderFaceImage`: the drawing rendered off screen and trimmed, with the studio's contrast.
QImage renderFace(const DesignPictureSource& source, DesignDrawing drawing) {
    // Q_ASSERT is compiled out of ordinary release builds, so callers must keep to the main thread
    // themselves.
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    return trimmedFace(renderDesignDrawing(drawing, designRenderContext(source)));
}

/// The picture with everything outside the ellipse inscribed in it made clear.
QImage clippedToEllipse(QImage image) {
    // QPainter cannot paint on a null image, and a render that drew nothing comes back null.
    if (image.isNull()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    // The painter works in points, so pixels are divided by the pixel ratio: 1400 by 1000 pixels
    // at ratio 2 give a box of 700 by 500. Without the division the ellipse would be twice the
    // sheet's size.
    const QRectF box(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio());
    outside.addRect(box);
    // A QPainterPath fills by the odd-even rule by default, so the ellipse becomes a hole in the
    // rectangle and the fill covers just the area around it.
    outside.addEllipse(box);
    // Clear mode zeroes the pixels it covers; transparent paint in the default source-over mode
    // would leave them unchanged.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside, Qt::transparent);
    return image;
}

}  // namespace

QImage currentFrameSwatch(const DesignPictureSource& source) {
    const std::optional<FrameStyle>& frame = source.product.frame;
    const std::optional<QString> file = frame ? frame->swatchFile() : std::nullopt;
    return file ? source.images->image(*file) : QImage();
}

std::vector<RenderedText> layoutTexts(const DesignPictureSource& source) {
    const CollageDesign& design = layoutDesign(source);
    // A design without a rotation counts as turned by 0 degrees.
    const std::int64_t degrees = normalizedRotation(design.layoutRotation.value_or(0));
    std::vector<RenderedText> out;
    for (const LayoutText& box : layoutTextBoxes(source.design, source.layouts))
        if (auto text = renderedLayoutText(box, design, degrees)) out.push_back(std::move(*text));
    return out;
}

DesignGeometry clusterOuterSize(const DesignPictureSource& source) {
    return source.design.cluster.outerSize(source.layouts, frameWidthOf(source.product.frame));
}

MountStyle wallArtMountStyle(const DesignPictureSource& source) {
    const bool clear = transparentWallArt(source);
    return {clear ? QColor(Qt::transparent) : plainMountFill(), std::nullopt, false};
}

RenderContext designRenderContext(const DesignPictureSource& source) {
    RenderContext context;
    context.bwContrast = source.bwContrast;
    const std::optional<FrameStyle>& frame = source.product.frame;
    context.frameMirrorTiles = !frame || !frame->noTileMirror;
    return context;
}

DesignDrawing previewDrawing(const DesignPictureSource& source, double pointsPerInch) {
    DesignDrawing drawing;
    // A starting value that the wall-art and cluster cases below may override.
    drawing.shadow = productShadow();
    switch (currentKind(source.design)) {
        case ProductKind::print:
        case ProductKind::canvas:
            drawing.piece = flatProduct(source, pointsPerInch);
            break;
        case ProductKind::single:
        case ProductKind::collage:
            // A single frame on a custom layout is held in another slot and takes the collage path
            // below.
            if (currentSlot(source.design) == DesignSlot::single) {
                drawing.piece = singleAssembly(source, source.product.frame, pointsPerInch);
            } else {
                CollageRender c =
                    layoutRender(source, collageDesign(source.design, currentSlot(source.design)), pointsPerInch);
                // layoutRender sets neither moulding nor mount style, so both are added here. The
                // wall-art case adds just a mount style.
                c.frameWidthInches = frameWidthOf(source.product.frame);
                c.frameSwatch = currentFrameSwatch(source);
                c.mountStyle = currentMountStyle(source);
                drawing.piece = std::move(c);
            }
            break;
        case ProductKind::artPanel: {
            CollageRender c = layoutRender(source, source.design.artPanel, pointsPerInch);
            c.mountStyle = wallArtMountStyle(source);
            drawing.piece = std::move(c);
            if (transparentWallArt(source)) drawing.shadow.color = Qt::transparent;
            break;
        }
        case ProductKind::cluster:
            drawing.piece = clusterRender(source, pointsPerInch);
            drawing.shadow = Shadow{};
            break;
    }
    return drawing;
}

DesignSnapshotDrawing designSnapshotDrawing(const DesignPictureSource& source, double side) {
    // An outer size of 20 by 16 inches with a side of 1100 gives 1100 / 20 = 55 points per inch.
    const double ppi = snapshotPointsPerInch(source.product.outer, side);
    return {previewDrawing(source, ppi), designRenderContext(source)};
}

QImage renderDesignSnapshot(const DesignPictureSource& source, double side) {
    return designSnapshotDrawing(source, side).render();
}

QImage presentationImage(const DesignPictureSource& source, std::optional<PresentationRender>& cache) {
    // The design value is the whole key: contrast, photos and layouts are not compared, and
    // emptying the cache forces a new drawing.
    if (cache && cache->design == source.design) return cache->image;
    QImage image = renderDesignSnapshot(source, kPresentationSide);
    // QImage shares its pixels until a copy is written to, so the cache and the caller hold one
    // picture.
    cache = PresentationRender{source.design, image};
    return image;
}

QImage singleFrameFace(const DesignPictureSource& source, double pointsPerInch) {
    DesignDrawing drawing;
    drawing.piece = singleAssembly(source, std::nullopt, pointsPerInch);
    return renderFace(source, std::move(drawing));
}

QImage layoutFace(const DesignPictureSource& source, QSizeF areaInches, double mountInches, double pointsPerInch) {
    CollageRender c = layoutRenderOver(source, areaInches, mountInches, pointsPerInch);
    c.mountStyle = currentMountStyle(source);
    DesignDrawing drawing;
    drawing.piece = std::move(c);
    return renderFace(source, std::move(drawing));
}

QImage wallArtFace(const DesignPictureSource& source, QSizeF areaInches, double pointsPerInch) {
    CollageRender c = layoutRender(source, source.design.artPanel, pointsPerInch);
    // The area is replaced but the design's own mount thickness stays, unlike in layoutFace, whose
    // caller supplies both.
    c.areaInches = areaInches;
    c.mountStyle = wallArtMountStyle(source);
    DesignDrawing drawing;
    drawing.piece = std::move(c);
    return renderFace(source, std::move(drawing));
}

std::vector<Frame3DUnit> wallArtPanelFaces(const DesignPictureSource& source, QSizeF areaInches) {
    const DesignGeometry g = source.design.artPanel.outerSize(source.layouts);
    std::vector<Frame3DUnit> units;
    for (const RenderedCell& cell : renderedLayoutCells(source, g.openings)) {
        // The half-inch floor keeps a very small opening from producing an empty sheet.
        const double w = std::max(areaInches.width() * cell.rect.width(), 0.5);
        const double h = std::max(areaInches.height() * cell.rect.height(), 0.5);
        // The longer side becomes 700 points: a block of 10 by 12 inches gets 58.3 points per inch
        // and a sheet of 583 by 700. The 1.0 caps the scale at 700, so a block of 0.5 by 0.8
        // inches is drawn at 350 by 560.
        const double p = 700 / std::max({w, h, 1.0});
        FramedUnit unit{QSizeF(w * p, h * p),
                        0,
                        0,
                        QImage(),
                        cell.image,
                        cell.placement,
                        MountStyle{plainMountFill(), std::nullopt, false},
                        p};
        DesignDrawing drawing;
        drawing.piece = std::move(unit);
        QImage sheet = renderFace(source, std::move(drawing));
        // Clipping has to follow renderFace, because trimming stretches the picture outwards and
        // would push the edge of an ellipse cut earlier past the sheet.
        if (cell.shape == CellShape::oval || cell.shape == CellShape::circle) sheet = clippedToEllipse(sheet);
        units.push_back({cell.rect, std::move(sheet), cell.shape});
    }
    return units;
}

std::vector<Frame3DUnit> clusterUnitFaces(const DesignPictureSource& source, QSizeF areaInches,
                                          double frameWidthInches) {
    const DesignGeometry g = clusterOuterSize(source);
    const MountStyle mount = currentMountStyle(source);
    std::vector<Frame3DUnit> units;
    for (const RenderedCell& cell : renderedCells(source, g.openings)) {
        // The cell's rectangle includes the moulding, so its width comes off both sides. With an
        // area of 30 by 20 inches, a cell of 0.5 by 0.5 and a moulding of 0.75, the face is 13.5
        // by 8.5 inches.
        const double w = std::max(areaInches.width() * cell.rect.width() - 2 * frameWidthInches, 0.5);
        const double h = std::max(areaInches.height() * cell.rect.height() - 2 * frameWidthInches, 0.5);
        // No further floor is needed, since both sides are at least 0.5 and the scale cannot
        // exceed 1400. The 13.5 inch side above gives 51.9 points per inch.
        const double p = 700 / std::max(w, h);
        const double m = cell.mountInches.value_or(source.design.cluster.mountInches);
        // Size and mount are given in points, hence the factor p: a 2 inch mount at 51.9 points
        // per inch is about 104 points thick.
        FramedUnit unit{QSizeF(w * p, h * p), 0, m * p, QImage(), cell.image, cell.placement, mount, p};
        DesignDrawing drawing;
        drawing.piece = std::move(unit);
        units.push_back({cell.rect, renderFace(source, std::move(drawing)), CellShape::rectangle});
    }
    return units;
}

}  // namespace corvane::buy
