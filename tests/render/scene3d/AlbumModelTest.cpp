// The album 3D model: proportions, the box and where the album lies in it, the cover's material in order of
// preference, the cover picture, the rebuild key, and which nodes each input changes.
#include "SceneChecks.h"
#include "render/scene3d/AlbumModel.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Each part gets a colour of its own, so a part drawn in another's colour can be told apart.
// Photos, textures and the ribbon are left unset for the tests to add.
Album3DDesign album(double aspect, bool spine, AlbumBoxMode box) {
    Album3DDesign d;
    d.aspect = aspect;
    d.showSpine = spine;
    d.boxMode = box;
    d.coverColour = QColor(120, 30, 40);
    d.spineColour = QColor(20, 20, 20);
    d.ribbonColour = QColor(200, 180, 60);
    d.boxColour = QColor(60, 90, 120);
    return d;
}

// The box's tray comes first among the product's children, which moves the album from index 0 to 1
// when there is a box. The pointer leads into the product and is valid only as long as the product
// is.
const SceneNode* albumGroup(const SceneNode& product, const Album3DDesign& d) {
    return &product.children.at(d.boxMode == AlbumBoxMode::none ? 0 : 1);
}

/// The cover face: the album group's last child.
const SceneNode& coverFace(const SceneNode& product, const Album3DDesign& d) {
    return albumGroup(product, d)->children.back();
}

}  // namespace

TEST(AlbumModel, ProportionsFollowTheAspect) {
    // The longer side is 8 and the other follows the aspect, so 0.75 gives 6 by 8. Aspects below
    // 0.4 count as 0.4, which makes both 0.25 and 0 come out as 0.4 × 8 = 3.2 wide; a wide aspect
    // of 4 is still taken as it is.
    const struct {
        double aspect, w, h;
    } rows[] = {{1.5, 8, 8 / 1.5}, {1, 8, 8}, {0.75, 6, 8}, {0.25, 3.2, 8}, {0, 3.2, 8}, {4, 8, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.aspect);
        const Album3DDesign d = album(row.aspect, false, AlbumBoxMode::none);
        const AlbumDimensions dims = AlbumDimensions::of(d);
        EXPECT_DOUBLE_EQ(dims.W, row.w);
        EXPECT_DOUBLE_EQ(dims.H, row.h);
        const SceneNode product = buildAlbumProduct(d);
        const Bounds3D block = boundsInParent(albumGroup(product, d)->children[0]);
        // Width runs along x, thickness along y and height along z, because the album lies flat.
        // The thickness of 0.55 does not depend on the aspect.
        EXPECT_TRUE(near(block.size(), {float(row.w), 0.55f, float(row.h)}, 1e-4f));
        EXPECT_NEAR(block.min.y(), 0, 1e-6) << "without a box the album lies on the floor";
    }
}

TEST(AlbumModel, BoxFitsTheAlbumWithClearanceAllRound) {
    const Album3DDesign plain = album(1.5, false, AlbumBoxMode::clear);
    const Album3DDesign spined = album(1.5, true, AlbumBoxMode::clear);
    const AlbumDimensions a = AlbumDimensions::of(plain), b = AlbumDimensions::of(spined);
    // The spine roll sticks out to the left of the block, and the box grows by 0.275 to take it
    // in.
    EXPECT_NEAR(b.BW - a.BW, 0.275, 1e-12);

    const SceneNode product = buildAlbumProduct(spined);
    const NodePath tray = pathTo(product, {0});
    const NodePath group = pathTo(product, {1});
    // The album moves right by half of the extra width, 0.275 / 2 = 0.1375. Without this shift the
    // roll's side would have less clearance than the other.
    EXPECT_FLOAT_EQ(group.node().position.x(), 0.1375f);
    // Walls: 1.04 wide, standing on the slab from 0.28 to 0.9, their outer faces on the slab's edges.
    const Bounds3D front = worldBounds(pathTo(product, {0, 1}));
    const Bounds3D back = worldBounds(pathTo(product, {0, 2}));
    const Bounds3D right = worldBounds(pathTo(product, {0, 3}));
    const Bounds3D left = worldBounds(pathTo(product, {0, 4}));
    // The front is the positive z side. The slab takes up 0.28 of the height and the walls the
    // other 0.62, which together give the tray's 0.9.
    EXPECT_TRUE(near(front.min, {float(-b.BW / 2), 0.28f, float(b.BL / 2 - 1.04)}, 1e-4f));
    EXPECT_TRUE(near(front.max, {float(b.BW / 2), 0.9f, float(b.BL / 2)}, 1e-4f));
    EXPECT_TRUE(near(back.min, {float(-b.BW / 2), 0.28f, float(-b.BL / 2)}, 1e-4f));
    EXPECT_NEAR(back.max.z(), -b.BL / 2 + 1.04, 1e-4);
    EXPECT_NEAR(right.min.x(), b.BW / 2 - 1.04, 1e-4);
    EXPECT_NEAR(left.max.x(), -b.BW / 2 + 1.04, 1e-4);
    EXPECT_TRUE(near(worldBounds(tray).size(), {float(b.BW), 0.9f, float(b.BL)}, 1e-4f));

    // The spine roll's outer side and the block's right edge lie 0.12 inside the rim.
    const Bounds3D roll = worldBounds(pathTo(product, {1, 2}));
    const Bounds3D block = worldBounds(pathTo(product, {1, 0}));
    // The gap is measured between the inner faces of the walls, so it holds only if the box's
    // width, the wall's thickness and the album's shift agree with each other.
    EXPECT_NEAR(roll.min.x() - left.max.x(), 0.12, 1e-4);
    EXPECT_NEAR(right.min.x() - block.max.x(), 0.12, 1e-4);
    EXPECT_NEAR(block.min.y(), 0.28, 1e-5) << "the album lies on the box's base";
}

TEST(AlbumModel, BoxModes) {
    const Album3DDesign none = album(1, false, AlbumBoxMode::none);
    EXPECT_EQ(buildAlbumProduct(none).children.size(), 1u);

    const Album3DDesign solid = album(1, false, AlbumBoxMode::solid);
    const SceneNode solidProduct = buildAlbumProduct(solid);
    // The order is tray, album, lid. Other tests and the helpers above address these nodes by
    // index, so a new node placed between them would break them.
    ASSERT_EQ(solidProduct.children.size(), 3u);
    const SceneNode& lid = solidProduct.children[2];
    const AlbumDimensions d = AlbumDimensions::of(solid);
    // The solid lid stands beside the box, 1.4 beyond its right edge, and is raised by 0.36 of the
    // box's length.
    EXPECT_TRUE(near(lid.position, {float(d.BW / 2 + 1.4), float(0.36 * d.BL), 0}));
    // The lid is turned by 180° / 2.35, about 76.6°. Its own x axis then points upwards with a y
    // part of sin 76.6°, about 0.973.
    EXPECT_NEAR(lid.rotation.rotatedVector({1, 0, 0}).y(), std::sin(M_PI / 2.35), 1e-6) << "standing almost upright";
    EXPECT_TRUE(lid.children[0].castsShadow);

    const Album3DDesign clear = album(1, false, AlbumBoxMode::clear);
    const SceneNode clearProduct = buildAlbumProduct(clear);
    const SceneNode& glassLid = clearProduct.children.at(2);
    // The six are the glass, its sheen and four posts, in this order.
    ASSERT_EQ(glassLid.children.size(), 6u);
    const SceneNode& glass = glassLid.children[0];
    // A clear lid that cast a shadow would darken the album it is meant to show; the solid lid
    // above does cast one.
    EXPECT_FALSE(glass.castsShadow);
    EXPECT_NEAR(boundsInParent(glass).min.y(), 0.9, 1e-5) << "resting on the rim";
    EXPECT_EQ(glass.materials[0]->lighting, Material3D::Lighting::blinn);
    EXPECT_TRUE(glass.materials[0]->doubleSided);
    // The sheen is a see-through layer. If it wrote depth, things behind it that are drawn later
    // would be hidden.
    EXPECT_FALSE(glassLid.children[1].materials[0]->writesDepth);
    // The posts stand on the middle of the rim: the walls are 1.04 wide, so their middle is 0.52
    // in from the outer edge. Their centres at 0.965 are 0.065 above the rim.
    const float px = float(d.BW / 2 - 0.52), pz = float(d.BL / 2 - 0.52);
    const QVector3D posts[] = {{px, 0.965f, pz}, {px, 0.965f, -pz}, {-px, 0.965f, pz}, {-px, 0.965f, -pz}};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(glassLid.children[2 + i].position, posts[i], 1e-4f)) << i;
}

TEST(AlbumModel, SpineBandAndCoverFaceLieJustAboveTheBlock) {
    const Album3DDesign d = album(1.5, true, AlbumBoxMode::none);
    const AlbumDimensions dims = AlbumDimensions::of(d);
    const SceneNode product = buildAlbumProduct(d);
    const SceneNode& group = *albumGroup(product, d);
    // With a spine the group holds block, band, roll and cover face. The face stays last, which is
    // what coverFace relies on.
    ASSERT_EQ(group.children.size(), 4u);
    const Bounds3D band = boundsInParent(group.children[1]);
    const Bounds3D face = boundsInParent(group.children[3]);
    // The block's top is at 0.55, so both sheets float 0.004 above it. In the same plane they
    // would flicker against the block's surface.
    EXPECT_NEAR(face.min.y(), 0.554, 1e-5);
    EXPECT_NEAR(band.min.y(), 0.554, 1e-5);
    // The band takes 0.72 of the width at the left and the face gets the rest, slightly reduced:
    // (8 − 0.72) × 0.998 = 7.265. Its centre therefore moves right by half the band, 0.36.
    EXPECT_NEAR(face.size().x(), (dims.W - 0.72) * 0.998, 1e-4);
    EXPECT_NEAR(face.size().z(), 0.995 * dims.H, 1e-4);
    EXPECT_NEAR(band.size().z(), 0.995 * dims.H, 1e-4);
    EXPECT_NEAR(face.centre().x(), 0.36, 1e-5);
    // Face up, with the picture's top edge at the far side.
    EXPECT_TRUE(near(group.children[3].rotation.rotatedVector({0, 0, 1}), {0, 1, 0}));
    // The picture's own upward direction turns to negative z, away from the front, so a viewer at
    // the front sees it upright.
    EXPECT_TRUE(near(group.children[3].rotation.rotatedVector({0, 1, 0}), {0, 0, -1}));
}

TEST(AlbumModel, CoverMaterialInOrderOfPreference) {
    const QImage photo = quadrantPicture(300, 200);
    const QImage texture = quadrantPicture(16, 16);
    Album3DDesign d = album(1.5, false, AlbumBoxMode::none);
    d.coverPhoto = photo;
    d.usePhotoCover = true;
    d.coverTexture = texture;

    // The product is a temporary that is gone after this statement, so the material reference is
    // copied out and no reference to the node is kept.
    const MaterialRef withPhoto = coverFace(buildAlbumProduct(d), d).materials[0];
    // The cover picture is 1400 pixels wide whatever the photo's size, and 1400 / 1.5 gives 933
    // after rounding. A photo covers the face once and is not repeated.
    EXPECT_EQ(withPhoto->diffuseImage.size(), QSize(1400, 933));
    EXPECT_FALSE(withPhoto->repeat);

    d.usePhotoCover = false;
    const MaterialRef withTexture = coverFace(buildAlbumProduct(d), d).materials[0];
    // The same cache key shows that the swatch is used as it is, without being scaled or redrawn.
    EXPECT_EQ(withTexture->diffuseImage.cacheKey(), texture.cacheKey());
    EXPECT_TRUE(withTexture->repeat);
    EXPECT_EQ(withTexture->uvScale, QVector2D(3, 3));
    // The block's own cover faces repeat the swatch four times.
    EXPECT_EQ(albumGroup(buildAlbumProduct(d), d)->children[0].materials[std::size_t(4)]->uvScale, QVector2D(4, 4));

    d.usePhotoCover = true;
    d.coverPhoto = QImage();  // a photo cover without a photo falls back to the swatch, then the colour
    EXPECT_EQ(coverFace(buildAlbumProduct(d), d).materials[0]->diffuseImage.cacheKey(), texture.cacheKey());
    // With neither photo nor swatch left, the plain cover colour is the last resort.
    d.coverTexture = QImage();
    const MaterialRef plain = coverFace(buildAlbumProduct(d), d).materials[0];
    EXPECT_TRUE(plain->diffuseImage.isNull());
    EXPECT_EQ(plain->diffuse, d.coverColour);
}

TEST(AlbumModel, CoverPicture) {
    const QImage photo = quadrantPicture(300, 300);
    Placement centred;
    const QImage cover = renderCoverImage(photo, centred, 2, 1);
    // The height is the width divided by the cover's aspect, 1400 / 2 = 700. The square photo is
    // drawn 1400 by 1400 and loses 350 pixels at the top and at the bottom, so its quadrants meet
    // at (700, 350).
    ASSERT_EQ(cover.size(), QSize(1400, 700));
    // The square photo fills the width: its quadrants meet in the middle.
    EXPECT_EQ(cover.pixelColor(300, 100), QColor(220, 30, 30));
    EXPECT_EQ(cover.pixelColor(1100, 600), QColor(240, 210, 20));

    Placement zoomedOut = centred;
    zoomedOut.zoom = 0.5;
    EXPECT_EQ(renderCoverImage(photo, zoomedOut, 2, 1), cover) << "zoom below 1 is drawn as 1";

    Placement moved = centred;
    moved.offsetX = 0.25;  // a quarter of the cover's width to the right
    const QImage shifted = renderCoverImage(photo, moved, 2, 1);
    // The offset of 0.25 is 350 pixels, which moves the border between red and green from x = 700
    // to 1050. The two samples lie on either side of it.
    EXPECT_EQ(shifted.pixelColor(1000, 100), QColor(220, 30, 30));
    EXPECT_EQ(shifted.pixelColor(1100, 100), QColor(30, 180, 40));

    Placement grey = centred;
    grey.blackAndWhite = true;
    // The last argument is the contrast, 1 for the soft picture and 2 for the hard one. The sample
    // sits in the red quadrant, which turns into a grey darker than the middle.
    const QColor soft = renderCoverImage(photo, grey, 2, 1).pixelColor(300, 100);
    const QColor hard = renderCoverImage(photo, grey, 2, 2).pixelColor(300, 100);
    EXPECT_EQ(soft.red(), soft.green());
    EXPECT_EQ(soft.green(), soft.blue());
    EXPECT_LT(hard.red(), soft.red()) << "a dark tone gets darker with more contrast";
    EXPECT_EQ(renderCoverImage(photo, centred, 2, 2), cover) << "a colour photo ignores the contrast";

    EXPECT_TRUE(renderCoverImage(QImage(), centred, 2, 1).isNull());
}

TEST(AlbumModel, RibbonOnlyWhenShownAndNeverTextured) {
    Album3DDesign d = album(1, true, AlbumBoxMode::none);
    d.coverTexture = quadrantPicture(8, 8);
    // The ribbon already has a colour here, but that alone must not create a node.
    EXPECT_EQ(buildAlbumProduct(d).children.size(), 1u);
    d.showRibbon = true;
    const SceneNode product = buildAlbumProduct(d);
    ASSERT_EQ(product.children.size(), 2u);
    const SceneNode& ribbon = product.children[1];
    // The design carries a cover texture, so a ribbon that picked up the cover's material by
    // mistake would show it here.
    EXPECT_TRUE(ribbon.materials[0]->diffuseImage.isNull());
    EXPECT_EQ(ribbon.materials[0]->diffuse, d.ribbonColour);
    const AlbumDimensions dims = AlbumDimensions::of(d);
    // The ribbon lies at 0.57, above the block's top at 0.55 and the cover face at 0.554, so
    // neither covers it. Half the spine's size is added because the album is shifted by the same
    // amount.
    EXPECT_TRUE(near(ribbon.position, {float(dims.W / 2 - 0.1 + dims.S / 2), 0.57f, 0}));
    EXPECT_NEAR(worldBounds(pathTo(product, {1})).max.x() - (dims.W / 2 + dims.S / 2), 0.32, 0.03)
        << "sticks out over the right edge";
}

TEST(AlbumModel, DarkenedColours) {
    auto expectRgb = [](const QColor& c, float r, float g, float b) {
        EXPECT_NEAR(c.redF(), r, 1e-3);
        EXPECT_NEAR(c.greenF(), g, 1e-3);
        EXPECT_NEAR(c.blueF(), b, 1e-3);
        EXPECT_EQ(c.alphaF(), 1);
    };
    // Each channel is multiplied by 1 − 0.12 = 0.88, so 0.5 becomes 0.44.
    expectRgb(darkened(QColor::fromRgbF(1, 0.5f, 0), 0.12), 0.88f, 0.44f, 0);
    // An invalid colour is taken as middle grey, not black: 0.5 × 0.88 = 0.44.
    expectRgb(darkened(QColor(), 0.12), 0.44f, 0.44f, 0.44f);
    // A hue of 0.5 is cyan. With an amount of 0 the colour stays the same, but its alpha of 0.3 is
    // dropped and the result is opaque.
    expectRgb(darkened(QColor::fromHsvF(0.5f, 1, 1, 0.3f), 0), 0, 1, 1);
}

TEST(AlbumModel, RebuildKey) {
    Album3DDesign d = album(1.5, true, AlbumBoxMode::clear);
    d.coverPhoto = quadrantPicture(30, 20);
    d.coverTexture = quadrantPicture(8, 8);
    const Album3DParams base = d.params();
    Album3DDesign same = d;
    // Copying a QImage shares its pixels and keeps its cache key, so the rebuild key stays equal.
    // The first change below makes a deep copy with identical pixels but a new cache key, and that
    // does count as a change.
    same.coverPhoto = QImage(d.coverPhoto);
    EXPECT_EQ(same.params(), base);

    // The key covers inputs even when they have no visible effect at the moment, such as the
    // contrast of a colour cover. An input left out of it could change without the model being
    // rebuilt.
    const std::vector<std::pair<const char*, std::function<void(Album3DDesign&)>>> changes{
        {"a reloaded cover photo", [](Album3DDesign& x) { x.coverPhoto = x.coverPhoto.copy(); }},
        {"placement", [](Album3DDesign& x) { x.coverPlacement.offsetY = 0.1; }},
        {"photo cover switch", [](Album3DDesign& x) { x.usePhotoCover = true; }},
        {"spine texture", [](Album3DDesign& x) { x.spineTexture = quadrantPicture(4, 4); }},
        {"ribbon colour", [](Album3DDesign& x) { x.ribbonColour = Qt::red; }},
        {"box mode", [](Album3DDesign& x) { x.boxMode = AlbumBoxMode::solid; }},
        {"contrast, though the cover is in colour", [](Album3DDesign& x) { x.bwContrast = 1.2; }},
        {"aspect", [](Album3DDesign& x) { x.aspect = 1.25; }},
    };
    for (const auto& [name, change] : changes) {
        // Each change starts from a fresh copy, so it has to alter the key by itself and cannot
        // lean on an earlier one.
        Album3DDesign changed = d;
        change(changed);
        EXPECT_NE(changed.params(), base) << name;
    }
}

TEST(AlbumModel, EachInputChangesOnlyItsNodes) {
    // Nodes with a clear box and a spine: 0 product, 1 tray, 2 slab, 3…6 walls, 7 album, 8 block, 9 band,
    // 10 roll, 11 cover face, 12 clear lid, 13 glass, 14 sheen, 15…18 posts.
    const Album3DDesign base = album(1.5, true, AlbumBoxMode::clear);
    const QStringList before = describeNodes(buildAlbumProduct(base));
    // The indices in the rows below are positions in this list, parents before their children. A
    // node added or moved in the model shifts them, and this check then fails before the rows give
    // confusing results.
    ASSERT_EQ(before.size(), 19);
    const std::vector<std::tuple<const char*, std::function<void(Album3DDesign&)>, std::vector<int>>> rows{
        {"cover colour: block and face", [](Album3DDesign& d) { d.coverColour = Qt::white; }, {8, 11}},
        {"spine colour: block side, band, roll", [](Album3DDesign& d) { d.spineColour = Qt::white; }, {8, 9, 10}},
        {"box colour: slab and walls", [](Album3DDesign& d) { d.boxColour = Qt::white; }, {2, 3, 4, 5, 6}},
        {"photo cover without a photo: nothing", [](Album3DDesign& d) { d.usePhotoCover = true; }, {}},
        {"photo cover with a photo: the face",
         [](Album3DDesign& d) {
             d.usePhotoCover = true;
             d.coverPhoto = quadrantPicture(30, 20);
         },
         {11}},
        {"ribbon colour while hidden: nothing", [](Album3DDesign& d) { d.ribbonColour = Qt::red; }, {}},
    };
    for (const auto& [name, change, expected] : rows) {
        Album3DDesign d = base;
        change(d);
        // The lists must match exactly, so a node that changes without being expected fails as
        // surely as one that should have changed and did not.
        EXPECT_EQ(changedLines(before, describeNodes(buildAlbumProduct(d))), expected) << name;
    }
}
