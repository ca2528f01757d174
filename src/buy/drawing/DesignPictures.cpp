#include "buy/drawing/DesignPictures.h"

#include "buy/drawing/PreviewGeometry.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"

#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <algorithm>

namespace corvane::buy {

namespace {

/// The layout slot's drawing over `areaInches`: the openings of its geometry with their photos and the
/// wording of its custom layout.
CollageRender layoutRender(const BuyState& state, const CollageDesign& design, double pointsPerInch) {
    const DesignGeometry g = design.outerSize(state.catalogue().customLayouts());
    CollageRender c;
    c.areaInches = QSizeF(g.width, g.height);
    c.mountInches = design.mountInches;
    c.cells = renderedLayoutCells(state, g.openings);
    c.texts = layoutTexts(state);
    c.pointsPerInch = pointsPerInch;
    return c;
}

/// A collage-type drawing over a given area (the faces choose their own area and mount).
CollageRender layoutRenderOver(const BuyState& state, QSizeF areaInches, double mountInches, double pointsPerInch) {
    const CollageDesign& design = collageDesign(state, layoutSlot(state));
    CollageRender c = layoutRender(state, design, pointsPerInch);
    c.areaInches = areaInches;
    c.mountInches = mountInches;
    return c;
}

ClusterRender clusterRender(const BuyState& state, double pointsPerInch) {
    const DesignGeometry g = clusterOuterSize(state);
    ClusterRender c;
    c.areaInches = QSizeF(g.width, g.height);
    c.mountInches = state.design().cluster.mountInches;
    c.frameWidthInches = currentFrameWidth(state);
    c.frameSwatch = currentFrameSwatch(state);
    c.cells = renderedCells(state, g.openings);
    c.pointsPerInch = pointsPerInch;
    c.mountStyle = currentMountStyle(state);
    return c;
}

FramedAssembly singleAssembly(const BuyState& state, std::optional<FrameStyle> frame, double pointsPerInch) {
    const std::optional<ImageItem> item = imageItem(state, state.design().single.placement.imageID);
    return FramedAssembly::load(state.design().single, frame, item ? &*item : nullptr, currentMountStyle(state),
                                pointsPerInch, state.images());
}

FlatProduct flatProduct(const BuyState& state, double pointsPerInch) {
    const FlatDesign& design = currentFlatDesign(state);
    const std::optional<ImageItem> item = imageItem(state, design.placement.imageID);
    return FlatProduct{design.widthInches, design.heightInches,
                       item ? state.images().image(item->displayPath) : QImage(), design.placement, pointsPerInch};
}

bool transparentWallArt(const BuyState& state) {
    const auto layout = activeCustomLayout(state, ProductKind::artPanel);
    return layout && layout->transparentBackground;
}

/// `renderFaceImage`: the drawing rendered off screen and trimmed, with the studio's contrast.
QImage renderFace(const BuyState& state, DesignDrawing drawing) {
    Q_ASSERT(QThread::currentThread() == state.thread());
    return trimmedFace(renderDesignDrawing(drawing, designRenderContext(state)));
}

/// The picture with everything outside the ellipse inscribed in it made clear.
QImage clippedToEllipse(QImage image) {
    if (image.isNull()) return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outside;
    const QRectF box(QPointF(0, 0), QSizeF(image.size()) / image.devicePixelRatio());
    outside.addRect(box);
    outside.addEllipse(box);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside, Qt::transparent);
    return image;
}

}  // namespace

RenderContext designRenderContext(const BuyState& state) {
    RenderContext context;
    context.bwContrast = state.catalogue().settings().bwContrast;
    const auto frame = currentFrameStyle(state);
    context.frameMirrorTiles = !frame || !frame->noTileMirror;
    return context;
}

DesignDrawing previewDrawing(const BuyState& state, double pointsPerInch) {
    DesignDrawing drawing;
    drawing.shadow = productShadow();
    switch (currentKind(state)) {
        case ProductKind::print:
        case ProductKind::canvas:
            drawing.piece = flatProduct(state, pointsPerInch);
            break;
        case ProductKind::single:
        case ProductKind::collage:
            if (currentSlot(state) == DesignSlot::single) {
                drawing.piece = singleAssembly(state, currentFrameStyle(state), pointsPerInch);
            } else {
                CollageRender c = layoutRender(state, collageDesign(state, currentSlot(state)), pointsPerInch);
                c.frameWidthInches = currentFrameWidth(state);
                c.frameSwatch = currentFrameSwatch(state);
                c.mountStyle = currentMountStyle(state);
                drawing.piece = std::move(c);
            }
            break;
        case ProductKind::artPanel: {
            CollageRender c = layoutRender(state, state.design().artPanel, pointsPerInch);
            c.mountStyle = wallArtMountStyle(state);
            drawing.piece = std::move(c);
            if (transparentWallArt(state)) drawing.shadow.color = Qt::transparent;
            break;
        }
        case ProductKind::cluster:
            drawing.piece = clusterRender(state, pointsPerInch);
            drawing.shadow = Shadow{};
            break;
    }
    return drawing;
}

DesignSnapshotDrawing designSnapshotDrawing(const BuyState& state, double side) {
    const double ppi = snapshotPointsPerInch(outerSize(state), side);
    return {previewDrawing(state, ppi), designRenderContext(state)};
}

QImage renderDesignSnapshot(const BuyState& state, double side) { return designSnapshotDrawing(state, side).render(); }

QImage presentationImage(BuyState& state) {
    BuyDesignSnapshot snapshot = state.design();
    if (const auto& cached = state.presentationRenderCache(); cached && cached->design == snapshot) {
        return cached->image;
    }
    QImage image = renderDesignSnapshot(state, kPresentationSide);
    state.setPresentationRenderCache(PresentationRender{std::move(snapshot), image});
    return image;
}

QImage singleFrameFace(const BuyState& state, double pointsPerInch) {
    DesignDrawing drawing;
    drawing.piece = singleAssembly(state, std::nullopt, pointsPerInch);
    return renderFace(state, std::move(drawing));
}

QImage layoutFace(const BuyState& state, QSizeF areaInches, double mountInches, double pointsPerInch) {
    CollageRender c = layoutRenderOver(state, areaInches, mountInches, pointsPerInch);
    c.mountStyle = currentMountStyle(state);
    DesignDrawing drawing;
    drawing.piece = std::move(c);
    return renderFace(state, std::move(drawing));
}

QImage wallArtFace(const BuyState& state, QSizeF areaInches, double pointsPerInch) {
    CollageRender c = layoutRender(state, state.design().artPanel, pointsPerInch);
    c.areaInches = areaInches;
    c.mountStyle = wallArtMountStyle(state);
    DesignDrawing drawing;
    drawing.piece = std::move(c);
    return renderFace(state, std::move(drawing));
}

std::vector<Frame3DUnit> wallArtPanelFaces(const BuyState& state, QSizeF areaInches) {
    const DesignGeometry g = state.design().artPanel.outerSize(state.catalogue().customLayouts());
    std::vector<Frame3DUnit> units;
    for (const RenderedCell& cell : renderedLayoutCells(state, g.openings)) {
        const double w = std::max(areaInches.width() * cell.rect.width(), 0.5);
        const double h = std::max(areaInches.height() * cell.rect.height(), 0.5);
        const double p = 700 / std::max({w, h, 1.0});
        FramedUnit unit{QSizeF(w * p, h * p),
                        0,
                        0,
                        QImage(),
                        cell.image,
                        cell.placement,
                        MountStyle{QColor::fromRgbF(0.97f, 0.97f, 0.97f), std::nullopt, false},
                        p};
        DesignDrawing drawing;
        drawing.piece = std::move(unit);
        QImage sheet = renderFace(state, std::move(drawing));
        if (cell.shape == CellShape::oval || cell.shape == CellShape::circle) sheet = clippedToEllipse(sheet);
        units.push_back({cell.rect, std::move(sheet), cell.shape});
    }
    return units;
}

std::vector<Frame3DUnit> clusterUnitFaces(const BuyState& state, QSizeF areaInches, double frameWidthInches) {
    const DesignGeometry g = clusterOuterSize(state);
    const MountStyle mount = currentMountStyle(state);
    std::vector<Frame3DUnit> units;
    for (const RenderedCell& cell : renderedCells(state, g.openings)) {
        const double w = std::max(areaInches.width() * cell.rect.width() - 2 * frameWidthInches, 0.5);
        const double h = std::max(areaInches.height() * cell.rect.height() - 2 * frameWidthInches, 0.5);
        const double p = 700 / std::max(w, h);
        const double m = cell.mountInches.value_or(state.design().cluster.mountInches);
        FramedUnit unit{QSizeF(w * p, h * p), 0, m * p, QImage(), cell.image, cell.placement, mount, p};
        DesignDrawing drawing;
        drawing.piece = std::move(unit);
        units.push_back({cell.rect, renderFace(state, std::move(drawing)), CellShape::rectangle});
    }
    return units;
}

}  // namespace corvane::buy
