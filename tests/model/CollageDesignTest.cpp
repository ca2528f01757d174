/*
 * Checks the sizes and openings that collage and cluster designs work out, from built-in grids as
 * well as custom layouts, then how they hold photos and mounts, and how they travel through JSON.
 * A design stores only the id of a custom layout, so outerSize is handed the list of layouts to
 * find it in and falls back to the design's own grid when the id is not there. Openings come back
 * as fractions of the outer size, while widths and heights are in inches. The JSON tests fix key
 * names, key order and error paths, so a renamed field shows up here.
 */
#include "model/CollageDesign.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using corvane::test::encoded;
using corvane::test::expectRect;
using corvane::test::keysOf;
using corvane::test::without;
using corvane::test::withValue;

namespace {

using corvane::test::kPhoto;

// Builds a layout with one cell that is off centre and not square, so each quarter turn puts it in
// a different place and a wrong turn can't pass unnoticed. The locked size of 30 by 20 is always
// filled in, but counts only when lockSize is set.
CustomLayout customLayout(bool locked, double aspectW, double aspectH) {
    CustomLayout layout;
    layout.lockSize = locked;
    layout.lockedWidthInches = 30;
    layout.lockedHeightInches = 20;
    layout.aspectW = aspectW;
    layout.aspectH = aspectH;
    LayoutCell cell;
    cell.x = 0.1;
    cell.y = 0.2;
    cell.w = 0.3;
    cell.h = 0.4;
    layout.cells = {cell};
    return layout;
}

std::vector<QString> ids(std::span<const GridLayout> grids) {
    std::vector<QString> out;
    for (const auto& g : grids) out.push_back(g.id);
    return out;
}

}  // namespace

// Ids read rows by columns: "2x3" is two rows of three. The two lists differ in content and order,
// and lookup falls back to the first grid of the list it is given, so an unknown id becomes "1x2"
// for a collage but "1x3" for a cluster. The match is exact, including case, which is why "2X2" is
// not found.
TEST(GridLayout, builtInListsAndLookup) {
    EXPECT_EQ(ids(GridLayout::collageLayouts()), (std::vector<QString>{"1x2", "2x1", "2x2", "1x3", "3x1", "2x3"}));
    EXPECT_EQ(ids(GridLayout::clusterLayouts()), (std::vector<QString>{"1x3", "1x2", "2x1", "2x2", "1x4"}));
    // The literal is split after \x97 because a hex escape takes in every hex digit that follows,
    // and the 2 would become part of it.
    EXPECT_EQ(GridLayout::clusterLayouts()[3].name, QString::fromUtf8("2\xC3\x97"
                                                                      "2 cluster"));
    EXPECT_EQ(GridLayout::collageLayouts()[5], (GridLayout{"2x3", "6 grid", 2, 3}));

    const struct {
        const char* id;
        bool cluster;
        const char* found;
    } rows[] = {
        {"2x3", false, "2x3"}, {"4x4", false, "1x2"}, {"", false, "1x2"},   {"2X2", false, "1x2"},
        {"1x4", true, "1x4"},  {"3x1", true, "1x3"},  {"2x3", true, "1x3"}, {"2x2", true, "2x2"},
    };
    for (const auto& row : rows) {
        const auto list = row.cluster ? GridLayout::clusterLayouts() : GridLayout::collageLayouts();
        EXPECT_EQ(GridLayout::lookup(QString::fromUtf8(row.id), list).id, QString::fromUtf8(row.found)) << row.id;
    }
}

// The new design has two rows of two 10-inch squares with half an inch between them: 10 + 0.5 + 10
// = 20.5 each way. Openings are listed row by row, left to right.
TEST(CollageDesign, newDesignOnItsGrid) {
    const CollageDesign d;
    const DesignGeometry g = d.outerSize({});
    EXPECT_DOUBLE_EQ(g.width, 20.5);
    EXPECT_DOUBLE_EQ(g.height, 20.5);
    ASSERT_EQ(g.openings.size(), 4u);
    // The width of a cell and the start of the second one, as fractions of the 20.5 inches.
    const double a = 10 / 20.5, b = 10.5 / 20.5;
    expectRect(g.openings[0], QRectF(0, 0, a, a), "0");
    expectRect(g.openings[1], QRectF(b, 0, a, a), "1");
    expectRect(g.openings[2], QRectF(0, b, a, a), "2");
    expectRect(g.openings[3], QRectF(b, b, a, a), "3");
}

// cellInches is the longer side of a cell and the aspect gives the shorter one. The gap lies only
// between cells, not around the outside. For "2x3" with 3:2 cells of 12 inches, each cell is 12 by
// 8, so the width is 3 × 12 + 2 × 1 = 38 and the height 2 × 8 + 1 = 17.
TEST(CollageDesign, gridSizes) {
    const struct {
        const char* layoutID;
        FrameAspect aspect;
        double cellInches, gap;
        double width, height;
        std::size_t openings;
    } rows[] = {
        {"2x3", FrameAspect::landscape32, 12, 1, 38, 17, 6},
        {"4x4", FrameAspect::square, 10, 0.5, 20.5, 10, 2},  // unknown id: "2 across"
        {"3x1", FrameAspect::portrait45, 10, 0, 8, 30, 3},
        {"1x3", FrameAspect::portrait23, 12, 2, 28, 12, 3},
        {"2x1", FrameAspect::landscape54, 10, 0.25, 10, 16.25, 2},
    };
    for (const auto& row : rows) {
        CollageDesign d;
        d.layoutID = QString::fromUtf8(row.layoutID);
        d.cellAspect = row.aspect;
        d.cellInches = row.cellInches;
        d.gapInches = row.gap;
        d.layoutRotation = 90;  // built-in grids are never turned
        const DesignGeometry g = d.outerSize({});
        EXPECT_DOUBLE_EQ(g.width, row.width) << row.layoutID;
        EXPECT_DOUBLE_EQ(g.height, row.height) << row.layoutID;
        EXPECT_EQ(g.openings.size(), row.openings) << row.layoutID;
    }

    CollageDesign d;
    d.layoutID = "2x3";
    d.cellAspect = FrameAspect::landscape32;
    d.cellInches = 12;
    d.gapInches = 1;
    const DesignGeometry g = d.outerSize({});
    // The last cell sits in the third column and second row, so it starts after two cells and two
    // gaps across, 2 × (12 + 1) = 26, and one of each down, 8 + 1 = 9.
    expectRect(g.openings[5], QRectF(26.0 / 38, 9.0 / 17, 12.0 / 38, 8.0 / 17), "last opening");
}

// Each cell of a cluster is a framed picture of its own, so mount and frame are added on both
// sides of every unit. A new design has 8 by 10 pictures with a 1.5-inch mount: with a 1-inch
// frame the unit is 8 + 3 + 2 = 13 wide and 10 + 3 + 2 = 15 high. Three across with 2-inch gaps
// then make 3 × 13 + 2 × 2 = 43.
TEST(ClusterDesign, unitAndOuterSizes) {
    const struct {
        const char* layoutID;
        double frameWidth;
        double unitW, unitH, width, height;
    } rows[] = {
        {"1x3", 1, 13, 15, 43, 15}, {"1x3", 0, 11, 13, 37, 13},
        {"3x1", 0, 11, 13, 37, 13},  // clusters have no "3x1": the first cluster grid
        {"2x2", 1, 13, 15, 28, 32}, {"1x4", 0.5, 12, 14, 54, 14},
    };
    for (const auto& row : rows) {
        ClusterDesign d;
        d.layoutID = QString::fromUtf8(row.layoutID);
        const QSizeF unit = d.unitSize(row.frameWidth);
        EXPECT_DOUBLE_EQ(unit.width(), row.unitW) << row.layoutID;
        EXPECT_DOUBLE_EQ(unit.height(), row.unitH) << row.layoutID;
        const DesignGeometry g = d.outerSize({}, row.frameWidth);
        EXPECT_DOUBLE_EQ(g.width, row.width) << row.layoutID;
        EXPECT_DOUBLE_EQ(g.height, row.height) << row.layoutID;
    }
    // Per-cell mounts and the double mount leave the unit alone.
    ClusterDesign d;
    d.doubleMount = true;
    d.setMountInchesForCell(5, 0);
    EXPECT_EQ(d.unitSize(1), QSizeF(13, 15));
}

// A locked layout keeps its 30 by 20 inches and ignores both aspect and overallInches. An unlocked
// one makes overallInches its longer side, so 3:2 at 24 gives 24 by 16, and an aspect with a zero
// side counts as square. Rotations wrap round the full circle, so 450 acts as 90 and -90 as 270.
// Quarter turns swap width and height, and an angle such as 45 counts as no turn.
TEST(CollageDesign, customLayoutSizes) {
    const struct {
        bool locked;
        double aspectW, aspectH;
        std::optional<std::int64_t> rotation;
        double width, height;
    } rows[] = {
        {true, 1, 1, std::nullopt, 30, 20}, {true, 1, 1, 0, 30, 20},
        {true, 1, 1, 180, 30, 20},          {true, 1, 1, 90, 20, 30},
        {true, 1, 1, 270, 20, 30},          {true, 1, 1, -90, 20, 30},
        {true, 1, 1, 450, 20, 30},          {true, 1, 1, -180, 30, 20},
        {true, 1, 1, 45, 30, 20},           {false, 3, 2, std::nullopt, 24, 16},
        {false, 3, 2, 90, 16, 24},          {false, 3, 2, -270, 16, 24},
        {false, 2, 3, 0, 16, 24},           {false, 2, 3, 270, 24, 16},
        {false, 1, 0, 0, 24, 24},           {false, 0, 1, 90, 24, 24},
        {false, 1, 1, 0, 24, 24},
    };
    for (const auto& row : rows) {
        const CustomLayout layout = customLayout(row.locked, row.aspectW, row.aspectH);
        // Both kinds of design must give the same result for every row, since a custom layout sets
        // the outer size alone.
        for (const bool cluster : {false, true}) {
            DesignGeometry g;
            if (cluster) {
                ClusterDesign d;
                d.customLayoutID = layout.id;
                d.overallInches = 24;
                d.layoutRotation = row.rotation;
                // Another layout stands first in the list, so the right one has to be found by its
                // id and not by its position.
                g = d.outerSize({CustomLayout{}, layout}, 1.5);  // the frame plays no part
            } else {
                CollageDesign d;
                d.customLayoutID = layout.id;
                d.overallInches = 24;
                d.layoutRotation = row.rotation;
                g = d.outerSize({CustomLayout{}, layout});
            }
            const std::string what = std::to_string(row.rotation.value_or(0)) + (cluster ? " cluster" : " collage");
            EXPECT_DOUBLE_EQ(g.width, row.width) << what;
            EXPECT_DOUBLE_EQ(g.height, row.height) << what;
            ASSERT_EQ(g.openings.size(), 1u);
            // This only shows that outerSize agrees with rotateUnitRect. The test
            // openingsTurnWithTheLayout checks the turned openings against written-out numbers.
            expectRect(g.openings[0],
                       rotateUnitRect(layout.cells[0].rect(), normalizedRotation(row.rotation.value_or(0))), what);
        }
    }
}

// Turns are clockwise. At 90 degrees the cell at (0.1, 0.2), sized 0.3 by 0.4, gets x = 1 - (0.2 +
// 0.4) = 0.4 and y = 0.1, and its sides swap. At 180 it moves to (1 - 0.4, 1 - 0.6) = (0.6, 0.4)
// and keeps its shape. 630 is one full circle plus 270, so it matches -90.
TEST(CollageDesign, openingsTurnWithTheLayout) {
    const CustomLayout layout = customLayout(false, 1, 1);
    CollageDesign d;
    d.customLayoutID = layout.id;
    const std::pair<std::int64_t, QRectF> rows[] = {
        {90, QRectF(0.4, 0.1, 0.4, 0.3)},  {-270, QRectF(0.4, 0.1, 0.4, 0.3)}, {180, QRectF(0.6, 0.4, 0.3, 0.4)},
        {-90, QRectF(0.2, 0.6, 0.4, 0.3)}, {630, QRectF(0.2, 0.6, 0.4, 0.3)},  {45, QRectF(0.1, 0.2, 0.3, 0.4)},
    };
    for (const auto& [rotation, expected] : rows) {
        d.layoutRotation = rotation;
        expectRect(d.outerSize({layout}).openings.at(0), expected, std::to_string(rotation));
    }
}

// An id that is not in the list sends the design back to its built-in grid, yet usesCustomLayout
// stays true because it goes by the id alone. A layout that is found but has no cells is no reason
// to fall back: it keeps its size, 24 by 16 for 3:2, and has no openings.
TEST(CollageDesign, missingOrEmptyCustomLayout) {
    CollageDesign d;
    d.customLayoutID = QUuid::createUuid();
    EXPECT_TRUE(d.usesCustomLayout());
    const DesignGeometry fallback = d.outerSize({customLayout(true, 1, 1)});
    EXPECT_DOUBLE_EQ(fallback.width, 20.5);  // back on its "2x2" grid
    EXPECT_EQ(fallback.openings.size(), 4u);

    CustomLayout empty;
    empty.aspectW = 3;
    empty.aspectH = 2;
    d.customLayoutID = empty.id;
    const DesignGeometry g = d.outerSize({empty});
    EXPECT_TRUE(g.openings.empty());
    EXPECT_DOUBLE_EQ(g.width, 24);
    EXPECT_DOUBLE_EQ(g.height, 16);

    d.customLayoutID.reset();
    EXPECT_FALSE(d.usesCustomLayout());
}

// Setting a photo on a cell beyond the end first fills the cells before it with default
// placements, so positions in the list go on matching cells. Changing a photo puts zoom back to 1
// and both offsets to 0, because the old crop belonged to the old photo, but the final flag is
// kept. Clearing a photo empties the placement without removing it, so later cells don't shift.
TEST(CollageDesign, setImage) {
    const QUuid other = QUuid::createUuid();
    CollageDesign c;
    c.setImage(kPhoto, 2);
    ASSERT_EQ(c.placements.size(), 3u);
    EXPECT_EQ(c.placements[0], Placement{});
    EXPECT_EQ(c.placements[1], Placement{});
    EXPECT_EQ(c.placements[2], (Placement{kPhoto, 1, 0, 0, false}));
    EXPECT_EQ(c.imageIDs(), (std::vector<std::optional<QUuid>>{std::nullopt, std::nullopt, kPhoto}));

    ClusterDesign k;
    k.placements = {Placement{kPhoto, 2.5, 0.1, -0.2, true}};
    k.setImage(other, 0);
    ASSERT_EQ(k.placements.size(), 1u);
    EXPECT_EQ(k.placements[0], (Placement{other, 1, 0, 0, true}));
    k.setImage(std::nullopt, 0);
    EXPECT_EQ(k.placements[0], (Placement{std::nullopt, 1, 0, 0, true}));
    EXPECT_EQ(k.imageIDs(), (std::vector<std::optional<QUuid>>{std::nullopt}));
}

// A cell without an entry uses the design's own mount of 1.5 inches. Negative, NaN and infinite
// widths are stored as 0, which is still an entry and differs from having none. Entries are keyed
// by the cell's index written as decimal text.
TEST(ClusterDesign, cellMounts) {
    ClusterDesign d;
    EXPECT_EQ(d.mountInchesForCell(0), 1.5);

    const struct {
        std::optional<double> width;
        std::size_t cell;
        double stored;
    } rows[] = {
        {-1, 0, 0}, {2.25, 11, 2.25}, {0, 3, 0}, {std::nan(""), 4, 0}, {std::numeric_limits<double>::infinity(), 5, 0}};
    for (const auto& row : rows) {
        d.setMountInchesForCell(row.width, row.cell);
        ASSERT_TRUE(d.cellMounts);
        EXPECT_EQ(d.cellMounts->at(QString::number(row.cell)), row.stored) << row.cell;
        EXPECT_EQ(d.mountInchesForCell(row.cell), row.stored) << row.cell;
    }
    EXPECT_EQ(d.mountInchesForCell(1), 1.5);
    EXPECT_TRUE(encoded(d)["cellMounts"].contains("11"));

    // Of the cells set above, only cell 5 keeps its entry after this loop.
    for (std::size_t cell : {0u, 11u, 3u, 4u}) d.setMountInchesForCell(std::nullopt, cell);
    EXPECT_TRUE(d.cellMounts);
    d.setMountInchesForCell(std::nullopt, 7);  // clearing a cell without an entry changes nothing
    EXPECT_EQ(d.cellMounts->size(), 1u);
    d.setMountInchesForCell(std::nullopt, 5);
    // Removing the last entry drops the whole map instead of leaving an empty one, so the key
    // disappears from the JSON as well.
    EXPECT_FALSE(d.cellMounts);
    EXPECT_FALSE(encoded(d).contains("cellMounts"));
}

// Unset optional fields are left out of the JSON, while empty placements and textValues are still
// written. The keys are compared in order, so moving a field within the encoding fails the test
// too.
TEST(CollageDesign, jsonKeysAndRoundTrip) {
    const CollageDesign fresh;
    EXPECT_EQ(keysOf(encoded(fresh)),
              (std::vector<std::string>{"layoutID", "overallInches", "cellAspect", "cellInches", "mountInches",
                                        "doubleMount", "gapInches", "placements", "textValues"}));
    CollageDesign d;
    d.frameID = QUuid::createUuid();
    d.customLayoutID = QUuid::createUuid();
    d.mountColourID = QUuid::createUuid();
    d.layoutRotation = -90;
    d.textValues = {{QStringLiteral("6F1C1A4E-0B7D-4F5E-9A55-3C2B1D0E9F88"), QStringLiteral("The Smiths")}};
    d.setImage(kPhoto, 1);
    const json::Value v = encoded(d);
    EXPECT_EQ(keysOf(v),
              (std::vector<std::string>{"frameID", "layoutID", "customLayoutID", "overallInches", "cellAspect",
                                        "cellInches", "mountInches", "mountColourID", "doubleMount", "gapInches",
                                        "placements", "textValues", "layoutRotation"}));
    // The decoded design must equal the original with its rotation still -90: wrapping happens
    // when sizes are worked out and not when a design is stored.
    auto back = json::decode<CollageDesign>(v);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, d);
    EXPECT_EQ(qHash(*back), qHash(d));

    // Equality has to see a changed text and a removed rotation; otherwise such an edit would look
    // like no change.
    CollageDesign changed = d;
    changed.textValues.begin()->second = QStringLiteral("The Joneses");
    EXPECT_NE(changed, d);
    changed = d;
    changed.layoutRotation.reset();
    EXPECT_NE(changed, d);
}

TEST(ClusterDesign, jsonKeysAndRoundTrip) {
    const ClusterDesign fresh;
    EXPECT_EQ(keysOf(encoded(fresh)),
              (std::vector<std::string>{"layoutID", "eachAspect", "overallInches", "eachInches", "mountInches",
                                        "doubleMount", "gapInches", "placements"}));
    ClusterDesign d;
    d.frameID = QUuid::createUuid();
    d.customLayoutID = QUuid::createUuid();
    d.mountColourID = QUuid::createUuid();
    d.layoutRotation = 180;
    d.setMountInchesForCell(0.5, 2);
    d.setImage(kPhoto, 0);
    const json::Value v = encoded(d);
    EXPECT_EQ(keysOf(v),
              (std::vector<std::string>{"frameID", "layoutID", "eachAspect", "customLayoutID", "overallInches",
                                        "eachInches", "mountInches", "mountColourID", "doubleMount", "gapInches",
                                        "placements", "cellMounts", "layoutRotation"}));
    // The aspect is stored as its display text, not as the name of the enum value. Changing that
    // text would make designs already saved unreadable.
    EXPECT_EQ(v["eachAspect"], "Portrait 4:5");
    auto back = json::decode<ClusterDesign>(v);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, d);
    EXPECT_EQ(qHash(*back), qHash(d));
}

// Every optional field is filled in first, so that each key is really there to be removed or set
// to null.
TEST(CollageDesign, requiredKeys) {
    CollageDesign collage;
    collage.frameID = QUuid::createUuid();
    collage.customLayoutID = QUuid::createUuid();
    collage.mountColourID = QUuid::createUuid();
    collage.layoutRotation = 90;
    ClusterDesign cluster;
    cluster.frameID = QUuid::createUuid();
    cluster.customLayoutID = QUuid::createUuid();
    cluster.mountColourID = QUuid::createUuid();
    cluster.layoutRotation = 90;
    cluster.cellMounts = std::map<QString, double>{{"0", 1.0}};

    // Takes out each key, then sets it to null, and expects the same result both times: an error
    // naming the key if it is required, an unset field if it is optional. A failed ASSERT leaves
    // only this lambda, so the second design is still checked.
    const auto check = [](auto design, std::initializer_list<const char*> required,
                          std::initializer_list<const char*> optional) {
        using Design = decltype(design);
        const json::Value full = encoded(design);
        for (const std::string key : required) {
            for (const json::Value& v : {without(full, key), withValue(full, key, nullptr)}) {
                auto d = json::decode<Design>(v);
                ASSERT_FALSE(d) << key;
                EXPECT_EQ(d.error().text().toStdString(), "missing required key '" + key + "'");
            }
        }
        for (const std::string key : optional) {
            for (const json::Value& v : {without(full, key), withValue(full, key, nullptr)}) {
                auto d = json::decode<Design>(v);
                ASSERT_TRUE(d) << key;
                EXPECT_FALSE(encoded(*d).contains(key)) << key;  // read as absent
            }
        }
    };
    check(collage,
          {"layoutID", "overallInches", "cellAspect", "cellInches", "mountInches", "doubleMount", "gapInches",
           "placements", "textValues"},
          {"frameID", "customLayoutID", "mountColourID", "layoutRotation"});
    check(cluster,
          {"layoutID", "eachAspect", "overallInches", "eachInches", "mountInches", "doubleMount", "gapInches",
           "placements"},
          {"frameID", "customLayoutID", "mountColourID", "cellMounts", "layoutRotation"});
}

// One bad value fails the whole design; it is not replaced by a default. The error begins with the
// path to the value, such as placements[0].zoom, so a fault deep inside can be traced.
TEST(CollageDesign, badValuesFailTheDesign) {
    const json::Value collage = encoded(CollageDesign{});
    const json::Value cluster = encoded(ClusterDesign{});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        bool isCluster;
        std::string key;
        json::Value value;
        std::string error;
    } rows[] = {
        {false, "cellAspect", "square", "cellAspect: Unknown FrameAspect square"},
        {true, "eachAspect", "portrait45", "eachAspect: Unknown FrameAspect portrait45"},
        {false, "layoutRotation", 90.5, "layoutRotation"},
        {false, "layoutID", 22, "layoutID"},
        {false, "textValues", json::Value{{"A", 1}}, "textValues.A"},
        {false, "placements", json::Value::array({json::Value{{"zoom", nan}}}),
         "placements[0].zoom: number is not finite"},
        {false, "overallInches", nan, "overallInches: number is not finite"},
        {true, "gapInches", std::numeric_limits<double>::infinity(), "gapInches: number is not finite"},
        {true, "cellMounts", json::Value{{"0", "wide"}}, "cellMounts.0"},
        {true, "cellMounts", json::Value{{"0", nan}}, "cellMounts.0: number is not finite"},
    };
    for (const auto& row : rows) {
        const json::Value v = withValue(row.isCluster ? cluster : collage, row.key, row.value);
        // The value is decoded as both types, but only the result for the type named by the row is
        // looked at.
        const auto cl = json::decode<ClusterDesign>(v);
        const auto co = json::decode<CollageDesign>(v);
        const bool failed = row.isCluster ? !cl : !co;
        ASSERT_TRUE(failed) << row.key;
        const json::Error error = row.isCluster ? cl.error() : co.error();
        // Only the start of the message is compared, so a row that gives just a path, such as
        // "layoutID", leaves the wording after it open.
        EXPECT_EQ(error.text().toStdString().substr(0, row.error.size()), row.error) << row.key;
    }

    // Writing is as strict as reading: JSON has no form for NaN, so encoding reports the field
    // instead of producing a file that could not be read back.
    ClusterDesign unwritable;
    unwritable.eachInches = nan;
    auto written = json::encode(unwritable);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().path, "eachInches");
}
