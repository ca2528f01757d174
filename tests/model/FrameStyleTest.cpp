/*
 * Checks the frame moulding record: its effective sizes, the price uplift, the glass that fits
 * inside, the swatch file and its JSON form. Most tests start from oak() and change one thing, so
 * a difference in the result comes from that change. Overrides are optionals, and their presence
 * decides which value counts, how the record compares and whether their key is written. Only the
 * swatch test needs the fixture, because it asks for the real frames folder.
 */
#include "model/FrameStyle.h"

#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>
#include <limits>

using namespace corvane;
using corvane::test::keysOf;

namespace {

// Sets the three fields that JSON input must provide and leaves the rest at their defaults, so
// there is no override and no uplift.
FrameStyle oak() {
    FrameStyle f;
    f.name = QStringLiteral("Oak");
    f.swatchPath = QStringLiteral("AB12.jpg");
    f.widthInchesParsed = 1.25;
    return f;
}

class FrameStyleFiles : public test::IsolatedTest {};

}  // namespace

TEST(FrameStyle, widthAndDepthPreferTheOverrides) {
    FrameStyle f = oak();
    EXPECT_EQ(f.widthInches(), 1.25);
    EXPECT_EQ(f.depthInches(), 1.5);
    f.widthInchesOverride = 0.75;
    EXPECT_EQ(f.widthInches(), 0.75);
    // An override of 0 is still an override. Testing the number instead of its presence would
    // wrongly fall back to the parsed 1.25.
    f.widthInchesOverride = 0.0;
    EXPECT_EQ(f.widthInches(), 0.0);
    f.widthInchesOverride = 9.0;  // no bounds here
    EXPECT_EQ(f.widthInches(), 9.0);
    f.depthInchesOverride = 2.25;
    EXPECT_EQ(f.depthInches(), 2.25);
}

// An uplift is either added, 100 and 15 giving 115, or taken as a percentage, 100 and -25 giving
// 75. A price of 0 or less comes back unchanged, so an item without a price does not gain one
// through its frame.
TEST(FrameStyle, upliftAppliesOnlyToAPriceAboveZero) {
    struct Row {
        double price, uplift;
        bool percent;
        double expected;
    };
    const Row rows[] = {
        {100, 15, false, 115},  {100, 10, true, 110}, {0, 15, false, 0},     {0, 10, true, 0},
        {-20, 15, false, -20},  {-20, 10, true, -20}, {100, -20, false, 80}, {100, -25, true, 75},
        {0.01, 5, false, 5.01}, {200, 0, false, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.price << " " << row.uplift << " " << row.percent);
        FrameStyle f = oak();
        f.priceUplift = row.uplift;
        f.upliftIsPercent = row.percent;
        EXPECT_DOUBLE_EQ(f.upliftedPrice(row.price), row.expected);
    }
}

TEST(FrameStyle, glassSizeTakesTwiceTheWidthOffOnlyForARealMoulding) {
    struct Row {
        std::optional<double> widthOverride;
        QSizeF outer, glass;
    };
    const Row rows[] = {
        {std::nullopt, {20, 16}, {17.5, 13.5}},  // parsed width 1.25
        {0.75, {20, 16}, {18.5, 14.5}},
        {0.0, {20, 16}, {20, 16}},   // no width: the glass is the outer size
        {0.01, {20, 16}, {20, 16}},  // not more than 0.01
        {0.02, {20, 16}, {19.96, 15.96}},
        {-1.0, {20, 16}, {20, 16}},
        {9.0, {20, 16}, {2, 0}},  // never below 0
    };
    for (const auto& row : rows) {
        // The -99 marks a row without an override in the trace.
        SCOPED_TRACE(row.widthOverride.value_or(-99));
        FrameStyle f = oak();
        f.widthInchesOverride = row.widthOverride;
        const QSizeF glass = f.glassSize(row.outer);
        EXPECT_DOUBLE_EQ(glass.width(), row.glass.width());
        EXPECT_DOUBLE_EQ(glass.height(), row.glass.height());
    }
}

// Whatever folder the stored path names is dropped, so a path from another machine, or one that
// climbs with "..", still ends in this frames folder. If the last component is empty or "..",
// there is no file. The test creates none of these images, so a returned path does not promise
// that the file exists.
TEST_F(FrameStyleFiles, swatchIsTheLastPathComponentInTheFramesFolder) {
    const QString frames = platform::DataFolders::framesFolder();
    struct Row {
        QString stored;
        std::optional<QString> file;
    };
    const Row rows[] = {
        {QStringLiteral("/Users/a/Library/x/frames/AB12.jpg"), frames + QStringLiteral("/AB12.jpg")},
        {QStringLiteral("AB12.jpg"), frames + QStringLiteral("/AB12.jpg")},
        {QStringLiteral("../../etc/passwd"), frames + QStringLiteral("/passwd")},
        {QString(), std::nullopt},
        {QStringLiteral("/Users/a/.."), std::nullopt},
        {QStringLiteral("frames/"), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.toStdString());
        FrameStyle f = oak();
        f.swatchPath = row.stored;
        EXPECT_EQ(f.swatchFile(), row.file);
    }
}

// Name, swatch and parsed width must be present and not null, whereas the other keys may be null
// and then take their defaults. A key that is present with the wrong type fails the record even if
// it is optional. Numbers too large for a double, such as 1e999, are refused as well.
TEST(FrameStyle, readingRequiresNameSwatchAndWidth) {
    struct Row {
        const char* json;
        bool reads;
    };
    const Row rows[] = {
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5})", true},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":2})", true},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"id":null,"noTileMirror":null,)"
         R"("priceUplift":null,"widthInchesOverride":null,"future":[1]})",
         true},
        {R"({"swatchPath":"a.jpg","widthInchesParsed":1.5})", false},
        {R"({"name":"Oak","widthInchesParsed":1.5})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg"})", false},
        {R"({"name":"Oak","swatchPath":null,"widthInchesParsed":1.5})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":"1.5"})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1e999})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"id":"oak"})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"noTileMirror":1})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"priceUplift":"5"})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"priceUplift":-1e400})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"widthInchesOverride":true})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"depthInchesOverride":"2"})", false},
        {R"({"name":"Oak","swatchPath":"a.jpg","widthInchesParsed":1.5,"upliftIsPercent":"true"})", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.json);
        EXPECT_EQ(json::parse<FrameStyle>(row.json).has_value(), row.reads);
    }

    // The first row and, for the list check at the end, the fifth row (no swatch path) are picked
    // by index, so new rows belong after them.
    const QByteArray minimal = rows[0].json;
    auto a = json::parse<FrameStyle>(minimal);
    auto b = json::parse<FrameStyle>(minimal);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id, b->id);  // a fresh identifier per reading
    EXPECT_EQ(a->widthInchesParsed, 1.5);
    EXPECT_FALSE(a->widthInchesOverride);
    EXPECT_FALSE(a->depthInchesOverride);
    EXPECT_FALSE(a->noTileMirror);
    EXPECT_EQ(a->priceUplift, 0);
    EXPECT_FALSE(a->upliftIsPercent);

    // One bad moulding fails the list that holds it.
    EXPECT_FALSE(json::parse<std::vector<FrameStyle>>("[" + minimal + "," + QByteArray(rows[4].json) + "]"));
}

TEST(FrameStyle, writesOverridesOnlyWhenPresent) {
    FrameStyle f = oak();
    auto plain = json::encode(f);
    ASSERT_TRUE(plain);
    // No override is set, so neither of their keys appears, while false flags and a zero uplift
    // are written all the same.
    EXPECT_EQ(keysOf(*plain), (std::vector<std::string>{"id", "name", "swatchPath", "widthInchesParsed", "noTileMirror",
                                                        "priceUplift", "upliftIsPercent"}));

    f.widthInchesOverride = 0.75;
    f.depthInchesOverride = 2.0;
    f.noTileMirror = true;
    f.priceUplift = 12.5;
    f.upliftIsPercent = true;
    auto full = json::encode(f);
    ASSERT_TRUE(full);
    // The two override keys are not neighbours: the width follows the parsed width, and the depth
    // comes after noTileMirror.
    EXPECT_EQ(keysOf(*full),
              (std::vector<std::string>{"id", "name", "swatchPath", "widthInchesParsed", "widthInchesOverride",
                                        "noTileMirror", "depthInchesOverride", "priceUplift", "upliftIsPercent"}));
    auto text = json::serialize(f);
    ASSERT_TRUE(text);
    EXPECT_EQ(*json::parse<FrameStyle>(*text), f);

    f.widthInchesOverride = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(json::serialize(f));  // would otherwise be written as null
}

TEST(FrameStyle, equalityAndHashCoverEveryField) {
    const FrameStyle base = oak();
    // The variants are copies of base, not new oak() calls, so they share its id and differ only
    // in the field set afterwards.
    FrameStyle same = base;
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));

    FrameStyle mirrored = base;
    mirrored.noTileMirror = true;
    EXPECT_NE(mirrored, base);

    FrameStyle depth = base;
    depth.depthInchesOverride = 1.5;  // the same depth as the default, but a different record
    EXPECT_NE(depth, base);

    // The copy falls together with base, which needs both an equal hash and equality, so four
    // entries leave three.
    const QSet<FrameStyle> set{base, same, mirrored, depth};
    EXPECT_EQ(set.size(), 3);
}
