// The framed 3D model: the pieces of a framed print and of a block, where units stand, the lower limits of
// every size, the rebuild key, and which nodes each input of the design changes.
#include "SceneChecks.h"
#include "render/GlassImages.h"
#include "render/scene3d/FramedModel.h"
#include "render/scene3d/MeshBuilders.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvane;
using namespace corvane::test;

namespace {

// Checks the node tree built for a framed print, a block or an arrangement by measuring it: mesh
// bounds, node transforms, names and materials. framed() and arrangement() make a design,
// buildFramedProduct() turns it into a tree, and piece() and meshSize() read the result, while
// some tests call buildFramedNode() or buildPanelNode() directly to get a piece without its scale
// and tilt. Sizes go in as inches, and the product scales them so that the longer outside measure
// becomes 8. Later tests count calls to the picture callbacks, compare rebuild keys, and diff node
// descriptions to see what one changed input touches.
Frame3DDesign framed(double w, double h, double fw, double fd) {
    Frame3DDesign d;
    d.mode = Frame3DMode::framed;
    d.innerWInches = w;
    d.innerHInches = h;
    d.frameWidthInches = fw;
    d.frameDepthInches = fd;
    d.panelDepthInches = 0.8;
    return d;
}

// Moulding (1 wide, 1.5 deep) and block depth (0.8) are fixed by framed(), and the expected
// numbers below rest on them. The callback holds its own copy of the units, so the design stays
// valid after this function returns.
Frame3DDesign arrangement(Frame3DMode mode, double w, double h, std::vector<Frame3DUnit> units) {
    Frame3DDesign d = framed(w, h, 1, 1.5);
    d.mode = mode;
    d.clusterUnits = [units] { return units; };
    return d;
}

// Returns a reference into the product's children, so the product has to outlive it. A temporary
// product will do only within a single expression.
const SceneNode& piece(const SceneNode& product) { return product.children.at(0); }

// Measures the mesh in its own coordinates, before the node's scale, rotation and position, so the
// results stay in inches even inside a scaled product. The node must have a mesh.
QVector3D meshSize(const SceneNode& node) { return node.mesh->bounds().size(); }

}  // namespace

TEST(FramedModel, FramedPrintPieces) {
    const SceneNode group = buildFramedNode(10, 8, 1, 1.5, QImage(), QImage());
    // Stops the test here on a wrong count, because the lines below index the children directly.
    ASSERT_EQ(group.children.size(), 8u);
    // Bars of length 12 and 10, each lying along its side of the 12 × 10 outside, 1 wide, filling z −1.5…0.
    const struct {
        // The enumerator doubles as the index into the group's children, so reordering either one
        // breaks these lookups.
        FramedChild bar;
        QVector3D min, max;
    } bars[] = {{top, {-6, 4, -1.5f}, {6, 5, 0}},
                {bottom, {-6, -5, -1.5f}, {6, -4, 0}},
                {right, {5, -5, -1.5f}, {6, 5, 0}},
                {left, {-6, -5, -1.5f}, {-5, 5, 0}}};
    for (const auto& b : bars) {
        SCOPED_TRACE(int(b.bar));
        // Measured in the group's space because the bar's own node transform puts it on its side;
        // the mesh bounds alone would not show that.
        const Bounds3D bounds = boundsInParent(group.children[b.bar]);
        EXPECT_TRUE(near(bounds.min, b.min, 1e-4f));
        EXPECT_TRUE(near(bounds.max, b.max, 1e-4f));
    }
    EXPECT_TRUE(near(meshSize(group.children[sheet]), {10, 8, 0}));
    EXPECT_TRUE(near(meshSize(group.children[glass]), {10, 8, 0}));
    EXPECT_TRUE(near(meshSize(group.children[sheen]), {10, 8, 0}));
    // The backing is 0.1 smaller than the 12 × 10 outside, so its edges lie 0.05 inside the
    // moulding's outer edges yet well beyond the 10 × 8 opening.
    EXPECT_TRUE(near(meshSize(group.children[backing]), {11.9f, 9.9f, 0}));

    // Front to back: sheen, glass, photo sheet, backing; only the sheet is named, glass and sheen cast no shadow.
    EXPECT_EQ(group.children[sheet].name, "sheet");
    // Sheet, glass and sheen are measured back from the moulding's front at z = 0. The backing
    // goes with the moulding's depth instead: 1.5 deep puts it at −1.48, 0.02 in front of the
    // back.
    EXPECT_FLOAT_EQ(group.children[sheet].position.z(), -0.28f);
    EXPECT_FLOAT_EQ(group.children[glass].position.z(), -0.06f);
    EXPECT_FLOAT_EQ(group.children[sheen].position.z(), -0.055f);
    EXPECT_FLOAT_EQ(group.children[backing].position.z(), -1.48f);
    // Unnamed pieces cannot be drop targets themselves, which lets a hit pass through sheen and
    // glass to the sheet.
    for (const FramedChild c : {top, glass, sheen, backing}) EXPECT_TRUE(group.children[c].name.isEmpty());
    EXPECT_FALSE(group.children[glass].castsShadow);
    EXPECT_FALSE(group.children[sheen].castsShadow);

    // Without a picture or swatch: a near-white sheet and a dark grey moulding.
    EXPECT_TRUE(group.children[sheet].materials[0]->diffuseImage.isNull());
    EXPECT_EQ(group.children[sheet].materials[0]->diffuse, whiteLevel(0.94));
    EXPECT_EQ(group.children[top].materials[0]->diffuse, whiteLevel(0.15));
    // Glass and sheen use the shared generated images; the backing shows from behind.
    EXPECT_EQ(group.children[glass].materials[0]->reflection.cacheKey(), reflectionImage().cacheKey());
    // Equal cache keys mean the material refers to the same image data, not to a second image with
    // equal pixels.
    EXPECT_EQ(group.children[sheen].materials[0]->diffuseImage.cacheKey(), sheenImage().cacheKey());
    EXPECT_EQ(group.children[sheen].materials[0]->blend, Material3D::Blend::screen);
    EXPECT_TRUE(group.children[backing].materials[0]->doubleSided);
}

TEST(FramedModel, ShallowestMouldingKeepsTheBackingBehindThePhoto) {
    // At depth 0.3 a backing 0.02 in front of the moulding's back would lie at −0.28, exactly in
    // the plane of the photo sheet. It must therefore fall strictly between −0.28 and −0.3.
    const SceneNode group = buildFramedNode(10, 8, 1, 0.3, QImage(), QImage());
    EXPECT_LT(group.children[backing].position.z(), group.children[sheet].position.z());
    EXPECT_GT(group.children[backing].position.z(), -0.3f);
}

TEST(FramedModel, SwatchRepeatsAlongTheBarFromItsOuterCornerWithItsTopOnTheInnerEdge) {
    // The tile length is the swatch's aspect times the moulding width: 200 / 50 × 1 = 4.
    const QImage swatch = quadrantPicture(200, 50);  // tiles 4 moulding widths long
    const SceneNode group = buildFramedNode(10, 8, 1, 1.5, QImage(), swatch);
    const SceneNode& bar = group.children[top];
    const MaterialRef& m = bar.materials[0];
    EXPECT_EQ(m->diffuseImage.cacheKey(), swatch.cacheKey());
    // The 12 long bar needs three tiles, so u runs from 0 to 3 and the image has to repeat past 1.
    EXPECT_TRUE(m->repeat);
    // Every face of the four bars shares one material.
    for (const FramedChild c : {top, bottom, right, left})
        for (const MaterialRef& other : group.children[c].materials) EXPECT_EQ(other, m);
    // The front cap's outer top-left corner and inner edge: u counts tiles from the outer corner.
    const Mesh3D& mesh = *bar.mesh;
    const MeshSubset& front = mesh.subsets[0];
    for (std::uint32_t i = front.firstIndex; i < front.firstIndex + front.indexCount; ++i) {
        const MeshVertex& v = mesh.vertices[mesh.indices[i]];
        // The bar's mesh is centred on x, so the outer corner x = −6 gives u = 0 and x = 6 gives u
        // = 3.
        EXPECT_NEAR(v.uv.x(), (v.position.x() + 6) / 4, 1e-5);
        // The outer edge is y = 0 and the inner edge y = −1, so v rises from 0 to 1 inwards and
        // the swatch's top edge, v = 1, meets the opening.
        EXPECT_NEAR(v.uv.y(), -v.position.y(), 1e-5);
    }
}

TEST(FramedModel, SingleFramedPieceIsScaledTiltedAndStandsOnTheFloor) {
    // One portrait and one landscape print, so that each side in turn is the longer one. Both have
    // an outside length of 20 + 2 = 22, hence the scale 8 / 22.
    for (const auto& [w, h] : {std::pair{16.0, 20.0}, {20.0, 16.0}}) {
        const SceneNode product = buildFramedProduct(framed(w, h, 1, 1.5));
        EXPECT_EQ(product.name, "product");
        ASSERT_EQ(product.children.size(), 1u);
        const SceneNode& node = piece(product);
        EXPECT_FLOAT_EQ(node.scale.x(), float(8.0 / 22));
        const QVector3D leaned = node.rotation.rotatedVector({0, 1, 0});
        EXPECT_NEAR(leaned.z(), -std::sin(0.06), 1e-6);  // the top leans back
        const double s = 8.0 / 22, oh = h + 2;
        // The two long constants are cos 0.06 and sin 0.06. Leaning back makes the bottom back
        // edge the lowest one, so the centre is raised by half the tilted height plus what the 1.5
        // depth adds. For 16 × 20: 3.9928 + 0.0327 + 0.001 ≈ 4.0265.
        EXPECT_NEAR(node.position.y(), 0.5 * oh * s * 0.9982005399352042 + 1.5 * s * 0.059964006479444595 + 0.001,
                    1e-5);
        // The lowest point clears the floor by the spare 0.001 and what the bars' chamfer takes off the corner.
        const Bounds3D world = worldBounds(NodePath{{&product, &node}});
        EXPECT_GT(world.min.y(), 0);
        EXPECT_LT(world.min.y(), 0.002);
        // The tolerance leaves room for the tilt: an upright print measures about 8 cos 0.06 +
        // 0.545 sin 0.06 ≈ 8.02 in height.
        EXPECT_NEAR(std::max(world.size().x(), world.size().y()), 8, 0.1);
    }
}

TEST(FramedModel, SizesBelowTheirLeastAreDrawnAtIt) {
    const SceneNode thin = buildFramedProduct(framed(0.5, 0.5, 0, 0));
    const SceneNode& group = piece(thin);
    EXPECT_TRUE(near(meshSize(group.children[sheet]), {1, 1, 0}));
    // A moulding of 0 × 0 is drawn 0.2 wide and 0.3 deep, so the top bar is 1 + 2 × 0.2 = 1.4
    // long.
    EXPECT_TRUE(near(boundsInParent(group.children[top]).size(), {1.4f, 0.2f, 0.3f}, 1e-4f));

    Frame3DDesign block = framed(0.5, 30, 1, 1);
    block.mode = Frame3DMode::panel;
    block.panelDepthInches = 0;
    const SceneNode panel = buildFramedProduct(block);
    EXPECT_TRUE(near(meshSize(piece(panel).children.at(0)), {1, 30, 0.2f}));
    // A block has no moulding, so its scale comes from the 30 alone and not from 30 + 2.
    EXPECT_FLOAT_EQ(piece(panel).scale.x(), float(8.0 / 30));

    // NaN compares false with every number, so a limit written as a plain comparison could let it
    // through. It has to end up at the least width, 1, like any size that is too small.
    block.innerWInches = std::nan("");
    EXPECT_TRUE(near(meshSize(piece(buildFramedProduct(block)).children.at(0)), {1, 30, 0.2f}));
}

TEST(FramedModel, BlocksByShape) {
    const QImage picture = quadrantPicture(40, 30);
    // A rounded block is built as the plain six-faced box, with its front at z = 0 and its back at
    // −0.8. Its materials are indexed by BoxFace.
    const SceneNode box = buildPanelNode(4, 3, 0.8, picture, CellShape::rounded);
    ASSERT_EQ(box.children.size(), 1u);
    EXPECT_EQ(box.children[0].name, "sheet");
    EXPECT_TRUE(near(boundsInParent(box.children[0]).min, {-2, -1.5f, -0.8f}));
    EXPECT_EQ(box.children[0].materials[std::size_t(BoxFace::front)]->diffuseImage.cacheKey(), picture.cacheKey());
    EXPECT_EQ(box.children[0].materials[std::size_t(BoxFace::back)]->diffuse, whiteLevel(0.5));
    EXPECT_EQ(box.children[0].materials[std::size_t(BoxFace::top)]->diffuse, whiteLevel(0.93));

    const SceneNode oval = buildPanelNode(4, 3, 0.8, picture, CellShape::oval);
    ASSERT_EQ(oval.children.size(), 2u);
    EXPECT_EQ(oval.children[0].name, "sheet");
    // Block and picture are separate nodes here, and both carry the name, so a hit on either one
    // counts as the sheet.
    EXPECT_EQ(oval.children[1].name, "sheet");
    EXPECT_TRUE(near(boundsInParent(oval.children[0]).size(), {4, 3, 0.8f}, 1e-4f));
    // The picture floats 0.006 in front of the block's face; in the same plane the two would
    // compete for the same depth.
    EXPECT_FLOAT_EQ(oval.children[1].position.z(), 0.006f);
    EXPECT_TRUE(near(boundsInParent(oval.children[1]).size(), {4, 3, 0}));

    // Without a picture an oval is only its grey-white block.
    const SceneNode bare = buildPanelNode(4, 3, 0.8, QImage(), CellShape::circle);
    ASSERT_EQ(bare.children.size(), 1u);
    EXPECT_EQ(bare.children[0].materials[0]->diffuse, whiteLevel(0.93));
}

TEST(FramedModel, UnitsStandUprightOnTheArrangementsPlaces) {
    // 30 × 20: s = 8/30; a unit filling the left half is centred at x = −2, y = 1.2 + 20 s / 2.
    const SceneNode product = buildFramedProduct(arrangement(
        Frame3DMode::panels, 30, 20,
        {{QRectF(0, 0, 0.5, 1), {}, CellShape::rectangle}, {QRectF(0.5, 0.5, 0.5, 0.5), {}, CellShape::rectangle}}));
    // The backdrop is child 0, so unit n is child n + 1 while its name keeps the index n.
    ASSERT_EQ(product.children.size(), 3u);
    const SceneNode& backdrop = product.children[0];
    EXPECT_EQ(backdrop.materials[0]->writesColour, false);
    EXPECT_FALSE(backdrop.castsShadow);
    const double s = 8.0 / 30;
    EXPECT_TRUE(near(meshSize(backdrop), {float(30 * s + 10), float(20 * s + 8), 0}));
    // The backdrop stands with its lower edge on y = 0 and lies 0.02 behind the backs of the
    // blocks, which reach 0.8 s deep.
    EXPECT_TRUE(near(backdrop.position, {0, float((20 * s + 8) / 2), float(-0.02 - 0.8 * s)}));

    EXPECT_EQ(product.children[1].name, "unit:0");
    EXPECT_EQ(product.children[2].name, "unit:1");
    // y = 1.2 + 20 × (8 / 30) / 2 = 3.8667, where 1.2 is the height of the arrangement's lower
    // edge above the floor.
    EXPECT_TRUE(near(product.children[1].position, {-2, 3.8666667f, 0}));
    const Bounds3D top = worldBounds(NodePath{{&product, &product.children[1]}});
    EXPECT_NEAR(top.max.y(), 6.5333333, 1e-4);
    EXPECT_NEAR(top.min.y(), 1.2, 1e-4);
    // Units hang straight, unlike the single piece, which leans back by 0.06.
    EXPECT_TRUE(product.children[1].rotation.isIdentity());
}

TEST(FramedModel, TinyUnitsKeepTheirLeastSize) {
    const SceneNode panels = buildFramedProduct(
        arrangement(Frame3DMode::panels, 1, 1, {{QRectF(0, 0, 0.2, 0.3), {}, CellShape::rectangle}}));
    // The unit would measure 0.2 × 0.3 inches; each side is raised to 0.5 separately, so the
    // proportions are not kept.
    EXPECT_TRUE(near(meshSize(panels.children[1].children[0]), {0.5f, 0.5f, 0.8f}));

    // A cluster unit narrower than twice its moulding keeps a glazed area of 0.5.
    const SceneNode cluster = buildFramedProduct(
        arrangement(Frame3DMode::cluster, 10, 10, {{QRectF(0, 0, 0.15, 1), {}, CellShape::rectangle}}));
    const SceneNode& unit = cluster.children[1];
    // The unit is 0.15 × 10 = 1.5 wide, which leaves 1.5 − 2 = −0.5 between the bars and is raised
    // to 0.5. The height is 10 − 2 = 8.
    EXPECT_TRUE(near(meshSize(unit.children[sheet]), {0.5f, 8, 0}));

    const SceneNode empty = buildFramedProduct(arrangement(Frame3DMode::cluster, 10, 10, {}));
    // No units is a valid arrangement and leaves just the backdrop.
    EXPECT_EQ(empty.children.size(), 1u);
}

TEST(FramedModel, PicturesAreAskedForOnlyWhileBuildingAndOnce) {
    int sheetCalls = 0, unitCalls = 0;
    Frame3DDesign d = framed(10, 8, 1, 1.5);
    d.sheet = [&] {
        ++sheetCalls;
        return QImage();
    };
    d.clusterUnits = [&] {
        ++unitCalls;
        return std::vector<Frame3DUnit>{};
    };
    (void)d.params();
    // Making the key must not render a picture, since it is meant to be compared without building
    // anything.
    EXPECT_EQ(sheetCalls + unitCalls, 0);
    buildFramedProduct(d);
    EXPECT_EQ(sheetCalls, 1);
    EXPECT_EQ(unitCalls, 0);
    // From here on only the unit callback may run, so the sheet count has to stay at 1.
    d.mode = Frame3DMode::cluster;
    buildFramedProduct(d);
    EXPECT_EQ(sheetCalls, 1);
    EXPECT_EQ(unitCalls, 1);
}

TEST(FramedModel, RebuildKey) {
    const QImage swatch = quadrantPicture(60, 20);
    Frame3DDesign d = framed(10, 8, 1, 1.5);
    d.frameSwatch = swatch;
    d.contentKey = QStringLiteral("photo A");
    const Frame3DParams base = d.params();
    EXPECT_EQ(base, d.params());

    Frame3DDesign copy = d;
    // Copying a QImage shares its data and keeps its cache key, so the rebuild key stays equal.
    // The copy() row below makes new data, and there the key changes although the pixels match.
    copy.frameSwatch = QImage(swatch);  // the same image, shared
    copy.sheet = [] { return QImage(); };
    EXPECT_EQ(copy.params(), base) << "pictures count only through the content key";

    const std::vector<std::pair<const char*, std::function<void(Frame3DDesign&)>>> changes{
        {"content key", [](Frame3DDesign& x) { x.contentKey = QStringLiteral("photo B"); }},
        {"mode", [](Frame3DDesign& x) { x.mode = Frame3DMode::panel; }},
        {"width below its least", [](Frame3DDesign& x) { x.innerWInches = 0.5; }},
        {"moulding depth", [](Frame3DDesign& x) { x.frameDepthInches = 1.5000001; }},
        {"panel depth", [](Frame3DDesign& x) { x.panelDepthInches = 1; }},
        {"a new swatch with the same pixels", [](Frame3DDesign& x) { x.frameSwatch = x.frameSwatch.copy(); }},
        {"no swatch", [](Frame3DDesign& x) { x.frameSwatch = QImage(); }},
    };
    for (const auto& [name, change] : changes) {
        // Every row starts from the unchanged design, so one change cannot hide behind another.
        Frame3DDesign changed = d;
        change(changed);
        EXPECT_NE(changed.params(), base) << name;
    }
}

TEST(FramedModel, EachInputChangesOnlyItsNodes) {
    // Nodes of a framed product: 0 product, 1 piece, 2…5 bars, 6 sheet, 7 glass, 8 sheen, 9 backing.
    Frame3DDesign base = framed(16, 20, 1, 1.5);
    // One line per node, parents before children, so a child of the piece appears at its
    // FramedChild index plus 2.
    const QStringList before = describeNodes(buildFramedProduct(base));
    const std::vector<std::tuple<const char*, std::function<void(Frame3DDesign&)>, std::vector<int>>> rows{
        {"picture", [](Frame3DDesign& d) { d.sheet = [] { return quadrantPicture(16, 20); }; }, {6}},
        {"swatch", [](Frame3DDesign& d) { d.frameSwatch = quadrantPicture(80, 20); }, {2, 3, 4, 5}},
        {"moulding depth: bars, backing and where the piece stands",
         [](Frame3DDesign& d) { d.frameDepthInches = 2.5; },
         {1, 2, 3, 4, 5, 9}},
        {"panel depth: nothing in framed mode", [](Frame3DDesign& d) { d.panelDepthInches = 3; }, {}},
        {"content key alone: nothing drawn differs", [](Frame3DDesign& d) { d.contentKey = 7; }, {}},
    };
    for (const auto& [name, change, expected] : rows) {
        Frame3DDesign d = base;
        change(d);
        // The depth row follows from the geometry: the backing sits near the moulding's back and
        // the standing height includes the depth, while sheet, glass and sheen keep fixed
        // distances from the front. The last two rows do alter the rebuild key, so a changed key
        // need not mean a changed drawing.
        EXPECT_EQ(changedLines(before, describeNodes(buildFramedProduct(d))), expected) << name;
    }
}
