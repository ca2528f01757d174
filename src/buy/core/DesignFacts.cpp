/*
 * Reads and edits the current design without the caller knowing which slot or design type holds
 * it. Reads visit the current slot and substitute fixed values for kinds without a frame, while
 * edits to frame and mount on those kinds do nothing. Frames, layouts and colours are stored in
 * the design as identifiers only, and are resolved here against lists the caller passes in. The
 * cluster functions convert between the overall size that is stored and the largest photo size,
 * taking moulding and mount into account.
 */
#include "buy/core/DesignFacts.h"

#include "buy/core/CatalogueChoices.h"

#include <algorithm>

namespace corvane::buy {

namespace {

/// Runs `edit` on the current framed design (single, singleCustom, collage or cluster); does nothing for
/// print, canvas and wall art, whose frame and mount fields are fixed.
template <class Edit>
void editFramed(BuyDesignSnapshot& design, Edit edit) {
    // Without this early return, an edit made while a print, canvas or wall art is current could
    // reach that design's frame fields.
    if (!traitsOf(currentKind(design)).holdsFrame) return;
    editSlot(design, currentSlot(design), [&](auto& d) {
        // The visitor is compiled for every slot type, so designs without frame fields must be
        // excluded at compile time.
        if constexpr (hasFramedFields<std::decay_t<decltype(d)>>) edit(d);
    });
}

/// The entry of `list` with `id`, else its first entry; none when the list is empty.
template <class T>
std::optional<T> entryWithIDOrFirst(const std::vector<T>& list, const std::optional<QUuid>& id) {
    if (auto entry = entryWithID(list, id)) return entry;
    return list.empty() ? std::nullopt : std::optional<T>(list.front());
}

/// `read` of the current framed design, or `fixed` for print, canvas and wall art.
template <class Read, class T>
T readFramed(const BuyDesignSnapshot& design, Read read, T fixed) {
    // The kind is passed along with the design because the design's type alone does not settle the
    // answer: wall art is stored as a collage design but has no frame of its own.
    const ProductKind kind = currentKind(design);
    return visitSlot(design, currentSlot(design), [&](const auto& d) { return framedField(kind, d, read, fixed); });
}

}  // namespace

// ---- the current slot's design --------------------------------------------------------------------

const FlatDesign& currentFlatDesign(const BuyDesignSnapshot& design) {
    return currentFlatSlot(design) == DesignSlot::canvasDesign ? design.canvasDesign : design.printDesign;
}

void setCurrentFlatDesign(BuyDesignSnapshot& design, FlatDesign flat) {
    editSlot(design, currentFlatSlot(design), [&](auto& d) {
        // The type test lets the visitor compile for slots that hold other designs. The visit runs
        // once, so `flat` is moved from at most once.
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>, FlatDesign>) d = std::move(flat);
    });
}

Placement currentPlacement(const BuyDesignSnapshot& design, int cell) {
    return visitSlot(design, currentSlot(design), [&](const auto& d) { return placementAt(d, cell); });
}

void setCurrentPlacement(BuyDesignSnapshot& design, int cell, const Placement& placement) {
    editSlot(design, currentSlot(design), [&](auto& d) { storePlacement(d, cell, placement); });
}

// ---- frame and layout -----------------------------------------------------------------------------

std::optional<FrameStyle> currentFrameStyle(const BuyDesignSnapshot& design, const std::vector<FrameStyle>& frames) {
    return entryWithID(frames, currentFrameID(design));
}

double currentFrameWidth(const BuyDesignSnapshot& design, const std::vector<FrameStyle>& frames) {
    return frameWidthOf(currentFrameStyle(design, frames));
}

std::optional<CustomLayout> activeCustomLayout(const BuyDesignSnapshot& design,
                                               const std::vector<CustomLayout>& layouts, ProductKind kind) {
    return entryWithID(layouts, customLayoutID(design, kind));
}

bool currentDesignUsesCustomLayout(const BuyDesignSnapshot& design) {
    return customLayoutID(design, currentKind(design)).has_value();
}

std::vector<LayoutText> layoutTextBoxes(const BuyDesignSnapshot& design, const std::vector<CustomLayout>& layouts) {
    // Layout text is read from the layout slot, not the current one, so for a print or canvas this
    // consults the collage. A layout that is named but gone from `layouts` also gives no boxes.
    if (!collageDesign(design, layoutSlot(design)).usesCustomLayout()) return {};
    const std::optional<CustomLayout> layout = activeCustomLayout(design, layouts, layoutSlotKind(design));
    return layout ? layout->texts : std::vector<LayoutText>{};
}

QString layoutTextValue(const CollageDesign& design, const LayoutText& box) {
    // This trim removes line breaks at the ends as well as spaces and tabs, so a wording made only
    // of line breaks comes back empty.
    return keyedText(design.textValues, box.id).trimmed();
}

// ---- the cluster's size ---------------------------------------------------------------------------

DesignGeometry clusterOuterSize(const BuyDesignSnapshot& design, const DesignSources& sources) {
    return design.cluster.outerSize(sources.layouts, currentFrameWidth(design, sources.frames));
}

double clusterLargestPhoto(const BuyDesignSnapshot& design, const DesignSources& sources) {
    // The moulding comes from the current design, while openings and mounts come from the cluster,
    // so the figure fits the cluster only while that is the current kind.
    const double m = currentFrameWidth(design, sources.frames);
    const DesignGeometry g = design.cluster.outerSize(sources.layouts, m);
    double largest = 0;
    for (std::size_t i = 0; i < g.openings.size(); ++i) {
        // Openings are fractions of the outer size, and each loses moulding and mount on both
        // sides. In a 40 × 20 piece, an opening 0.5 wide and 1 high with moulding 1 and mount 2
        // has b = 3, so the photo is 14 × 14. Starting from 0 keeps the result from going
        // negative.
        const double b = m + design.cluster.mountInchesForCell(i);
        const QRectF& r = g.openings[i];
        largest = std::max({largest, g.width * r.width() - 2 * b, g.height * r.height() - 2 * b});
    }
    return largest;
}

void setClusterLargestPhoto(BuyDesignSnapshot& design, double inches, const DesignSources& sources) {
    ClusterDesign& cluster = design.cluster;
    // Without a custom layout the cluster is sized by its single pieces, so the wish is stored
    // directly, at no less than 4 inches.
    if (!cluster.usesCustomLayout()) {
        cluster.eachInches = std::max(inches, 4.0);
        return;
    }
    const std::optional<CustomLayout> layout = activeCustomLayout(design, sources.layouts, ProductKind::cluster);
    if (!layout) return;
    // `sx` and `sy` are the layout's sides as shares of its longer side. An aspect of 2 to 1 gives
    // 1 and 0.5, one of 1 to 2 gives 0.5 and 1, and a zero height is treated as square.
    double sx = 1, sy = 1;
    if (layout->aspectH != 0) {
        const double r = layout->aspectW / layout->aspectH;
        if (r >= 1)
            sy = 1 / r;
        else
            sx = r;
    }
    const double m = currentFrameWidth(design, sources.frames);
    double edge = 0, border = 0;
    for (std::size_t i = 0; i < layout->cells.size(); ++i) {
        const LayoutCell& c = layout->cells[i];
        // The cell's longer side as a share of the overall long side. The strict comparison below
        // lets the first of several equal cells supply the border.
        const double e = std::max(c.w * sx, c.h * sy);
        if (e > edge) {
            edge = e;
            border = 2 * m + 2 * cluster.mountInchesForCell(i);
        }
    }
    // A layout with no cells, or with cells of no extent, leaves the size as it was and avoids
    // dividing by 0.
    if (!(edge > 0)) return;
    // Adds moulding and mount back, then scales up from the cell to the whole. With a 2 to 1
    // layout, a cell 0.5 wide and 1 high, moulding 1 and mount 2, a wish of 14 gives (14 + 6) /
    // 0.5 = 40 inches. The result is at least 6.
    cluster.overallInches = std::max((inches + border) / edge, 6.0);
}

// ---- frame and mount fields -----------------------------------------------------------------------

std::optional<QUuid> currentFrameID(const BuyDesignSnapshot& design) {
    return readFramed(
        design, [](const auto& d) { return d.frameID; }, std::optional<QUuid>());
}

void setCurrentFrameID(BuyDesignSnapshot& design, std::optional<QUuid> id) {
    // The identifier is stored unchecked; one that matches no frame shows up later as no frame
    // style.
    editFramed(design, [&](auto& d) { d.frameID = id; });
}

std::optional<QUuid> currentMountColourID(const BuyDesignSnapshot& design) {
    return readFramed(
        design, [](const auto& d) { return d.mountColourID; }, std::optional<QUuid>());
}

void setCurrentMountColourID(BuyDesignSnapshot& design, std::optional<QUuid> id) {
    editFramed(design, [&](auto& d) { d.mountColourID = id; });
}

bool currentDoubleMount(const BuyDesignSnapshot& design) {
    return readFramed(
        design, [](const auto& d) { return d.doubleMount; }, false);
}

double currentMountInches(const BuyDesignSnapshot& design) {
    return readFramed(
        design, [](const auto& d) { return d.mountInches; }, 0.0);
}

void setCurrentMountInches(BuyDesignSnapshot& design, double inches) {
    // Only the shared width changes here. The double flag and a cluster's own cell mounts stay as
    // they are, unlike in `setMountMode`.
    editFramed(design, [&](auto& d) { d.mountInches = inches; });
}

MountMode mountMode(const BuyDesignSnapshot& design) {
    // The width decides first, so a double flag left on a design with no mount width still reads
    // as none.
    if (!(currentMountInches(design) > 0)) return MountMode::none;
    return currentDoubleMount(design) ? MountMode::doubleMount : MountMode::single;
}

void setMountMode(BuyDesignSnapshot& design, MountMode mode) {
    editFramed(design, [&](auto& d) {
        // A cluster can carry separate mounts per cell. Choosing a mode drops them, whichever mode
        // it is, so that the choice holds for the whole cluster.
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>, ClusterDesign>) d.cellMounts.reset();
        if (mode == MountMode::none) {
            d.mountInches = 0;
            d.doubleMount = false;
            return;
        }
        // A width already set survives a change between single and double: 3 inches stays 3, while
        // 0 becomes 2.
        if (!(d.mountInches > 0)) d.mountInches = kDefaultMountInches;
        d.doubleMount = mode == MountMode::doubleMount;
    });
}

std::optional<FrameStyle> defaultFrameStyle(const AppSettings& settings, const std::vector<FrameStyle>& frames) {
    return entryWithIDOrFirst(frames, settings.defaultFrameID);
}

std::optional<MountColour> defaultMountColour(const AppSettings& settings) {
    return entryWithIDOrFirst(settings.mountColours, settings.defaultMountColourID);
}

std::optional<MountColour> currentMountColour(const BuyDesignSnapshot& design,
                                              const std::vector<MountColour>& colours) {
    // Kinds without a frame report no colour identifier, so for them this gives the first colour
    // of the list, or none if it is empty.
    return entryWithIDOrFirst(colours, currentMountColourID(design));
}

// ---- photos ---------------------------------------------------------------------------------------

std::vector<QUuid> placedImageIDs(const BuyDesignSnapshot& design) {
    return visitSlot(design, currentSlot(design), [](const auto& d) { return placedImageIDs(placementsOf(d)); });
}

bool placesImage(const BuyDesignSnapshot& design, const QUuid& id) {
    return visitSlot(design, currentSlot(design), [&](const auto& d) {
        // An empty opening has no image identifier and so never equals `id`. Only the current slot
        // is searched; a photo used in another slot does not count.
        return std::ranges::any_of(placementsOf(d), [&](const Placement& p) { return p.imageID == id; });
    });
}

}  // namespace corvane::buy
