/*
 * Checks how a photo is placed in an opening: reading and writing the stored values, and the
 * geometry worked out from them. Stored zoom and offsets may lie outside the range that can be
 * drawn; drawnZoom() and photoRect() allow for a low zoom when drawing, while clamped() returns a
 * placement with the values brought into range. The JSON tests cover defaults, key order and the
 * error path, and the geometry tests run tables of inputs with hand-worked results.
 */
#include "model/Placement.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using corvane::test::encoded;
using corvane::test::keysOf;

namespace {

using corvane::test::kPhoto;

}  // namespace

TEST(Placement, emptyObjectReadsAsDefaultsAndWritesFourKeys) {
    auto p = json::parse<Placement>("{}");
    ASSERT_TRUE(p) << p.error().text().toStdString();
    EXPECT_EQ(*p, Placement{});
    EXPECT_FALSE(p->imageID);
    EXPECT_EQ(p->zoom, 1);
    EXPECT_EQ(p->offsetX, 0);
    EXPECT_EQ(p->offsetY, 0);
    EXPECT_FALSE(p->blackAndWhite);

    // imageID is missing from the keys because no photo is set; the other four are written even
    // when they hold their defaults.
    EXPECT_EQ(keysOf(encoded(*p)), (std::vector<std::string>{"zoom", "offsetX", "offsetY", "blackAndWhite"}));
}

TEST(Placement, roundTripsWithUpperCasePhotoIdentifier) {
    Placement p{kPhoto, 2.5, 0.1, -0.2, true};
    const json::Value v = encoded(p);
    EXPECT_EQ(keysOf(v), (std::vector<std::string>{"imageID", "zoom", "offsetX", "offsetY", "blackAndWhite"}));
    // The identifier is written in upper case and without braces, though lower case is accepted on
    // reading, as checked below.
    EXPECT_EQ(v["imageID"], "6F1C1A4E-0B7D-4F5E-9A55-3C2B1D0E9F88");
    auto back = json::decode<Placement>(v);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
    // Equal placements must hash alike, or lookups in a QSet or QHash would miss them.
    EXPECT_EQ(qHash(*back), qHash(p));

    // Lower-case identifiers and null values read too; null counts as missing.
    auto lower = json::parse<Placement>(R"({"imageID":"6f1c1a4e-0b7d-4f5e-9a55-3c2b1d0e9f88","zoom":null})");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->imageID, kPhoto);
    EXPECT_EQ(lower->zoom, 1);
}

TEST(Placement, badValuesFailWithTheirKey) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        json::Value value;
        std::string path;
    };
    // NaN and infinity have no JSON text form, so those rows build the value directly and go
    // through decode, not parse. The braced identifier fails although QUuid itself can read that
    // form.
    const std::vector<Row> rows{
        {json::Value::parse(R"({"zoom":"2"})"), "zoom"},
        {json::Value::parse(R"({"blackAndWhite":1})"), "blackAndWhite"},
        {json::Value::parse(R"({"imageID":"not-a-uuid"})"), "imageID"},
        {json::Value::parse(R"({"imageID":"{6f1c1a4e-0b7d-4f5e-9a55-3c2b1d0e9f88}"})"), "imageID"},
        {json::Value{{"zoom", nan}}, "zoom"},
        {json::Value{{"offsetX", inf}}, "offsetX"},
        {json::Value{{"offsetY", -inf}}, "offsetY"},
    };
    for (const auto& row : rows) {
        auto p = json::decode<Placement>(row.value);
        ASSERT_FALSE(p) << row.value.dump();
        EXPECT_EQ(p.error().path, row.path) << row.value.dump();
    }
    auto nanText = json::decode<Placement>(json::Value{{"zoom", nan}});
    ASSERT_FALSE(nanText);
    EXPECT_EQ(nanText.error().text(), QStringLiteral("zoom: number is not finite"));

    // Writing applies the same finite-number rule as reading, so a bad number is reported under
    // its key and never reaches the stored text.
    Placement bad;
    bad.offsetX = nan;
    auto written = json::encode(bad);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().path, "offsetX");
}

// Zooms below 1 draw as 1, since a smaller photo would leave part of the opening bare. NaN also
// draws as 1, which a plain comparison would not ensure, because every ordering test against NaN
// is false.
TEST(Placement, drawnZoomNeverBelowOne) {
    const struct {
        double zoom;
        double drawn;
    } rows[] = {{0.5, 1}, {0, 1}, {-2, 1}, {1, 1}, {2.5, 2.5}, {4, 4}, {std::nan(""), 1}};
    for (const auto& row : rows) {
        Placement p;
        p.zoom = row.zoom;
        EXPECT_EQ(p.drawnZoom(), row.drawn) << row.zoom;
    }
}

TEST(Placement, photoRectCoversTheOpening) {
    const QRectF opening(10, 20, 10, 10);
    const struct {
        double zoom, offsetX, offsetY;
        QSizeF photo;
        QRectF expected;
    } rows[] = {
        {1, 0, 0, QSizeF(200, 100), QRectF(5, 20, 20, 10)},    // wide photo: height fits, sides cut off
        {1, 0, 0, QSizeF(100, 300), QRectF(10, 10, 10, 30)},   // tall photo
        {0.5, 0, 0, QSizeF(200, 100), QRectF(5, 20, 20, 10)},  // zoom below 1 draws as 1
        {2, 0, 0, QSizeF(100, 100), QRectF(5, 15, 20, 20)},    // zoom about the centre
        {1, 0.1, -0.2, QSizeF(200, 100), QRectF(6, 18, 20, 10)},
    };
    for (const auto& row : rows) {
        Placement p;
        p.zoom = row.zoom;
        p.offsetX = row.offsetX;
        p.offsetY = row.offsetY;
        const QRectF r = p.photoRect(opening, row.photo);
        EXPECT_DOUBLE_EQ(r.x(), row.expected.x());
        EXPECT_DOUBLE_EQ(r.y(), row.expected.y());
        EXPECT_DOUBLE_EQ(r.width(), row.expected.width());
        EXPECT_DOUBLE_EQ(r.height(), row.expected.height());
    }
}

// Zoom is held to 1 through 4, and each offset to half the overhang on its own axis, divided by
// the opening's size. The wide photo draws 20 by 10, so it overhangs by 10 across and by 0 down:
// 0.9 becomes 0.5 sideways and 0 vertically. A NaN zoom becomes 1 and a NaN offset becomes 0.
TEST(Placement, clampedKeepsZoomAndOffsetsInRange) {
    const QSizeF opening(10, 10);
    const struct {
        double zoom, offsetX, offsetY;
        QSizeF photo;
        double zoomOut, offsetXOut, offsetYOut;
    } rows[] = {
        {5, 0, 0, QSizeF(100, 100), 4, 0, 0},
        {0.5, 0.3, 0.3, QSizeF(100, 100), 1, 0, 0},      // no overhang, no shift
        {2, 0.7, -0.7, QSizeF(100, 100), 2, 0.5, -0.5},  // overhang 10 of 10: up to half of it
        {2, 0.2, -0.1, QSizeF(100, 100), 2, 0.2, -0.1},  // inside the range: unchanged
        {1, 0.9, 0.9, QSizeF(200, 100), 1, 0.5, 0},      // wide photo overhangs sideways only
        {std::nan(""), std::nan(""), 0, QSizeF(100, 100), 1, 0, 0},
    };
    for (const auto& row : rows) {
        // The photo and the black-and-white flag are set to non-default values so that a clamp
        // which dropped them would show up.
        Placement p{kPhoto, row.zoom, row.offsetX, row.offsetY, true};
        const Placement c = p.clamped(opening, row.photo);
        EXPECT_DOUBLE_EQ(c.zoom, row.zoomOut) << row.zoom;
        EXPECT_DOUBLE_EQ(c.offsetX, row.offsetXOut) << row.zoom;
        EXPECT_DOUBLE_EQ(c.offsetY, row.offsetYOut) << row.zoom;
        EXPECT_EQ(c.imageID, kPhoto);
        EXPECT_TRUE(c.blackAndWhite);
    }
}
