#include "buy/state/DesignSlots.h"

#include "buy/state/BuyState.h"
#include "buy/core/KindTraits.h"
#include "model/Colour.h"
#include "model/JsonFwd.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"

#include <algorithm>

namespace corvane::buy {

namespace {

template <class T>
std::optional<T> findByID(const std::vector<T>& list, const std::optional<QUuid>& id) {
    if (!id) return std::nullopt;
    for (const T& entry : list)
        if (entry.id == *id) return entry;
    return std::nullopt;
}

bool holds(std::span<const Placement> placements, const QUuid& id) {
    return std::any_of(placements.begin(), placements.end(), [&](const Placement& p) { return p.imageID == id; });
}

QImage displayImage(const BuyState& state, const std::optional<QUuid>& id) {
    const std::optional<ImageItem> item = imageItem(state, id);
    return item ? state.images().image(item->displayPath) : QImage();
}

QColor plainMountFill() { return QColor::fromRgbF(0.97f, 0.97f, 0.97f); }

/// Runs `read` on the design `slot` of the state's design holds.
template <class Read>
decltype(auto) visitSlot(const BuyState& state, DesignSlot slot, Read read) {
    return buy::visitSlot(state.design(), slot, read);
}

/// Runs `edit` on a copy of the design `slot` holds and stores the copy back.
template <class Edit>
void editSlot(BuyState& state, DesignSlot slot, Edit edit) {
    state.editDesign([&](BuyDesignSnapshot& design) { buy::editSlot(design, slot, edit); });
}

/// Runs `edit` on the current framed design (single, singleCustom, collage or cluster) and stores it;
/// does nothing for print, canvas and wall art, whose frame and mount fields are fixed.
template <class Edit>
void editFramed(BuyState& state, Edit edit) {
    if (!traitsOf(currentKind(state)).holdsFrame) return;
    editSlot(state, currentSlot(state), [&](auto& d) {
        if constexpr (hasFramedFields<std::decay_t<decltype(d)>>) edit(d);
    });
}

/// `read` of the current framed design, or `fixed` for print, canvas and wall art.
template <class Read, class T>
T readFramed(const BuyState& state, Read read, T fixed) {
    const ProductKind kind = currentKind(state);
    return visitSlot(state, currentSlot(state), [&](const auto& d) { return framedField(kind, d, read, fixed); });
}

}  // namespace

// ---- which design is current ----------------------------------------------------------------------

ProductKind currentKind(const BuyState& state) { return currentKind(state.design()); }

DesignSlot currentSlot(const BuyState& state) { return currentSlot(state.design()); }

DesignSlot layoutSlot(const BuyState& state) { return layoutSlot(state.design()); }

ProductKind layoutSlotKind(const BuyState& state) { return layoutSlotKind(state.design()); }

DesignSlot currentFlatSlot(const BuyState& state) { return currentFlatSlot(state.design()); }

const FlatDesign& currentFlatDesign(const BuyState& state) {
    return currentFlatSlot(state) == DesignSlot::canvasDesign ? state.design().canvasDesign
                                                              : state.design().printDesign;
}

void setCurrentFlatDesign(BuyState& state, FlatDesign design) {
    editSlot(state, currentFlatSlot(state), [&](auto& d) {
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>, FlatDesign>) d = std::move(design);
    });
}

SlotDesign slotDesign(const BuyState& state, DesignSlot slot) { return slotDesign(state.design(), slot); }

const CollageDesign& collageDesign(const BuyState& state, DesignSlot slot) {
    return collageDesign(state.design(), slot);
}

void setCollageDesign(BuyState& state, DesignSlot slot, CollageDesign design) {
    state.editDesign([&](BuyDesignSnapshot& edited) { collageDesign(edited, slot) = std::move(design); });
}

// ---- openings and their placements ----------------------------------------------------------------

Placement currentPlacement(const BuyState& state, int cell) {
    return visitSlot(state, currentSlot(state), [&](const auto& d) { return placementAt(d, cell); });
}

void setCurrentPlacement(BuyState& state, int cell, const Placement& placement) {
    editSlot(state, currentSlot(state), [&](auto& d) { storePlacement(d, cell, placement); });
}

int cellCount(const BuyState& state) {
    const double frame = currentFrameWidth(state);
    return visitSlot(state, currentSlot(state),
                     [&](const auto& d) { return int(openingsOf(d, frame, state.catalogue().customLayouts())); });
}

void clampSelectedCell(BuyState& state) {
    state.setSelectedCell(std::min(state.selectedCell(), std::max(cellCount(state) - 1, 0)));
}

// ---- frame, layout and wording --------------------------------------------------------------------

std::optional<FrameStyle> currentFrameStyle(const BuyState& state) {
    const auto id = readFramed(
        state, [](const auto& d) { return d.frameID; }, std::optional<QUuid>());
    return findByID(state.catalogue().frames(), id);
}

double currentFrameWidth(const BuyState& state) {
    const std::optional<FrameStyle> frame = currentFrameStyle(state);
    return frame ? frame->widthInches() : 0.0;
}

QImage currentFrameSwatch(const BuyState& state) {
    const std::optional<FrameStyle> frame = currentFrameStyle(state);
    const std::optional<QString> file = frame ? frame->swatchFile() : std::nullopt;
    return file ? state.images().image(*file) : QImage();
}

std::optional<CustomLayout> activeCustomLayout(const BuyState& state, ProductKind kind) {
    return findByID(state.catalogue().customLayouts(), customLayoutID(state.design(), kind));
}

bool currentDesignUsesCustomLayout(const BuyState& state) {
    return customLayoutID(state.design(), currentKind(state)).has_value();
}

std::vector<LayoutText> layoutTextBoxes(const BuyState& state) {
    if (!collageDesign(state, layoutSlot(state)).usesCustomLayout()) return {};
    const std::optional<CustomLayout> layout = activeCustomLayout(state, layoutSlotKind(state));
    return layout ? layout->texts : std::vector<LayoutText>{};
}

std::optional<RenderedText> renderedLayoutText(const LayoutText& box, const CollageDesign& design,
                                               std::int64_t degrees) {
    const auto it = design.textValues.find(json::uuidText(box.id));
    const QString text = it == design.textValues.end() ? QString() : it->second.trimmed();
    if (text.isEmpty()) return std::nullopt;
    RenderedText out;
    out.id = box.id;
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

std::vector<RenderedText> layoutTexts(const BuyState& state) {
    const CollageDesign& design = collageDesign(state, layoutSlot(state));
    const std::int64_t degrees = normalizedRotation(design.layoutRotation.value_or(0));
    std::vector<RenderedText> out;
    for (const LayoutText& box : layoutTextBoxes(state))
        if (auto text = renderedLayoutText(box, design, degrees)) out.push_back(std::move(*text));
    return out;
}

// ---- openings as drawn ----------------------------------------------------------------------------

std::vector<RenderedCell> renderedLayoutCells(const BuyState& state, const std::vector<QRectF>& rects) {
    const CollageDesign& design = collageDesign(state, layoutSlot(state));
    const std::optional<CustomLayout> layout = activeCustomLayout(state, layoutSlotKind(state));
    std::vector<RenderedCell> out;
    out.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
        RenderedCell cell;
        cell.id = int(i);
        cell.rect = rects[i];
        cell.placement = placementAt(design, int(i));
        cell.image = displayImage(state, cell.placement.imageID);
        if (layout && i < layout->cells.size()) cell.shape = layout->cells[i].shape;
        out.push_back(std::move(cell));
    }
    return out;
}

DesignGeometry clusterOuterSize(const BuyState& state) {
    return state.design().cluster.outerSize(state.catalogue().customLayouts(), currentFrameWidth(state));
}

std::vector<RenderedCell> renderedCells(const BuyState& state, const std::vector<QRectF>& rects) {
    std::vector<RenderedCell> out;
    out.reserve(rects.size());
    for (std::size_t i = 0; i < rects.size(); ++i) out.push_back(renderedClusterCell(state, rects[i], int(i)));
    return out;
}

RenderedCell renderedClusterCell(const BuyState& state, const QRectF& rect, int index) {
    RenderedCell cell;
    cell.id = index;
    cell.rect = rect;
    cell.placement = placementAt(state.design().cluster, index);
    cell.image = displayImage(state, cell.placement.imageID);
    cell.mountInches = state.design().cluster.mountInchesForCell(std::size_t(std::max(index, 0)));
    return cell;
}

// ---- size, content, cluster photo size ------------------------------------------------------------

QSizeF outerSize(const BuyState& state) {
    const double frame = currentFrameWidth(state);
    const bool framed = traitsOf(currentKind(state)).holdsFrame;
    return visitSlot(state, currentSlot(state),
                     [&](const auto& d) { return outerSizeOf(d, framed, frame, state.catalogue().customLayouts()); });
}

bool isDesignFilled(const BuyState& state) {
    const DesignSlot slot = currentSlot(state);
    const auto openings = std::size_t(cellCount(state));
    const bool photo = visitSlot(state, slot, [&](const auto& d) { return anyPhoto(placementsOf(d), openings); });
    return photo || (traitsOf(slot).layout && !layoutTexts(state).empty());
}

double clusterLargestPhoto(const BuyState& state) {
    const DesignGeometry g = clusterOuterSize(state);
    const double m = currentFrameWidth(state);
    double largest = 0;
    for (std::size_t i = 0; i < g.openings.size(); ++i) {
        const double b = m + state.design().cluster.mountInchesForCell(i);
        const QRectF& r = g.openings[i];
        largest = std::max({largest, g.width * r.width() - 2 * b, g.height * r.height() - 2 * b});
    }
    return largest;
}

void setClusterLargestPhoto(BuyState& state, double inches) {
    ClusterDesign cluster = state.design().cluster;
    if (!cluster.usesCustomLayout()) {
        cluster.eachInches = std::max(inches, 4.0);
        state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = std::move(cluster); });
        return;
    }
    const std::optional<CustomLayout> layout = activeCustomLayout(state, ProductKind::cluster);
    if (!layout) return;
    double sx = 1, sy = 1;
    if (layout->aspectH != 0) {
        const double r = layout->aspectW / layout->aspectH;
        if (r >= 1)
            sy = 1 / r;
        else
            sx = r;
    }
    const double m = currentFrameWidth(state);
    double edge = 0, border = 0;
    for (std::size_t i = 0; i < layout->cells.size(); ++i) {
        const LayoutCell& c = layout->cells[i];
        const double e = std::max(c.w * sx, c.h * sy);
        if (e > edge) {
            edge = e;
            border = 2 * m + 2 * cluster.mountInchesForCell(i);
        }
    }
    if (!(edge > 0)) return;
    cluster.overallInches = std::max((inches + border) / edge, 6.0);
    state.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = std::move(cluster); });
}

// ---- frame and mount fields -----------------------------------------------------------------------

std::optional<QUuid> currentFrameID(const BuyState& state) {
    return readFramed(
        state, [](const auto& d) { return d.frameID; }, std::optional<QUuid>());
}

void setCurrentFrameID(BuyState& state, std::optional<QUuid> id) {
    editFramed(state, [&](auto& d) { d.frameID = id; });
}

std::optional<QUuid> currentMountColourID(const BuyState& state) {
    return readFramed(
        state, [](const auto& d) { return d.mountColourID; }, std::optional<QUuid>());
}

void setCurrentMountColourID(BuyState& state, std::optional<QUuid> id) {
    editFramed(state, [&](auto& d) { d.mountColourID = id; });
}

bool currentDoubleMount(const BuyState& state) {
    return readFramed(
        state, [](const auto& d) { return d.doubleMount; }, false);
}

void setCurrentDoubleMount(BuyState& state, bool value) {
    editFramed(state, [&](auto& d) { d.doubleMount = value; });
}

double currentMountInches(const BuyState& state) {
    return readFramed(
        state, [](const auto& d) { return d.mountInches; }, 0.0);
}

void setCurrentMountInches(BuyState& state, double inches) {
    editFramed(state, [&](auto& d) { d.mountInches = inches; });
}

MountMode mountMode(const BuyState& state) {
    if (!(currentMountInches(state) > 0)) return MountMode::none;
    return currentDoubleMount(state) ? MountMode::doubleMount : MountMode::single;
}

void setMountMode(BuyState& state, MountMode mode) {
    editFramed(state, [&](auto& d) {
        if constexpr (std::is_same_v<std::decay_t<decltype(d)>, ClusterDesign>) d.cellMounts.reset();
        if (mode == MountMode::none) {
            d.mountInches = 0;
            d.doubleMount = false;
            return;
        }
        if (!(d.mountInches > 0)) d.mountInches = BuyState::defaultMountInches;
        d.doubleMount = mode == MountMode::doubleMount;
    });
}

MountStyle currentMountStyle(const BuyState& state) {
    const std::vector<MountColour>& colours = state.catalogue().settings().mountColours;
    std::optional<MountColour> colour = findByID(colours, currentMountColourID(state));
    if (!colour && !colours.empty()) colour = colours.front();
    if (!(currentMountInches(state) > 0)) return {plainMountFill(), std::nullopt, false};
    if (!colour) return {plainMountFill(), std::nullopt, currentDoubleMount(state)};
    return MountStyle::fromColour(*colour, currentDoubleMount(state));
}

MountStyle wallArtMountStyle(const BuyState& state) {
    const std::optional<CustomLayout> layout = activeCustomLayout(state, ProductKind::artPanel);
    const bool clear = layout && layout->transparentBackground;
    return {clear ? QColor(Qt::transparent) : plainMountFill(), std::nullopt, false};
}

std::optional<FrameStyle> defaultFrameStyle(const BuyState& state) {
    const std::vector<FrameStyle>& frames = state.catalogue().frames();
    if (auto frame = findByID(frames, state.catalogue().settings().defaultFrameID)) return frame;
    return frames.empty() ? std::nullopt : std::optional(frames.front());
}

std::optional<MountColour> defaultMountColour(const BuyState& state) {
    const AppSettings& settings = state.catalogue().settings();
    if (auto colour = findByID(settings.mountColours, settings.defaultMountColourID)) return colour;
    return settings.mountColours.empty() ? std::nullopt : std::optional(settings.mountColours.front());
}

// ---- photos ---------------------------------------------------------------------------------------

std::optional<ImageItem> imageItem(const BuyState& state, const std::optional<QUuid>& id) {
    return findByID(state.photos().items(), id);
}

std::vector<QUuid> designImageIDs(const BuyState& state) {
    const ProductCategory category = state.design().category;
    if (category == ProductCategory::album)
        return state.album().coverImageID ? std::vector{*state.album().coverImageID} : std::vector<QUuid>{};
    if (category == ProductCategory::digital || category == ProductCategory::printBox)
        return state.photoCompare().ids();
    return visitSlot(state, currentSlot(state), [](const auto& d) { return placedImageIDs(placementsOf(d)); });
}

std::map<QUuid, Decision> designPhotoDecisions(const BuyState& state) {
    std::map<QUuid, Decision> out;
    for (const QUuid& id : designImageIDs(state))
        if (auto item = imageItem(state, id)) out[id] = item->decision;
    return out;
}

bool isImageInCurrentDesign(const BuyState& state, const QUuid& id) {
    const ProductCategory category = state.design().category;
    if (category == ProductCategory::digital) return state.digitalSelection().contains(id);
    if (category == ProductCategory::album) return state.album().coverImageID == id;
    return visitSlot(state, currentSlot(state), [&](const auto& d) { return holds(placementsOf(d), id); });
}

}  // namespace corvane::buy
