/*
 * Works out the effective width, depth, price and glass size of a moulding, and hashes, reads and
 * writes it. The studio's overrides take precedence over the parsed width and the default depth,
 * and glassSize uses the width after that choice. Nothing is cached, so a changed field counts
 * from the next call.
 */
#include "model/FrameStyle.h"

#include "model/Json.h"
#include "model/Placement.h"  // qHash of an optional value

#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QHashFunctions>

#include <algorithm>

namespace corvane {
namespace {

constexpr double defaultDepthInches = 1.5;
// Below this a moulding counts as having no width when the glass size is worked out.
constexpr double minimumGlassFrameWidth = 0.01;

}  // namespace

double FrameStyle::widthInches() const { return widthInchesOverride.value_or(widthInchesParsed); }

double FrameStyle::depthInches() const { return depthInchesOverride.value_or(defaultDepthInches); }

std::optional<QString> FrameStyle::swatchFile() const {
    return platform::fileInFolder(platform::DataFolders::framesFolder(), swatchPath);
}

double FrameStyle::upliftedPrice(double price) const {
    // The negated test also returns NaN unchanged, along with 0 and negative prices.
    if (!(price > 0)) return price;
    // With an uplift of 15, a price of 200 becomes 230 as a percentage and 215 as an amount.
    return upliftIsPercent ? price * (1 + priceUplift / 100) : price + priceUplift;
}

QSizeF FrameStyle::glassSize(QSizeF outer) const {
    const double width = widthInches();
    if (!(width > minimumGlassFrameWidth)) return outer;
    // A 20 by 16 piece with a 2 inch moulding leaves 16 by 12; with 9 inches it leaves 2 by 0, as
    // the height would be -2.
    return {std::max(outer.width() - 2 * width, 0.0), std::max(outer.height() - 2 * width, 0.0)};
}

// The seed runs through every step, so each result depends on all the fields before it. The
// overrides go through the qHash for optional values.
std::size_t qHash(const FrameStyle& frame, std::size_t seed) noexcept {
    seed = qHashMulti(seed, frame.id, frame.name, frame.swatchPath, frame.widthInchesParsed);
    seed = qHash(frame.widthInchesOverride, seed);
    seed = qHashMulti(seed, frame.noTileMirror);
    seed = qHash(frame.depthInchesOverride, seed);
    return qHashMulti(seed, frame.priceUplift, frame.upliftIsPercent);
}

void readJson(const json::Reader& r, FrameStyle& out) {
    r.field("id", out.id)
        .required("name", out.name)
        .required("swatchPath", out.swatchPath)
        .required("widthInchesParsed", out.widthInchesParsed)
        .field("widthInchesOverride", out.widthInchesOverride)
        .field("noTileMirror", out.noTileMirror)
        .field("depthInchesOverride", out.depthInchesOverride)
        .field("priceUplift", out.priceUplift)
        .field("upliftIsPercent", out.upliftIsPercent);
}

// An absent override is left out, not written as 0, because a 0 read back would replace the parsed
// width or the default depth.
void writeJson(json::Writer& w, const FrameStyle& value) {
    w.field("id", value.id)
        .field("name", value.name)
        .field("swatchPath", value.swatchPath)
        .field("widthInchesParsed", value.widthInchesParsed)
        .optional("widthInchesOverride", value.widthInchesOverride)
        .field("noTileMirror", value.noTileMirror)
        .optional("depthInchesOverride", value.depthInchesOverride)
        .field("priceUplift", value.priceUplift)
        .field("upliftIsPercent", value.upliftIsPercent);
}

}  // namespace corvane
