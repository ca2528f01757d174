/*
 * Checks how a framed design turns an aspect, an image length, a mount and a moulding into sizes
 * and a price, and how framed and flat designs survive the trip through JSON. Sizes grow outwards
 * from photo to mounted to outer, and the price test puts the outer or the glass size through a
 * rate card before the uplift goes on. The JSON tests encode one complete record, then drop or
 * replace a single key and decode the result, so a failure points at that key. The tests share
 * only constants, so their order does not matter.
 */
#include "model/FrameStyle.h"
#include "model/FramedDesign.h"
#include "model/RateCard.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using corvane::test::encoded;
using corvane::test::keysOf;
using corvane::test::without;
using corvane::test::withValue;

namespace {

// The two ids differ so that a codec that swapped frameID and mountColourID would break the
// round-trip comparison.
const QUuid kFrame = QUuid::fromString(QStringLiteral("{0a0b0c0d-1111-4222-8333-444455556666}"));
const QUuid kMount = QUuid::fromString(QStringLiteral("{aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee}"));

// Sets both optional ids, so the encoded record carries all seven keys. The tests that drop or
// replace one key rely on that full starting point.
FramedDesign fullFramed() {
    FramedDesign d;
    d.aspect = FrameAspect::portrait45;
    d.imageInches = 10;
    d.mountInches = 2;
    d.mountColourID = kMount;
    d.doubleMount = true;
    d.frameID = kFrame;
    d.placement.imageID = kFrame;
    d.placement.zoom = 1.5;
    return d;
}

// Compares with a tolerance of a few rounding steps, not bit for bit. Neither check stops the
// test, so a wrong width and a wrong height are both reported, labelled with the row they came
// from.
void expectSize(const QSizeF& actual, double width, double height, const char* what) {
    EXPECT_DOUBLE_EQ(actual.width(), width) << what;
    EXPECT_DOUBLE_EQ(actual.height(), height) << what;
}

}  // namespace

// The image length is the longest edge and the aspect gives the other: portrait 4:5 at 10 is 8 x
// 10. A mount of 2 lies on both sides, so it adds 4 to each dimension, 12 x 14, and a moulding of
// 1 adds 2 more, 14 x 16. With neither, all three sizes must be equal.
TEST(FramedDesign, sizesFromAspectMountAndMoulding) {
    const struct {
        FrameAspect aspect;
        double imageInches, mountInches, frameWidth;
        double photoW, photoH, mountedW, mountedH, outerW, outerH;
    } rows[] = {
        {FrameAspect::portrait45, 10, 2, 1, 8, 10, 12, 14, 14, 16},
        {FrameAspect::landscape32, 12, 0, 0, 12, 8, 12, 8, 12, 8},
        {FrameAspect::square, 12, 0, 0, 12, 12, 12, 12, 12, 12},
        {FrameAspect::landscape54, 10, 1, 0.5, 10, 8, 12, 10, 13, 11},
        {FrameAspect::portrait23, 12, 3, 2, 8, 12, 14, 18, 18, 22},
    };
    for (const auto& row : rows) {
        FramedDesign d;
        d.aspect = row.aspect;
        d.imageInches = row.imageInches;
        d.mountInches = row.mountInches;
        const auto name = json::rawValue(row.aspect).data();
        expectSize(d.photoSize(), row.photoW, row.photoH, name);
        expectSize(d.mountedSize(), row.mountedW, row.mountedH, name);
        expectSize(d.outerSize(row.frameWidth), row.outerW, row.outerH, name);
    }
}

// The framed rate card prices the glass size (the outer size less the moulding, only for a moulding wider
// than 0.01 inch) and the moulding's uplift applies only to a price above 0.
TEST(FramedDesign, pricedFromTheFramedCardWithGlassSizeAndUplift) {
    RateCard card;
    card.enabled = true;
    card.rule = BandRule::longestEdge;
    // A band covers longest edges up to and including its size: 12 costs 50, while 12.02 already
    // falls in the next band and costs 80. The last band has price 0 to test that an uplift is not
    // added to nothing.
    card.bands = {PriceBand{QUuid::createUuid(), 12, 50}, PriceBand{QUuid::createUuid(), 16, 80},
                  PriceBand{QUuid::createUuid(), 40, 0}};
    // In the last row the photo is 24 x 30 and the glass 26 x 32, so the longest edge lands in the
    // 40 band at price 0. The result stays 0, where a plain addition would give 15.
    const struct {
        double frameWidth;
        PriceDimension dimension;
        double uplift;
        bool percent;
        double imageInches;
        double expected;
    } rows[] = {
        // portrait 4:5, photo 8 x 10, mount 1: 10 x 12 inside the moulding
        {1, PriceDimension::glass, 0, false, 10, 50},     // 12 x 14 outer, 10 x 12 glass
        {1, PriceDimension::overall, 0, false, 10, 80},   // the outer size is priced
        {0.01, PriceDimension::glass, 0, false, 10, 80},  // 0.01 is not more than 0.01: outer 10.02 x 12.02
        {0.02, PriceDimension::glass, 0, false, 10, 50},  // reduced to the glass size
        {0, PriceDimension::glass, 0, false, 10, 50},     // no moulding width: outer is glass
        {1, PriceDimension::glass, 15, false, 10, 65},    // flat uplift
        {1, PriceDimension::glass, 10, true, 10, 55},     // percentage uplift
        {1, PriceDimension::glass, -5, false, 10, 45},    // negative uplift lowers the price
        {1, PriceDimension::glass, 15, false, 30, 0},     // band price 0 gets no uplift
    };
    for (const auto& row : rows) {
        FramedDesign d;
        d.aspect = FrameAspect::portrait45;
        d.imageInches = row.imageInches;
        d.mountInches = 1;
        FrameStyle frame;
        frame.widthInchesParsed = row.frameWidth;
        frame.priceUplift = row.uplift;
        frame.upliftIsPercent = row.percent;
        card.dimension = row.dimension;

        // The order matters: the glass size is worked out from the outer size, the card prices
        // whichever size was chosen, and the uplift is applied last because it depends on the band
        // price.
        QSizeF measured = d.outerSize(frame.widthInches());
        if (card.dimension == PriceDimension::glass) measured = frame.glassSize(measured);
        // A size that no band covers gives no price, which counts as 0 here and so gets no uplift
        // either.
        const double price = frame.upliftedPrice(card.price(measured.width(), measured.height()).value_or(0));
        EXPECT_DOUBLE_EQ(price, row.expected) << row.frameWidth << " " << row.uplift;
    }
}

TEST(FramedDesign, writesKeysInOrderAndRoundTrips) {
    const FramedDesign d = fullFramed();
    const json::Value v = encoded(d);
    // The expected order is not alphabetical, so it also shows that the encoded tree keeps keys in
    // the order they were written.
    EXPECT_EQ(keysOf(v), (std::vector<std::string>{"aspect", "imageInches", "mountInches", "mountColourID",
                                                   "doubleMount", "frameID", "placement"}));
    EXPECT_EQ(v["aspect"], "Portrait 4:5");
    auto back = json::decode<FramedDesign>(v);
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, d);
    // Equal designs must hash alike, or a hashed container could miss a design that was decoded
    // from its own stored form.
    EXPECT_EQ(qHash(*back), qHash(d));

    // An absent optional id leaves its key out altogether instead of writing null; the other five
    // keys keep their order.
    FramedDesign bare = d;
    bare.mountColourID.reset();
    bare.frameID.reset();
    EXPECT_EQ(keysOf(encoded(bare)),
              (std::vector<std::string>{"aspect", "imageInches", "mountInches", "doubleMount", "placement"}));
}

// A null counts as a missing key. For a required key both forms fail with the same message, and
// for an optional one both read as absent.
TEST(FramedDesign, requiredAndOptionalKeys) {
    const json::Value full = encoded(fullFramed());
    for (const std::string key : {"aspect", "imageInches", "mountInches", "doubleMount", "placement"}) {
        for (const json::Value& v : {without(full, key), withValue(full, key, nullptr)}) {
            auto d = json::decode<FramedDesign>(v);
            ASSERT_FALSE(d) << key;
            EXPECT_EQ(d.error().message, "missing required key '" + key + "'");
        }
    }
    for (const std::string key : {"frameID", "mountColourID"}) {
        for (const json::Value& v : {without(full, key), withValue(full, key, nullptr)}) {
            auto d = json::decode<FramedDesign>(v);
            ASSERT_TRUE(d) << key;
            EXPECT_FALSE(key == "frameID" ? d->frameID : d->mountColourID) << key;
        }
    }
    // Unknown keys are ignored.
    EXPECT_TRUE(json::decode<FramedDesign>(withValue(full, "extra", 3)));
}

// The error path names the deepest value that failed: a bad zoom inside an object gives
// placement.zoom, while an array in place of the object stops at placement itself.
TEST(FramedDesign, badValuesFailTheRecord) {
    const json::Value full = encoded(fullFramed());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::string key;
        json::Value value;
        std::string path;
    } rows[] = {
        {"aspect", "portrait45", "aspect"},  // the case name is not the stored text
        {"aspect", "portrait 4:5", "aspect"},
        {"imageInches", "10", "imageInches"},
        {"imageInches", nan, "imageInches"},
        {"mountInches", std::numeric_limits<double>::infinity(), "mountInches"},
        {"doubleMount", 0, "doubleMount"},
        {"frameID", "frame", "frameID"},
        {"placement", json::Value{{"zoom", "big"}}, "placement.zoom"},
        {"placement", json::Value::array(), "placement"},
    };
    for (const auto& row : rows) {
        auto d = json::decode<FramedDesign>(withValue(full, row.key, row.value));
        ASSERT_FALSE(d) << row.key;
        EXPECT_EQ(d.error().path, row.path);
    }
    // The same replacement with a valid text reads, which shows that the rows above fail because
    // of their values and not because a key was replaced.
    auto landscape = json::decode<FramedDesign>(withValue(full, "aspect", "Landscape 3:2"));
    ASSERT_TRUE(landscape);
    EXPECT_EQ(landscape->aspect, FrameAspect::landscape32);
}

TEST(FramedDesign, equalityCoversThePlacement) {
    FramedDesign a = fullFramed();
    FramedDesign b = a;
    EXPECT_EQ(a, b);
    b.placement.offsetX = 0.05;
    EXPECT_NE(a, b);
    // Starts again from an equal copy, so that doubleMount is the only difference and the earlier
    // offset cannot hide a missing comparison.
    b = a;
    b.doubleMount = false;
    EXPECT_NE(a, b);
}

// A flat design has no optional keys, so dropping any of the three, or setting it to null, must
// fail the record. The placement is written first, ahead of the sizes.
TEST(FlatDesign, allThreeKeysRequired) {
    FlatDesign d;
    d.widthInches = 16;
    d.heightInches = 12;
    d.placement.blackAndWhite = true;
    const json::Value full = encoded(d);
    EXPECT_EQ(keysOf(full), (std::vector<std::string>{"placement", "widthInches", "heightInches"}));
    auto back = json::decode<FlatDesign>(full);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, d);
    EXPECT_EQ(qHash(*back), qHash(d));

    for (const std::string key : {"placement", "widthInches", "heightInches"}) {
        auto missing = json::decode<FlatDesign>(without(full, key));
        ASSERT_FALSE(missing) << key;
        EXPECT_EQ(missing.error().message, "missing required key '" + key + "'");
        EXPECT_FALSE(json::decode<FlatDesign>(withValue(full, key, nullptr))) << key;
    }
    auto nan = json::decode<FlatDesign>(withValue(full, "widthInches", std::numeric_limits<double>::quiet_NaN()));
    ASSERT_FALSE(nan);
    // The full text is the path, a colon and the message.
    EXPECT_EQ(nan.error().text(), QStringLiteral("widthInches: number is not finite"));
}
