/*
 * Builds the starting designs of a snapshot and hashes, reads and writes the whole record. The
 * header's member initialisers call the `initialdesigns` functions, so a new snapshot already
 * holds them before `readJson` fills in stored values.
 */
#include "model/BuyDesignSnapshot.h"

#include "model/Json.h"

#include <QHashFunctions>

namespace corvane {

namespace initialdesigns {

FramedDesign single() {
    FramedDesign d;
    d.aspect = FrameAspect::portrait45;
    d.imageInches = 16;
    d.mountInches = 2;
    return d;
}

CollageDesign collage() { return CollageDesign{}; }

ClusterDesign cluster() { return ClusterDesign{}; }

FlatDesign printDesign() { return FlatDesign{}; }

FlatDesign canvasDesign() {
    FlatDesign d;
    // 20 x 20 is also the first size in `AppSettings::defaultCanvasSizes`, but nothing links the
    // two: changing one leaves the other as it is.
    d.widthInches = 20;
    d.heightInches = 20;
    return d;
}

CollageDesign artPanel() {
    CollageDesign d;
    d.mountInches = 0;
    d.gapInches = 0.25;
    return d;
}

}  // namespace initialdesigns

std::size_t qHash(const BuyDesignSnapshot& value, std::size_t seed) {
    // The `::` is needed because the `qHash` overloads in this namespace hide Qt's global one for
    // a plain int.
    seed = ::qHash(static_cast<int>(value.category), seed);
    seed = ::qHash(static_cast<int>(value.framedKind), seed);
    seed = qHash(value.single, seed);
    seed = qHash(value.singleCustom, seed);
    seed = qHash(value.collage, seed);
    seed = qHash(value.cluster, seed);
    seed = qHash(value.printDesign, seed);
    seed = qHash(value.canvasDesign, seed);
    return qHash(value.artPanel, seed);
}

void readJson(const json::Reader& r, BuyDesignSnapshot& out) {
    // Keys must match those in `writeJson`; one renamed here alone would count as absent, and the
    // saved design would quietly come back as the default.
    r.field("category", out.category)
        .field("framedKind", out.framedKind)
        .field("single", out.single)
        .field("singleCustom", out.singleCustom)
        .field("collage", out.collage)
        .field("cluster", out.cluster)
        .field("printDesign", out.printDesign)
        .field("canvasDesign", out.canvasDesign)
        .field("artPanel", out.artPanel)
        .field("framedOptionChoices", out.framedOptionChoices)
        .field("framedTextValues", out.framedTextValues);
}

void writeJson(json::Writer& w, const BuyDesignSnapshot& value) {
    // Designs are written even when they equal the defaults, so later changes to `initialdesigns`
    // don't alter designs already saved.
    w.field("category", value.category)
        .field("framedKind", value.framedKind)
        .field("single", value.single)
        .field("singleCustom", value.singleCustom)
        .field("collage", value.collage)
        .field("cluster", value.cluster)
        .field("printDesign", value.printDesign)
        .field("canvasDesign", value.canvasDesign)
        .field("artPanel", value.artPanel);
    // A map left out reads back as empty, so the restored snapshot still equals the saved one.
    if (!value.framedOptionChoices.empty()) w.field("framedOptionChoices", value.framedOptionChoices);
    if (!value.framedTextValues.empty()) w.field("framedTextValues", value.framedTextValues);
}

}  // namespace corvane
