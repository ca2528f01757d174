/*
 * Checks the layout record from both sides: how it is read from and written to JSON, and what its
 * price and rotation functions compute. Most tests are tables of inputs beside expected results,
 * with the row's index or input put into the failure message. Records built in code are encoded,
 * compared by key order and decoded back, while rejected JSON is judged by the path in its error.
 * The tests share no state and can run in any order.
 */
#include "model/CustomLayout.h"

#include "DesignTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using corvane::test::encoded;
using corvane::test::expectRect;
using corvane::test::keysOf;

namespace {

// A new id per call keeps two bands distinguishable even when their limit and price are the same.
PriceBand band(double upTo, double price) { return PriceBand{QUuid::createUuid(), upTo, price}; }

}  // namespace

TEST(CustomLayout, emptyObjectReadsAsDefaults) {
    // The same text is read twice because one read cannot show that the id is made afresh: a fixed
    // default id would pass the null check, yet leave a and b equal.
    auto a = json::parse<CustomLayout>("{}");
    auto b = json::parse<CustomLayout>("{}");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, QStringLiteral("Untitled"));
    EXPECT_EQ(a->kind, ProductKind::collage);
    EXPECT_EQ(a->aspectW, 1);
    EXPECT_EQ(a->aspectH, 1);
    EXPECT_TRUE(a->cells.empty());
    EXPECT_TRUE(a->texts.empty());
    EXPECT_FALSE(a->lockSize);
    // The locked size has defaults of its own even while lockSize is off, so both numbers are
    // present before the lock is used.
    EXPECT_EQ(a->lockedWidthInches, 30);
    EXPECT_EQ(a->lockedHeightInches, 20);
    EXPECT_FALSE(a->transparentBackground);
    EXPECT_EQ(a->defaultMountInches, 1.5);
    EXPECT_EQ(a->price, 0);
    EXPECT_TRUE(a->priceBands.empty());
    EXPECT_EQ(a->bandRule, BandRule::longestEdge);
    EXPECT_FALSE(a->defaultFrameID);
    EXPECT_FALSE(a->id.isNull());
    EXPECT_NE(a->id, b->id);

    auto cell = json::parse<LayoutCell>("{}");
    ASSERT_TRUE(cell);
    // QRectF compares with a small tolerance, so decimals such as 0.3 need not match to the last
    // bit here.
    EXPECT_EQ(cell->rect(), QRectF(0, 0, 0.3, 0.3));
    EXPECT_EQ(cell->shape, CellShape::rectangle);
    EXPECT_FALSE(cell->mountInches);

    auto text = json::parse<LayoutText>("{}");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->rect(), QRectF(0.1, 0.1, 0.4, 0.12));
    EXPECT_EQ(text->fontName, QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(text->sizeFraction, 0.06);
    EXPECT_EQ(text->sizeFraction2, 0.7);
    EXPECT_EQ(text->colorHex, QStringLiteral("#000000"));
    EXPECT_EQ(text->alignment, TextAlign::center);
    EXPECT_EQ(text->lines, 2);
    EXPECT_EQ(text->placeholder, QStringLiteral("Your text"));
}

// The rule reduces the size to one measure: the longest edge, width plus height, or width times
// height. The band with the smallest limit that reaches the measure sets the price, whatever the
// stored order. For 10.001 by 8 the limit 10 is too small, so the band up to 20 applies and gives
// 200, although 30 would reach as well. Without bands the fixed price counts, but only when it is
// above 0.
TEST(CustomLayout, priceByBandsOrFixedPrice) {
    const std::vector<PriceBand> mixed{band(20, 200), band(10, 100), band(30, 300)};
    const struct {
        std::vector<PriceBand> bands;
        BandRule rule;
        double fixed;
        double width, height;
        // Empty means that there is no price at all, which is not the same as the 0 a band may
        // give.
        std::optional<double> expected;
    } rows[] = {
        {mixed, BandRule::longestEdge, 0, 10, 8, 100},
        {mixed, BandRule::longestEdge, 0, 10.00005, 8, 100},  // within 0.0001 of the limit
        {mixed, BandRule::longestEdge, 0, 10.001, 8, 200},
        {mixed, BandRule::longestEdge, 0, 40, 8, 300},                       // larger than every band: the largest
        {mixed, BandRule::longestEdge, 45, 8, 10, 100},                      // bands win over the fixed price
        {{band(22, 1), band(30, 2)}, BandRule::unitedInches, 0, 12, 10, 1},  // measures 22
        {{band(22, 1), band(30, 2)}, BandRule::unitedInches, 0, 12, 10.01, 2},
        {{band(119, 1), band(120, 2), band(500, 3)}, BandRule::area, 0, 12, 10, 2},  // measures 120
        {{band(20, 7), band(20, 9)}, BandRule::longestEdge, 0, 15, 5, 7},            // same limit: stored first wins
        {{band(20, 0)}, BandRule::longestEdge, 45, 15, 5, 0},                        // a band price of 0 is a price
        {{}, BandRule::longestEdge, 45, 100, 100, 45},
        {{}, BandRule::longestEdge, 45, 1, 1, 45},
        {{}, BandRule::longestEdge, 0, 10, 8, std::nullopt},
        {{}, BandRule::longestEdge, -5, 10, 8, std::nullopt},
    };
    int i = 0;
    for (const auto& row : rows) {
        CustomLayout layout;
        layout.priceBands = row.bands;
        layout.bandRule = row.rule;
        layout.price = row.fixed;
        // Copied before the call, since mixed holds its limits out of order (20, 10, 30) and a
        // sort in place would change the layout's own list.
        const auto stored = layout.priceBands;
        EXPECT_EQ(layout.priceFor(row.width, row.height), row.expected) << "row " << i;
        EXPECT_EQ(layout.priceBands, stored) << "row " << i;  // pricing never reorders the stored bands
        ++i;
    }
}

// A quarter turn maps x to 1 - y - height and y to the old x, and swaps the extents: here x
// becomes 1 - 0.2 - 0.4 = 0.4 and y becomes 0.1. At 180 degrees both corners are mirrored, giving
// 1 - 0.1 - 0.3 = 0.6 and 1 - 0.2 - 0.4 = 0.4, with the extents kept.
TEST(CustomLayout, rotateUnitRect) {
    const QRectF r(0.1, 0.2, 0.3, 0.4);
    const struct {
        QRectF rect;
        std::int64_t degrees;
        QRectF expected;
    } rows[] = {
        {r, 90, QRectF(0.4, 0.1, 0.4, 0.3)},
        {r, 180, QRectF(0.6, 0.4, 0.3, 0.4)},
        {r, 270, QRectF(0.2, 0.6, 0.4, 0.3)},
        {r, 0, r},
        {r, 45, r},
        {r, -90, r},  // only the three exact values turn
        {r, 360, r},
        {r, 450, r},
        {QRectF(0.4, 0.6, -0.3, -0.4), 0, r},  // negative extents are normalised first
        {QRectF(0.4, 0.6, -0.3, -0.4), 90, QRectF(0.4, 0.1, 0.4, 0.3)},
    };
    // Angles such as 450 or -90 come back unturned, so a caller must pass them through
    // normalizedRotation first, which makes them 90 and 270.
    for (const auto& row : rows)
        expectRect(rotateUnitRect(row.rect, row.degrees), row.expected, std::to_string(row.degrees));

    // Four quarter turns bring a rectangle back.
    QRectF turned = r;
    // The corner travels from (0.1, 0.2) to (0.4, 0.1), (0.6, 0.4), (0.2, 0.6) and back to (0.1,
    // 0.2). Rounding errors can add up over the turns, hence the tolerant comparison afterwards.
    for (int i = 0; i < 4; ++i) turned = rotateUnitRect(turned, 90);
    expectRect(turned, r, "four turns");
}

// The C++ remainder keeps the sign of the dividend, so -450 leaves -90 and needs 360 added to give
// 270. The lowest 64-bit value leaves -8, hence 352; it has no positive counterpart in the type,
// so negating it first would overflow.
TEST(CustomLayout, normalizedRotationIsATrueModulo) {
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {0, 0},     {90, 90},    {359, 359}, {360, 0},    {450, 90}, {720, 0},
        {-90, 270}, {-180, 180}, {-360, 0},  {-450, 270}, {-1, 359}, {std::numeric_limits<std::int64_t>::min(), 352},
    };
    for (const auto& [in, out] : rows) EXPECT_EQ(normalizedRotation(in), out) << in;
}

// The default cell and text leave the optionals unset, so the first half pins the key lists
// without them. The comparison is by vector, which makes the order of the keys part of the
// expectation.
TEST(CustomLayout, writesEveryKeyButAbsentOptionals) {
    CustomLayout layout;
    layout.cells.push_back(LayoutCell{});
    layout.texts.push_back(LayoutText{});
    const json::Value v = encoded(layout);
    EXPECT_EQ(keysOf(v),
              (std::vector<std::string>{"id", "name", "kind", "aspectW", "aspectH", "cells", "texts", "lockSize",
                                        "lockedWidthInches", "lockedHeightInches", "transparentBackground",
                                        "defaultMountInches", "price", "priceBands", "bandRule"}));
    EXPECT_EQ(v["kind"], "Collage");
    EXPECT_EQ(keysOf(v["cells"][0]),
              (std::vector<std::string>{"id", "x", "y", "w", "h", "shape", "aspectW", "aspectH"}));
    EXPECT_EQ(keysOf(v["texts"][0]),
              (std::vector<std::string>{"id", "x", "y", "w", "h", "fontName", "sizeFraction", "sizeFraction2",
                                        "colorHex", "alignment", "bold", "italic", "lines", "placeholder"}));

    // From here the optionals are set and the enums moved off their defaults, so that a value lost
    // on the way out or back makes the decoded layout unequal.
    layout.defaultFrameID = QUuid::createUuid();
    layout.cells[0].mountInches = 0.75;
    layout.cells[0].shape = CellShape::circle;
    layout.texts[0].alignment = TextAlign::trailing;
    layout.priceBands = {band(20, 60)};
    layout.kind = ProductKind::artPanel;
    const json::Value full = encoded(layout);
    EXPECT_EQ(keysOf(full).back(), "defaultFrameID");
    EXPECT_EQ(keysOf(full["cells"][0]).back(), "mountInches");
    auto back = json::decode<CustomLayout>(full);
    // The streamed error() is evaluated only when the assertion fails, so a successful result is
    // never asked for its error.
    ASSERT_TRUE(back) << back.error().text().toStdString();
    EXPECT_EQ(*back, layout);
    EXPECT_EQ(qHash(*back), qHash(layout));
}

// Paths count list entries from 0 and go down to the offending key. Enum texts must match exactly,
// including case; null on the keys tried here reads like an absent key, and an unknown key is
// ignored.
TEST(CustomLayout, readingRules) {
    struct Row {
        const char* json;
        std::optional<std::string> failurePath;  // absent: reads
    };
    const Row rows[] = {
        {R"({"cells":[{"shape":"square"}]})", "cells[0].shape"},
        {R"({"cells":[{"shape":"Circle"}]})", "cells[0].shape"},
        {R"({"cells":[{},{"x":"0.5"}]})", "cells[1].x"},
        {R"({"texts":[{"alignment":"left"}]})", "texts[0].alignment"},
        {R"({"texts":[{"lines":1.5}]})", "texts[0].lines"},
        {R"({"texts":[{"lines":true}]})", "texts[0].lines"},
        {R"({"priceBands":[{"upTo":"20"}]})", "priceBands[0].upTo"},
        {R"({"bandRule":"longest"})", "bandRule"},
        {R"({"kind":"Frame"})", "kind"},
        {R"({"defaultFrameID":"x"})", "defaultFrameID"},
        {R"({"cells":{}})", "cells"},
        {R"({"kind":null,"cells":null,"bandRule":null})", std::nullopt},
        {R"({"kind":"Art Panel"})", std::nullopt},
        {R"({"cells":[{"shape":"oval","mountInches":null}],"extra":1})", std::nullopt},
    };
    for (const auto& row : rows) {
        auto layout = json::parse<CustomLayout>(row.json);
        if (row.failurePath) {
            // This has to stop the test when a row reads after all, because the next line needs a
            // result that holds an error.
            ASSERT_FALSE(layout) << row.json;
            EXPECT_EQ(layout.error().path, *row.failurePath) << row.json;
        } else {
            EXPECT_TRUE(layout) << row.json << ": " << layout.error().text().toStdString();
        }
    }
    EXPECT_EQ(json::parse<CustomLayout>(R"({"kind":null})")->kind, ProductKind::collage);
    EXPECT_EQ(json::parse<CustomLayout>(R"({"kind":"Art Panel"})")->kind, ProductKind::artPanel);
}

TEST(CustomLayout, nonFiniteNumbersFailReadingAndWriting) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    json::Value v = json::Value::object();
    // A hand-built tree with a single cell goes straight to decode, so the rejection comes from
    // reading the record and not from parsing text.
    v["cells"] = json::Value::array({json::Value{{"w", nan}}});
    auto read = json::decode<CustomLayout>(v);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().text(), QStringLiteral("cells[0].w: number is not finite"));

    CustomLayout layout;
    layout.priceBands = {band(std::numeric_limits<double>::infinity(), 10)};
    auto written = json::encode(layout);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().path, "priceBands[0].upTo");
}
