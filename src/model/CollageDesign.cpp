/*
 * Turns a multi-photo design into a size in inches plus openings in fractions of that size, edits
 * its photo slots, and hashes and stores it. Both outerSize methods first look for the design's
 * custom layout in the list the caller passes: when found, customGeometry turns and sizes it,
 * otherwise gridGeometry lays equal units out in the built-in grid. The order of the openings is
 * the shared key, so opening i, placement i and image ID i belong together. Geometry is worked out
 * afresh on each call and nothing is cached.
 */
#include "model/CollageDesign.h"

#include "model/FramedDesign.h"
#include "model/Json.h"
#include "model/TextMapHash.h"

#include <QHashFunctions>

#include <cmath>

namespace corvane {

namespace {

// The result points into `layouts`, so it holds only while that vector is neither changed nor
// destroyed. Null covers both no ID and an ID whose layout is gone; the outerSize methods then
// fall back to the grid.
const CustomLayout* findLayout(const std::optional<QUuid>& id, const std::vector<CustomLayout>& layouts) {
    if (!id) return nullptr;
    for (const CustomLayout& layout : layouts)
        if (layout.id == *id) return &layout;
    return nullptr;
}

// Equal openings (or framed units) of size `unit` in the grid's rows and columns, `gap` apart, row by row.
DesignGeometry gridGeometry(const GridLayout& grid, const QSizeF& unit, double gap) {
    DesignGeometry out;
    const double w = unit.width(), h = unit.height();
    // Gaps lie only between units, hence one fewer than the columns or rows. Two columns of 10
    // inch units with a 0.5 inch gap give 20.5 inches; the second starts at 10.5 / 20.5, about
    // 0.512, and each is about 0.488 wide.
    out.width = w * grid.cols + gap * (grid.cols - 1);
    out.height = h * grid.rows + gap * (grid.rows - 1);
    // A zero-sized design has no meaningful fractions; keep them at 0 rather than dividing by zero.
    const auto fraction = [](double part, double whole) { return whole != 0 ? part / whole : 0.0; };
    // Row by row means the opening at row r, column c has index r * cols + c, the index that
    // setImage and the cell mounts use.
    for (int r = 0; r < grid.rows; ++r)
        for (int c = 0; c < grid.cols; ++c)
            out.openings.emplace_back(fraction((w + gap) * c, out.width), fraction((h + gap) * r, out.height),
                                      fraction(w, out.width), fraction(h, out.height));
    return out;
}

// A custom layout, turned by `rotation`: the locked size, or the layout's aspect with `overallInches` as the
// longer side.
DesignGeometry customGeometry(const CustomLayout& layout, const std::optional<std::int64_t>& rotation,
                              double overallInches) {
    DesignGeometry out;
    // rotateUnitRect matches 90, 180 and 270 exactly, so a stored -90 has to become 270 first. An
    // angle such as 45 turns nothing and also counts as no quarter turn here, which keeps size and
    // openings in agreement.
    const std::int64_t r = normalizedRotation(rotation.value_or(0));
    const bool quarterTurn = r == 90 || r == 270;
    for (const LayoutCell& cell : layout.cells) out.openings.push_back(rotateUnitRect(cell.rect(), r));
    // A locked size ignores overallInches; a quarter turn swaps its sides just as it swaps those
    // of the openings.
    if (layout.lockSize) {
        out.width = quarterTurn ? layout.lockedHeightInches : layout.lockedWidthInches;
        out.height = quarterTurn ? layout.lockedWidthInches : layout.lockedHeightInches;
        return out;
    }
    const double dividend = quarterTurn ? layout.aspectH : layout.aspectW;
    const double divisor = quarterTurn ? layout.aspectW : layout.aspectH;
    // The aspect after turning, width over height; a zero divisor gives a square. A 3 by 2 layout
    // with 36 overall inches has q = 1.5 and measures 36 by 24; turned by 90 degrees, q is about
    // 0.667 and it measures 24 by 36.
    const double q = divisor == 0 ? 1.0 : dividend / divisor;
    const double l = overallInches;
    // Dividing only when q is at least 1 keeps a zero aspect from becoming a divisor, and makes
    // `l` the longer side either way.
    if (q >= 1) {
        out.width = l;
        out.height = l / q;
    } else {
        out.width = l * q;
        out.height = l;
    }
    return out;
}

// Placements without an image keep their absent entry, so positions still match the openings. The
// list is as long as `placements`, which can be shorter than the number of openings.
std::vector<std::optional<QUuid>> imageIDsOf(const std::vector<Placement>& placements) {
    std::vector<std::optional<QUuid>> ids;
    ids.reserve(placements.size());
    for (const Placement& p : placements) ids.push_back(p.imageID);
    return ids;
}

// Shared by both designs. An absent image also grows the list when `index` lies past its end, so
// clearing an untouched cell can still change the design's equality and hash.
void setImageIn(std::vector<Placement>& placements, const std::optional<QUuid>& image, std::size_t index) {
    if (placements.size() <= index) placements.resize(index + 1);
    // Taken only after the resize, which may move the elements and would leave an earlier
    // reference dangling.
    Placement& p = placements[index];
    p.imageID = image;
    p.zoom = 1;
    p.offsetX = 0;
    p.offsetY = 0;
}

// Each placement's hash seeds the next, so order counts; the length goes in last to mark where the
// list ends before further fields follow.
std::size_t hashPlacements(const std::vector<Placement>& placements, std::size_t seed) {
    for (const Placement& p : placements) seed = qHash(p, seed);
    return ::qHash(placements.size(), seed);
}

}  // namespace

// ---- CollageDesign -------------------------------------------------------------------------------------

DesignGeometry CollageDesign::outerSize(const std::vector<CustomLayout>& customLayouts) const {
    // The custom layout wins over layoutID, which stays in the design and takes effect again if
    // the layout disappears from the list.
    if (const CustomLayout* layout = findLayout(customLayoutID, customLayouts))
        return customGeometry(*layout, layoutRotation, overallInches);
    return gridGeometry(GridLayout::lookup(layoutID, GridLayout::collageLayouts()), aspectSize(cellAspect, cellInches),
                        gapInches);
}

std::vector<std::optional<QUuid>> CollageDesign::imageIDs() const { return imageIDsOf(placements); }

void CollageDesign::setImage(const std::optional<QUuid>& image, std::size_t index) {
    setImageIn(placements, image, index);
}

// ---- ClusterDesign -------------------------------------------------------------------------------------

QSizeF ClusterDesign::unitSize(double frameWidth) const {
    // The border counts mount and moulding on both sides: an 8 by 10 photo with a 1.5 inch mount
    // and a 1 inch moulding gains 5 inches each way, making 13 by 15. The shared mountInches is
    // used even where a cell has its own mount, so the units of a grid stay equal.
    const QSizeF photo = aspectSize(eachAspect, eachInches);
    const double border = 2 * mountInches + 2 * frameWidth;
    return {photo.width() + border, photo.height() + border};
}

// In a grid the openings are whole framed units, mount and moulding included, not the bare photos
// as in a collage.
DesignGeometry ClusterDesign::outerSize(const std::vector<CustomLayout>& customLayouts, double frameWidth) const {
    if (const CustomLayout* layout = findLayout(customLayoutID, customLayouts))
        return customGeometry(*layout, layoutRotation, overallInches);
    return gridGeometry(GridLayout::lookup(layoutID, GridLayout::clusterLayouts()), unitSize(frameWidth), gapInches);
}

std::vector<std::optional<QUuid>> ClusterDesign::imageIDs() const { return imageIDsOf(placements); }

void ClusterDesign::setImage(const std::optional<QUuid>& image, std::size_t index) {
    setImageIn(placements, image, index);
}

// A stored width of 0 counts as the cell's own mount and is returned as such; only a missing key
// falls back to mountInches.
double ClusterDesign::mountInchesForCell(std::size_t index) const {
    if (cellMounts) {
        const auto it = cellMounts->find(QString::number(index));
        if (it != cellMounts->end()) return it->second;
    }
    return mountInches;
}

// Edits a copy of the map and stores it back at the end, so absent and present maps take the same
// path. Clearing a cell that has no entry changes nothing.
void ClusterDesign::setMountInchesForCell(std::optional<double> width, std::size_t index) {
    std::map<QString, double> mounts = cellMounts.value_or(std::map<QString, double>{});
    const QString key = QString::number(index);
    if (width) {
        // Negative widths and non-numbers become 0; so does infinity, which no file could store.
        mounts[key] = std::isfinite(*width) && *width > 0 ? *width : 0.0;
    } else {
        mounts.erase(key);
    }
    // An emptied map becomes absent, because equality and hash tell the two apart: setting cell 3
    // to 2 inches and clearing it again must leave a design equal to the one before.
    cellMounts = mounts.empty() ? std::nullopt : std::optional(std::move(mounts));
}

// ---- hashing and JSON ------------------------------------------------------------------------------------

std::size_t qHash(const CollageDesign& value, std::size_t seed) {
    // Every member compared by the defaulted operator== is mixed in, in a fixed order. The ::
    // reaches Qt's overloads for plain numbers, which the qHash functions of this namespace would
    // otherwise hide.
    seed = qHash(value.frameID, seed);
    seed = ::qHash(value.layoutID, seed);
    seed = qHash(value.customLayoutID, seed);
    seed = ::qHash(value.overallInches, seed);
    seed = ::qHash(static_cast<int>(value.cellAspect), seed);
    seed = ::qHash(value.cellInches, seed);
    seed = ::qHash(value.mountInches, seed);
    seed = qHash(value.mountColourID, seed);
    seed = ::qHash(value.doubleMount ? 1 : 0, seed);
    seed = ::qHash(value.gapInches, seed);
    seed = hashPlacements(value.placements, seed);
    seed = qHash(value.textValues, seed);
    return qHash(value.layoutRotation, seed);
}

std::size_t qHash(const ClusterDesign& value, std::size_t seed) {
    seed = qHash(value.frameID, seed);
    seed = ::qHash(value.layoutID, seed);
    seed = ::qHash(static_cast<int>(value.eachAspect), seed);
    seed = qHash(value.customLayoutID, seed);
    seed = ::qHash(value.overallInches, seed);
    seed = ::qHash(value.eachInches, seed);
    seed = ::qHash(value.mountInches, seed);
    seed = qHash(value.mountColourID, seed);
    seed = ::qHash(value.doubleMount ? 1 : 0, seed);
    seed = ::qHash(value.gapInches, seed);
    seed = hashPlacements(value.placements, seed);
    // The presence flag separates an absent map from an empty one. The map iterates in key order,
    // so the order in which mounts were set does not affect the hash.
    seed = ::qHash(value.cellMounts.has_value() ? 1 : 0, seed);
    if (value.cellMounts) {
        for (const auto& [key, width] : *value.cellMounts) seed = ::qHash(width, ::qHash(key, seed));
        seed = ::qHash(value.cellMounts->size(), seed);
    }
    return qHash(value.layoutRotation, seed);
}

// The keys read with field rather than required are exactly the std::optional members. A new
// member joins operator== by itself but has to be added by hand here, in writeJson and in qHash.
void readJson(const json::Reader& r, CollageDesign& out) {
    r.field("frameID", out.frameID)
        .required("layoutID", out.layoutID)
        .field("customLayoutID", out.customLayoutID)
        .required("overallInches", out.overallInches)
        .required("cellAspect", out.cellAspect)
        .required("cellInches", out.cellInches)
        .required("mountInches", out.mountInches)
        .field("mountColourID", out.mountColourID)
        .required("doubleMount", out.doubleMount)
        .required("gapInches", out.gapInches)
        .required("placements", out.placements)
        .required("textValues", out.textValues)
        .field("layoutRotation", out.layoutRotation);
}

// Key names have to match those in readJson, or a saved design does not read back as the same
// value.
void writeJson(json::Writer& w, const CollageDesign& value) {
    w.optional("frameID", value.frameID)
        .field("layoutID", value.layoutID)
        .optional("customLayoutID", value.customLayoutID)
        .field("overallInches", value.overallInches)
        .field("cellAspect", value.cellAspect)
        .field("cellInches", value.cellInches)
        .field("mountInches", value.mountInches)
        .optional("mountColourID", value.mountColourID)
        .field("doubleMount", value.doubleMount)
        .field("gapInches", value.gapInches)
        .field("placements", value.placements)
        .field("textValues", value.textValues)
        .optional("layoutRotation", value.layoutRotation);
}

// As for the collage, only std::optional members go through field; cellMounts is one of them.
void readJson(const json::Reader& r, ClusterDesign& out) {
    r.field("frameID", out.frameID)
        .required("layoutID", out.layoutID)
        .required("eachAspect", out.eachAspect)
        .field("customLayoutID", out.customLayoutID)
        .required("overallInches", out.overallInches)
        .required("eachInches", out.eachInches)
        .required("mountInches", out.mountInches)
        .field("mountColourID", out.mountColourID)
        .required("doubleMount", out.doubleMount)
        .required("gapInches", out.gapInches)
        .required("placements", out.placements)
        .field("cellMounts", out.cellMounts)
        .field("layoutRotation", out.layoutRotation);
}

// cellMounts uses optional, which relies on setMountInchesForCell turning an emptied map into an
// absent one.
void writeJson(json::Writer& w, const ClusterDesign& value) {
    w.optional("frameID", value.frameID)
        .field("layoutID", value.layoutID)
        .field("eachAspect", value.eachAspect)
        .optional("customLayoutID", value.customLayoutID)
        .field("overallInches", value.overallInches)
        .field("eachInches", value.eachInches)
        .field("mountInches", value.mountInches)
        .optional("mountColourID", value.mountColourID)
        .field("doubleMount", value.doubleMount)
        .field("gapInches", value.gapInches)
        .field("placements", value.placements)
        .optional("cellMounts", value.cellMounts)
        .optional("layoutRotation", value.layoutRotation);
}

}  // namespace corvane
