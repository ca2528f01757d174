/*
 * Decides whether the current design is shown in 3D and describes the model: its mode, its inner
 * size and frame in inches, and functions that draw its faces. model3DDesign takes one picture
 * source from the state, and sizes and faces both come from it, so they agree even if the state
 * changes before a face is drawn. A design gets either one sheet or a set of separate units,
 * depending on its mode.
 */
#include "buy/drawing/DesignModel3D.h"

#include "buy/drawing/DesignPictures.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "store/StudioCatalogue.h"

#include <QHashFunctions>

#include <algorithm>
#include <memory>

namespace corvane::buy {

namespace {

// The longer side spans kFacePoints points, whatever the design's size: a 20 × 10 face gets
// kFacePoints / 20 points per inch. Sides below 1 inch count as 1, so an empty size does not
// divide by zero.
double faceScale(double innerW, double innerH) { return kFacePoints / std::max({innerW, innerH, 1.0}); }

}  // namespace

bool shows3DModel(const BuyState& state) {
    return state.framed3D() && traitsOf(currentKind(state.design())).showsIn3D && !state.session().selectedRoom();
}

// Only values mixed in here can change the key. The selected room counts by its presence, not by
// which room it is, while the frame's depth and the black-and-white contrast are added besides the
// design's own hash.
QVariant model3DContentKey(const BuyState& state) {
    std::size_t seed = qHash(state.design());
    seed = qHashMulti(seed, state.selectedCell(), state.framed3D(), state.album3D(),
                      state.session().selectedRoom().has_value());
    if (const auto frame = currentFrameStyle(state)) seed = qHashMulti(seed, frame->id, frame->depthInches());
    seed = ::qHash(state.catalogue().settings().bwContrast, seed);
    return QVariant::fromValue(quint64(seed));
}

std::optional<Frame3DDesign> model3DDesign(const BuyState& state) {
    // Asks only whether the kind can be shown in 3D; the 3D switch and the selected room are left
    // to shows3DModel.
    if (!traitsOf(currentKind(state.design())).showsIn3D) return std::nullopt;
    // The faces are drawn when the model asks, from the design as it is now.
    const auto s = std::make_shared<const DesignPictureSource>(designPictureSource(state));
    // Refers into the source that `s` owns. The face functions capture `s` itself, which keeps the
    // source alive for as long as one of them exists.
    const BuyDesignSnapshot& design = s->design;
    const ProductKind kind = s->product.kind;
    Frame3DDesign d;
    d.contentKey = model3DContentKey(state);
    d.panelDepthInches = 0.8;
    if (kind == ProductKind::artPanel) {
        const CollageDesign& panel = design.artPanel;
        const DesignGeometry g = panel.outerSize(s->layouts);
        const QSizeF area(g.width, g.height);
        d.frameWidthInches = kDefaultDepthInches;
        d.frameDepthInches = kDefaultDepthInches;
        const auto layout = activeCustomLayout(design, s->layouts, ProductKind::artPanel);
        // A transparent background leaves separate panels with nothing between them, so the inner
        // size is the bare layout area without a mount. Otherwise one sheet carries everything and
        // the mount is added on both sides: 30 × 20 with a mount of 2 becomes 34 × 24.
        if (layout && layout->transparentBackground) {
            d.mode = Frame3DMode::panels;
            d.innerWInches = area.width();
            d.innerHInches = area.height();
            d.clusterUnits = [s, area] { return wallArtPanelFaces(*s, area); };
        } else {
            d.mode = Frame3DMode::panel;
            d.innerWInches = area.width() + 2 * panel.mountInches;
            d.innerHInches = area.height() + 2 * panel.mountInches;
            const double ppi = faceScale(d.innerWInches, d.innerHInches);
            d.sheet = [s, area, ppi] { return wallArtFace(*s, area, ppi); };
        }
        return d;
    }

    const std::optional<FrameStyle>& frame = s->product.frame;
    const double fw = frameWidthOf(frame);
    d.frameWidthInches = fw;
    // Without a frame style the model still gets a depth, the default one.
    d.frameDepthInches = frame ? frame->depthInches() : kDefaultDepthInches;
    d.frameSwatch = currentFrameSwatch(*s);
    if (kind == ProductKind::cluster) {
        const DesignGeometry g = clusterOuterSize(*s);
        const QSizeF area(g.width, g.height);
        // Each unit brings its own frame and mount, so nothing is added to the area here; the
        // frame width goes to the function that draws the units.
        d.mode = Frame3DMode::cluster;
        d.innerWInches = area.width();
        d.innerHInches = area.height();
        d.clusterUnits = [s, area, fw] { return clusterUnitFaces(*s, area, fw); };
        return d;
    }
    d.mode = Frame3DMode::framed;
    if (s->product.slot == DesignSlot::single) {
        const QSizeF inner = design.single.mountedSize();
        d.innerWInches = inner.width();
        d.innerHInches = inner.height();
        const double ppi = faceScale(d.innerWInches, d.innerHInches);
        d.sheet = [s, ppi] { return singleFrameFace(*s, ppi); };
    } else {
        const CollageDesign& layoutDesign = collageDesign(design, s->product.slot);
        const DesignGeometry g = layoutDesign.outerSize(s->layouts);
        const QSizeF area(g.width, g.height);
        const double mount = layoutDesign.mountInches;
        // The layout's size leaves out the mount, so it is added on both sides before the scale is
        // taken; the scale then fits the mounted sheet.
        d.innerWInches = area.width() + 2 * mount;
        d.innerHInches = area.height() + 2 * mount;
        const double ppi = faceScale(d.innerWInches, d.innerHInches);
        d.sheet = [s, area, mount, ppi] { return layoutFace(*s, area, mount, ppi); };
    }
    return d;
}

}  // namespace corvane::buy
