// Framed units and clusters: the unit's openings, per-unit mounts, shadows, and a three-unit golden.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "render/FramedUnit.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace corvane;
using namespace corvane::test;

namespace {

// `rect` is in fractions of the cluster's size. Leaving `mount` out gives the unit the cluster's
// mount, which is not the same as passing 0.
RenderedCell cell(int id, QRectF rect, QImage image, std::optional<double> mount = std::nullopt) {
    RenderedCell c;
    c.id = id;
    c.rect = rect;
    c.image = std::move(image);
    c.mountInches = mount;
    return c;
}

// A 30 x 16 in cluster with a 1.5 in mount and a 0.75 in moulding. Its cells cover the three mount
// cases: the cluster's, one of their own, and an explicit 0.
ClusterRender threeUnits(double ppi) {
    ClusterRender cluster{{30, 16}, 1.5, 0.75, mouldingSwatch(120, 30), {}, ppi, keylineMount(false)};
    cluster.cells = {cell(0, {0, 0.05, 0.3, 0.9}, portraitPhoto()),
                     cell(1, {0.35, 0.2, 0.3, 0.6}, landscapePhoto(), 0.5),
                     cell(2, {0.7, 0.05, 0.3, 0.9}, portraitPhoto(), 0)};
    cluster.cells[2].placement.blackAndWhite = true;
    return cluster;
}

}  // namespace

// The opening is the outer size less the moulding on both sides, and the aperture is the opening
// less the mount on both sides. Width and height stop at 0 separately: with a moulding of 40, 100
// x 80 leaves 20 x 0, and a mount of 5 then leaves 10 x 0.
TEST(FramedUnit, openingsExamples) {
    struct Row {
        const char* what;
        QSizeF outer;
        double frame, mount;
        QSizeF opening, aperture;
    } rows[] = {
        {"moulding and mount", {100, 80}, 10, 5, {80, 60}, {70, 50}},
        {"mount 0: the window is the opening", {100, 80}, 10, 0, {80, 60}, {80, 60}},
        {"moulding half the height or more collapses the height", {100, 80}, 40, 5, {20, 0}, {10, 0}},
        {"mount wider than the opening", {100, 80}, 10, 50, {80, 60}, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const FramedUnit unit{row.outer, row.frame, row.mount, {}, {}, {}, creamMount(), 72};
        EXPECT_EQ(unit.opening(), row.opening);
        EXPECT_EQ(unit.aperture(), row.aperture);
    }
    // The depth grows with the scale, 0.06 × 72 = 4.32, but 0.06 × 10 = 0.6 is raised to 1. The
    // extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_DOUBLE_EQ((FramedUnit{{}, 0, 0, {}, {}, {}, creamMount(), 10}.bevelShadowDepth()), 1.0);
    EXPECT_DOUBLE_EQ((FramedUnit{{}, 0, 0, {}, {}, {}, creamMount(), 72}.bevelShadowDepth()), 4.32);
}

TEST(FramedUnit, withoutSwatchTheBoardStaysInsetAndCollapsedUnitsShowOnlyTheMoulding) {
    const QColor backdrop(236, 232, 226);
    const QImage bare = renderPicture({100, 80}, 1, [](QPainter& p) {
        paintFramedUnit(p, QRectF(0, 0, 100, 80),
                        FramedUnit{{100, 80}, 10, 5, {}, landscapePhoto(), {}, creamMount(), 72}, {});
    });
    // The moulding takes x from 0 to 10 and the mount from 10 to 15, so x = 5 and x = 12 sample
    // one each.
    EXPECT_EQ(bare.pixelColor(5, 40), backdrop);            // the moulding's band stays transparent
    EXPECT_EQ(bare.pixelColor(12, 40), creamMount().fill);  // the board starts inside it

    // A moulding at least half as wide as the unit: only the moulding remains.
    const QImage collapsed = renderPicture({100, 80}, 1, [](QPainter& p) {
        // 40 is half of the height, 80, so the opening has no height although 20 of width remain.
        // With no swatch either, the result must equal a picture on which nothing was drawn.
        paintFramedUnit(p, QRectF(0, 0, 100, 80),
                        FramedUnit{{100, 80}, 40, 5, {}, landscapePhoto(), {}, keylineMount(true), 72}, {});
    });
    EXPECT_EQ(collapsed, renderPicture({100, 80}, 1, [](QPainter&) {}));
}

TEST(ClusterRender, layoutExamples) {
    const ClusterRender cluster = threeUnits(10);
    EXPECT_EQ(cluster.size(), QSizeF(300, 160));
    // The cell's fractions times 300 x 160: 0.35 × 300 = 105, 0.2 × 160 = 32, 0.3 × 300 = 90 and
    // 0.6 × 160 = 96.
    EXPECT_EQ(cluster.unitRect(1), QRectF(105, 32, 90, 96));
    EXPECT_DOUBLE_EQ(cluster.unit(0).mount, 15);  // the cluster's mount
    EXPECT_DOUBLE_EQ(cluster.unit(1).mount, 5);   // the cell's own
    EXPECT_DOUBLE_EQ(cluster.unit(2).mount, 0);   // a cell's own 0 means no mount
    EXPECT_DOUBLE_EQ(cluster.unit(0).frameWidth, 7.5);
    EXPECT_DOUBLE_EQ(cluster.unit(0).ppi, 10);
    EXPECT_DOUBLE_EQ(threeUnits(72).unitShadow().radius, 7.2);
    EXPECT_EQ(threeUnits(72).unitShadow().offset, QPointF(0, 2));
    // QColor holds alpha in whole steps, so 0.25 may come back slightly off.
    EXPECT_NEAR(threeUnits(72).unitShadow().color.alphaF(), 0.25, 1e-3);
}

TEST(ClusterRender, golden) {
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("cluster-three-units"), {320, 180},
        [](QPainter& p) {
            // At 10 points per inch the cluster is 300 x 160, which leaves 20 points spare each
            // way in the target.
            paintCluster(p, QRectF(0, 0, 320, 180), threeUnits(10), RenderContext{1.2, true, 0});
        },
        shapesOnly));
}
