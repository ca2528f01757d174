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

const Placement emptyPlacement{};

template <class T>
std::optional<T> findByID(const std::vector<T>& list, const std::optional<QUuid>& id) {
    if (!id) return std::nullopt;
    for (const T& entry : list)
        if (entry.id == *id) return entry;
    return std::nullopt;
}

bool singleUsesCustom(const BuyState& state) { return state.singleCustom().usesCustomLayout(); }

const Placement& placementAt(const std::vector<Placement>& placements, int cell) {
    return cell >= 0 && std::size_t(cell) < placements.size() ? placements[std::size_t(cell)] : emptyPlacement;
}

void storePlacement(std::vector<Placement>& placements, int cell, const Placement& placement) {
    if (cell < 0) return;
    if (placements.size() <= std::size_t(cell)) placements.resize(std::size_t(cell) + 1);
    placements[std::size_t(cell)] = placement;
}

bool anyPhoto(const std::vector<Placement>& placements, std::size_t count) {
    const std::size_t n = std::min(count, placements.size());
    return std::any_of(placements.begin(), placements.begin() + std::ptrdiff_t(n),
                       [](const Placement& p) { return p.imageID.has_value(); });
}

bool holds(const std::vector<Placement>& placements, const QUuid& id) {
    return std::any_of(placements.begin(), placements.end(), [&](const Placement& p) { return p.imageID == id; });
}

QImage displayImage(const BuyState& state, const std::optional<QUuid>& id) {
    const std::optional<ImageItem> item = imageItem(state, id);
    return item ? state.images().image(item->displayPath) : QImage();
}

QColor plainMountFill() { return QColor::fromRgbF(0.97f, 0.97f, 0.97f); }

/// Runs `edit` on the current framed design (single, singleCustom, collage or cluster) and stores it;
/// does nothing for print, canvas and wall art, whose frame and mount fields are fixed.
template <class Edit>
void editFramed(BuyState& state, Edit edit) {
    switch (currentKind(state)) {
        case ProductKind::single:
            if (singleUsesCustom(state)) {
                CollageDesign d = state.singleCustom();
                edit(d);
                state.setSingleCustom(std::move(d));
            } else {
                FramedDesign d = state.single();
                edit(d);
                state.setSingle(std::move(d));
            }
            return;
        case ProductKind::collage: {
            CollageDesign d = state.collage();
            edit(d);
            state.setCollage(std::move(d));
            return;
        }
        case ProductKind::cluster: {
            ClusterDesign d = state.cluster();
            edit(d);
            state.setCluster(std::move(d));
            return;
        }
        default:
            return;
    }
}

/// `read` of the current framed design, or `fixed` for print, canvas and wall art.
template <class Read, class T>
T readFramed(const BuyState& state, Read read, T fixed) {
    switch (currentKind(state)) {
        case ProductKind::single:
            return singleUsesCustom(state) ? read(state.singleCustom()) : read(state.single());
        case ProductKind::collage:
            return read(state.collage());
        case ProductKind::cluster:
            return read(state.cluster());
        default:
            return fixed;
    }
}

}  // namespace

// ---- which design is current ----------------------------------------------------------------------

ProductKind currentKind(const BuyState& state) {
    switch (state.category()) {
        case ProductCategory::framed:
            return state.framedKind();
        case ProductCategory::canvas:
            return ProductKind::canvas;
        case ProductCategory::artPanel:
            return ProductKind::artPanel;
        default:
            return ProductKind::print;
    }
}

DesignSlot currentSlot(const BuyState& state) {
    switch (currentKind(state)) {
        case ProductKind::single:
            return singleUsesCustom(state) ? DesignSlot::singleCustom : DesignSlot::single;
        case ProductKind::collage:
            return DesignSlot::collage;
        case ProductKind::cluster:
            return DesignSlot::cluster;
        case ProductKind::artPanel:
            return DesignSlot::artPanel;
        default:
            return currentFlatSlot(state);
    }
}

DesignSlot layoutSlot(const BuyState& state) {
    switch (currentKind(state)) {
        case ProductKind::single:
            return DesignSlot::singleCustom;
        case ProductKind::artPanel:
            return DesignSlot::artPanel;
        default:
            return DesignSlot::collage;
    }
}

ProductKind layoutSlotKind(const BuyState& state) {
    return traitsOf(currentKind(state)).layoutKind;
}

DesignSlot currentFlatSlot(const BuyState& state) {
    return state.category() == ProductCategory::canvas ? DesignSlot::canvasDesign : DesignSlot::printDesign;
}

const FlatDesign& currentFlatDesign(const BuyState& state) {
    return currentFlatSlot(state) == DesignSlot::canvasDesign ? state.canvasDesign() : state.printDesign();
}

void setCurrentFlatDesign(BuyState& state, FlatDesign design) {
    if (currentFlatSlot(state) == DesignSlot::canvasDesign)
        state.setCanvasDesign(std::move(design));
    else
        state.setPrintDesign(std::move(design));
}

const CollageDesign& collageDesign(const BuyState& state, DesignSlot slot) {
    switch (slot) {
        case DesignSlot::singleCustom:
            return state.singleCustom();
        case DesignSlot::artPanel:
            return state.artPanel();
        default:
            return state.collage();
    }
}

void setCollageDesign(BuyState& state, DesignSlot slot, CollageDesign design) {
    switch (slot) {
        case DesignSlot::singleCustom:
            state.setSingleCustom(std::move(design));
            return;
        case DesignSlot::artPanel:
            state.setArtPanel(std::move(design));
            return;
        default:
            state.setCollage(std::move(design));
            return;
    }
}

// ---- openings and their placements ----------------------------------------------------------------

Placement currentPlacement(const BuyState& state, int cell) {
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
            return state.single().placement;
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return currentFlatDesign(state).placement;
        case DesignSlot::cluster:
            return placementAt(state.cluster().placements, cell);
        default:
            return placementAt(collageDesign(state, slot).placements, cell);
    }
}

void setCurrentPlacement(BuyState& state, int cell, const Placement& placement) {
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single: {
            FramedDesign d = state.single();
            d.placement = placement;
            state.setSingle(std::move(d));
            return;
        }
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign: {
            FlatDesign d = currentFlatDesign(state);
            d.placement = placement;
            setCurrentFlatDesign(state, std::move(d));
            return;
        }
        case DesignSlot::cluster: {
            ClusterDesign d = state.cluster();
            storePlacement(d.placements, cell, placement);
            state.setCluster(std::move(d));
            return;
        }
        default: {
            CollageDesign d = collageDesign(state, slot);
            storePlacement(d.placements, cell, placement);
            setCollageDesign(state, slot, std::move(d));
            return;
        }
    }
}

int cellCount(const BuyState& state) {
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return 1;
        case DesignSlot::cluster:
            return int(clusterOuterSize(state).openings.size());
        default:
            return int(collageDesign(state, slot).outerSize(state.catalogue().customLayouts()).openings.size());
    }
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
    std::optional<QUuid> id;
    switch (kind) {
        case ProductKind::single:
            id = state.singleCustom().customLayoutID;
            break;
        case ProductKind::collage:
            id = state.collage().customLayoutID;
            break;
        case ProductKind::cluster:
            id = state.cluster().customLayoutID;
            break;
        case ProductKind::artPanel:
            id = state.artPanel().customLayoutID;
            break;
        default:
            break;
    }
    return findByID(state.catalogue().customLayouts(), id);
}

bool currentDesignUsesCustomLayout(const BuyState& state) {
    switch (currentKind(state)) {
        case ProductKind::single:
            return state.singleCustom().usesCustomLayout();
        case ProductKind::collage:
            return state.collage().usesCustomLayout();
        case ProductKind::cluster:
            return state.cluster().usesCustomLayout();
        case ProductKind::artPanel:
            return state.artPanel().usesCustomLayout();
        default:
            return false;
    }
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
        cell.placement = placementAt(design.placements, int(i));
        cell.image = displayImage(state, cell.placement.imageID);
        if (layout && i < layout->cells.size()) cell.shape = layout->cells[i].shape;
        out.push_back(std::move(cell));
    }
    return out;
}

DesignGeometry clusterOuterSize(const BuyState& state) {
    return state.cluster().outerSize(state.catalogue().customLayouts(), currentFrameWidth(state));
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
    cell.placement = placementAt(state.cluster().placements, index);
    cell.image = displayImage(state, cell.placement.imageID);
    cell.mountInches = state.cluster().mountInchesForCell(std::size_t(std::max(index, 0)));
    return cell;
}

// ---- size, content, cluster photo size ------------------------------------------------------------

QSizeF outerSize(const BuyState& state) {
    const double frame = 2 * currentFrameWidth(state);
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
            return state.single().outerSize(frame / 2);
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign: {
            const FlatDesign& flat = currentFlatDesign(state);
            return {flat.widthInches, flat.heightInches};
        }
        case DesignSlot::cluster: {
            const DesignGeometry g = clusterOuterSize(state);
            return {g.width, g.height};
        }
        default: {
            const CollageDesign& design = collageDesign(state, slot);
            const DesignGeometry g = design.outerSize(state.catalogue().customLayouts());
            const double border = 2 * design.mountInches + (slot == DesignSlot::artPanel ? 0 : frame);
            return {g.width + border, g.height + border};
        }
    }
}

bool isDesignFilled(const BuyState& state) {
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
            return state.single().placement.imageID.has_value();
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return currentFlatDesign(state).placement.imageID.has_value();
        case DesignSlot::cluster:
            return anyPhoto(state.cluster().placements, clusterOuterSize(state).openings.size());
        default: {
            const CollageDesign& design = collageDesign(state, slot);
            const std::size_t n = design.outerSize(state.catalogue().customLayouts()).openings.size();
            return anyPhoto(design.placements, n) || !layoutTexts(state).empty();
        }
    }
}

double clusterLargestPhoto(const BuyState& state) {
    const DesignGeometry g = clusterOuterSize(state);
    const double m = currentFrameWidth(state);
    double largest = 0;
    for (std::size_t i = 0; i < g.openings.size(); ++i) {
        const double b = m + state.cluster().mountInchesForCell(i);
        const QRectF& r = g.openings[i];
        largest = std::max({largest, g.width * r.width() - 2 * b, g.height * r.height() - 2 * b});
    }
    return largest;
}

void setClusterLargestPhoto(BuyState& state, double inches) {
    ClusterDesign cluster = state.cluster();
    if (!cluster.usesCustomLayout()) {
        cluster.eachInches = std::max(inches, 4.0);
        state.setCluster(std::move(cluster));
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
    state.setCluster(std::move(cluster));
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
    switch (state.category()) {
        case ProductCategory::album:
            return state.album().coverImageID ? std::vector{*state.album().coverImageID} : std::vector<QUuid>{};
        case ProductCategory::digital:
        case ProductCategory::printBox:
            return state.photoCompare().ids();
        default:
            break;
    }
    std::vector<QUuid> out;
    auto collect = [&](const std::vector<Placement>& placements) {
        for (const Placement& p : placements)
            if (p.imageID) out.push_back(*p.imageID);
    };
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
            collect({state.single().placement});
            break;
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            collect({currentFlatDesign(state).placement});
            break;
        case DesignSlot::cluster:
            collect(state.cluster().placements);
            break;
        default:
            collect(collageDesign(state, slot).placements);
            break;
    }
    return out;
}

std::map<QUuid, Decision> designPhotoDecisions(const BuyState& state) {
    std::map<QUuid, Decision> out;
    for (const QUuid& id : designImageIDs(state))
        if (auto item = imageItem(state, id)) out[id] = item->decision;
    return out;
}

bool isImageInCurrentDesign(const BuyState& state, const QUuid& id) {
    switch (state.category()) {
        case ProductCategory::digital:
            return state.digitalSelection().contains(id);
        case ProductCategory::album:
            return state.album().coverImageID == id;
        default:
            break;
    }
    switch (const DesignSlot slot = currentSlot(state)) {
        case DesignSlot::single:
            return state.single().placement.imageID == id;
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return currentFlatDesign(state).placement.imageID == id;
        case DesignSlot::cluster:
            return holds(state.cluster().placements, id);
        default:
            return holds(collageDesign(state, slot).placements, id);
    }
}

}  // namespace corvane::buy
