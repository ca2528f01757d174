// Drop targets on the framed model: units before sheets, the sheet behind the glass, points at the corners,
// and the unit names that count.
#include "SceneChecks.h"
#include "render/scene3d/DropTarget.h"
#include "render/scene3d/FramedModel.h"
#include "render/scene3d/MeshBuilders.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

SceneHit hit(const NodePath& path, const QVector3D& local = {}) { return {path.nodes, local}; }

}  // namespace

TEST(DropTarget, UnitNames) {
    const struct {
        const char* name;
        std::optional<qint64> index;
    } rows[] = {{"unit:2", 2},
                {"unit:0", 0},
                {"unit:+3", 3},
                {"unit:-1", -1},
                {"unit:9223372036854775807", std::numeric_limits<qint64>::max()},
                {"unit:-9223372036854775808", std::numeric_limits<qint64>::min()},
                {"unit:9223372036854775808", std::nullopt},
                {"unit:", std::nullopt},
                {"unit:+", std::nullopt},
                {"unit:+-1", std::nullopt},
                {"unit: 1", std::nullopt},
                {"unit:1a", std::nullopt},
                {"unit:١", std::nullopt},
                {"Unit:1", std::nullopt},
                {"sheet", std::nullopt}};
    for (const auto& row : rows) EXPECT_EQ(unitIndex(QString::fromUtf8(row.name)), row.index) << row.name;
}

TEST(DropTarget, SingleFramedPiece) {
    const SceneNode product = buildFramedProduct([] {
        Frame3DDesign d;
        d.innerWInches = 10;
        d.innerHInches = 8;
        d.frameWidthInches = 1;
        d.frameDepthInches = 1.5;
        return d;
    }());
    const NodePath glassPath = pathTo(product, {0, glass}), sheenPath = pathTo(product, {0, sheen});
    const NodePath sheetPath = pathTo(product, {0, sheet}), barPath = pathTo(product, {0, top});
    const NodePath backingPath = pathTo(product, {0, backing});

    // Through sheen and glass (unnamed) to the sheet behind them.
    const std::vector<SceneHit> throughGlass{hit(sheenPath), hit(glassPath), hit(sheetPath, {0, 0, 0}),
                                             hit(backingPath)};
    EXPECT_EQ(dropTarget(throughGlass), Frame3DDropTarget::sheetPoint({0.5, 0.5}));
    EXPECT_EQ(dropTarget(std::vector{hit(sheetPath, {-5, 4, 0})}), Frame3DDropTarget::sheetPoint({0, 0}));
    EXPECT_EQ(dropTarget(std::vector{hit(sheetPath, {5, -4, 0})}), Frame3DDropTarget::sheetPoint({1, 1}));
    EXPECT_EQ(dropTarget(std::vector{hit(sheetPath, {2.5, 2, 0})}), Frame3DDropTarget::sheetPoint({0.75, 0.25}));
    // A hit a hair outside the sheet is held to its edge.
    EXPECT_EQ(dropTarget(std::vector{hit(sheetPath, {5.01f, -4.01f, 0})}), Frame3DDropTarget::sheetPoint({1, 1}));
    // Moulding, backing and anything else: nothing.
    EXPECT_EQ(dropTarget(std::vector{hit(barPath), hit(backingPath)}), Frame3DDropTarget::none());
    EXPECT_EQ(dropTarget(std::vector<SceneHit>{}), Frame3DDropTarget::none());
}

TEST(DropTarget, BlockSideFaceGivesTheEdge) {
    const SceneNode block = buildPanelNode(4, 3, 0.8, QImage(), CellShape::rectangle);
    const NodePath box = pathTo(block, {0});
    // The right-hand side face of a block, whose box is the sheet: x = 1.
    EXPECT_EQ(dropTarget(std::vector{hit(box, {2, 0, 0.1f})}), Frame3DDropTarget::sheetPoint({1, 0.5}));
}

TEST(DropTarget, ClusterUnitsWinOverSheetsAndTheBackdropIsNothing) {
    Frame3DDesign d;
    d.mode = Frame3DMode::cluster;
    d.innerWInches = 30;
    d.innerHInches = 20;
    d.frameWidthInches = 1;
    d.frameDepthInches = 1.5;
    d.clusterUnits = [] {
        return std::vector<Frame3DUnit>{{QRectF(0, 0, 0.5, 1), {}, CellShape::rectangle},
                                        {QRectF(0.5, 0, 0.5, 1), {}, CellShape::rectangle}};
    };
    const SceneNode product = buildFramedProduct(d);
    for (const int part : {top, sheet, glass, backing}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(dropTarget(std::vector{hit(pathTo(product, {2, part}))}), Frame3DDropTarget::unitIndex(1));
    }
    // The nearest unit wins even when a sheet comes first along the ray.
    SceneNode loose;
    loose.name = QStringLiteral("sheet");
    loose.mesh = std::make_shared<Mesh3D>(Mesh3D{});
    EXPECT_EQ(dropTarget(std::vector{hit(NodePath{{&loose}}), hit(pathTo(product, {1, sheet}))}),
              Frame3DDropTarget::unitIndex(0));
    EXPECT_EQ(dropTarget(std::vector{hit(pathTo(product, {0}))}), Frame3DDropTarget::none());

    // A name that only looks like a unit is passed over for its parent's.
    SceneNode outer;
    outer.name = QStringLiteral("unit:4");
    SceneNode& inner = outer.add(SceneNode{});
    inner.name = QStringLiteral("unit:x");
    EXPECT_EQ(dropTarget(std::vector{hit(NodePath{{&outer, &outer.children[0]}})}), Frame3DDropTarget::unitIndex(4));
}

TEST(DropTarget, SheetsTooThinToMeasureArePassedOver) {
    SceneNode thin = meshNode(QStringLiteral("sheet"), planeMesh(0.005, 4), Material3D::lambert(Qt::white));
    SceneNode good = meshNode(QStringLiteral("sheet"), planeMesh(2, 2), Material3D::lambert(Qt::white));
    SceneNode group;
    group.name = QStringLiteral("sheet");  // named, but without a mesh
    EXPECT_EQ(
        dropTarget(std::vector{hit(NodePath{{&group}}), hit(NodePath{{&thin}}), hit(NodePath{{&good}}, {1, 1, 0})}),
        Frame3DDropTarget::sheetPoint({1, 0}));
}
