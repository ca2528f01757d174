// Moving the album's cover photo: drags over the model and over the flat drawing, the pan base between
// drags, the zoom slider, Reset, a new cover photo, and the cover drop rule.
#include "buy/state/BuyStateFixture.h"

#include "buy/album/AlbumCoverEditing.h"
#include "model/JsonFwd.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/PhotoLibrary.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Checks panning, zooming, resetting and dropping through two values the state holds, the album
// and the pan base. A drag divides its translation by the points that make one cover, adds that to
// the base and clamps the sum into the album's offset; ending the drag makes the offset the next
// base. Zooming clamps the offset but leaves the base, and a reset clears both.
class AlbumCoverEditingTest : public BuyStateTest {
protected:
    /// A 3000 × 2000 photo as the cover of an album without sizes (aspect 1), photo cover on.
    QUuid placeCover(double zoom = 1) {
        ImageItem photo;
        photo.filename = QStringLiteral("a.jpg");
        photo.pixelWidth = 3000;
        photo.pixelHeight = 2000;
        store->photoLibrary().setItems({photo});
        // Starts from the album as it stands, so offsets from an earlier call remain; the pan base
        // is not touched either.
        AlbumDesign album = state->album();
        album.usePhotoCover = true;
        album.coverImageID = photo.id;
        album.coverPlacement.imageID = photo.id;
        album.coverPlacement.zoom = zoom;
        state->setAlbum(album);
        return photo.id;
    }
    const Placement& cover() const { return state->album().coverPlacement; }
};

TEST_F(AlbumCoverEditingTest, DragsMoveByPanPointsAndAreClamped) {
    struct Row {
        double zoom;
        QPointF translation;
        double pointsPerCover;
        double offsetX, offsetY;
    };
    // At zoom 4 the 3:2 photo may move ±2.5 across and ±1.5 down a square cover; at zoom 1 only ±0.25 across.
    const std::vector<Row> rows{
        {4, {210, 0}, buy::kModelPanPoints, 0.5, 0},
        {4, {210, 0}, 300, 0.7, 0},
        {4, {0, -150}, 300, 0, -0.5},
        {1, {210, 90}, buy::kModelPanPoints, 0.25, 0},
    };
    for (const Row& row : rows) {
        placeCover(row.zoom);
        // The rows share one state, so the base goes back to 0 each time. The offset left by the
        // row before does not count: the second row ends at 210 / 300 = 0.7, not 0.5 further.
        state->setAlbumPanBase({0, 0});
        // By the first row kModelPanPoints is 420, since 210 points move half a cover. In the last
        // row 210 / 420 = 0.5 is cut to (1.5 - 1) / 2 = 0.25, and the 90 points down give 0, as
        // the photo is just as high as the cover.
        buy::panAlbumCover(*state, row.translation, row.pointsPerCover);
        EXPECT_NEAR(cover().offsetX, row.offsetX, 1e-9) << row.pointsPerCover;
        EXPECT_NEAR(cover().offsetY, row.offsetY, 1e-9) << row.pointsPerCover;
    }
}

TEST_F(AlbumCoverEditingTest, NextDragStartsWhereTheLastEndedEvenAfterZoomPulledItIn) {
    placeCover(4);
    buy::panAlbumCover(*state, {420, 0}, buy::kModelPanPoints);
    buy::endAlbumCoverPan(*state);
    EXPECT_EQ(state->albumPanBase(), QPointF(1, 0));

    buy::setAlbumCoverZoom(*state, 1);
    EXPECT_NEAR(cover().offsetX, 0.25, 1e-9) << "the zoom slider re-clamps";
    EXPECT_EQ(state->albumPanBase(), QPointF(1, 0)) << "and leaves the pan base alone";
    buy::setAlbumCoverZoom(*state, 7);
    EXPECT_EQ(cover().zoom, 4);

    // From the clamped offset 0.25 this drag would end at -0.75, which zoom 4 allows, so 0 shows
    // that the base was used.
    buy::panAlbumCover(*state, {-420, 0}, buy::kModelPanPoints);
    EXPECT_NEAR(cover().offsetX, 0, 1e-9) << "from the base 1, one cover width back";
}

TEST_F(AlbumCoverEditingTest, WithoutCoverPhotoDragsChangeNothing) {
    placeCover(4);
    AlbumDesign album = state->album();
    album.usePhotoCover = false;
    state->setAlbum(album);
    // The photo is still set and zoom 4 leaves room to move, so the flag alone holds the drag
    // back.
    const AlbumDesign before = state->album();
    buy::panAlbumCover(*state, {210, 0}, buy::kModelPanPoints);
    EXPECT_EQ(state->album(), before);
}

TEST_F(AlbumCoverEditingTest, ResetsCentreTheCoverAndKeepBlackAndWhite) {
    placeCover(3);
    AlbumDesign album = state->album();
    album.coverPlacement.offsetX = 0.4;
    album.coverPlacement.blackAndWhite = true;
    state->setAlbum(album);
    state->setAlbumPanBase({0.4, 0});

    buy::resetAlbumCrop(*state);
    EXPECT_EQ(cover().zoom, 1);
    EXPECT_EQ(cover().offsetX, 0);
    EXPECT_TRUE(cover().blackAndWhite);
    EXPECT_EQ(state->albumPanBase(), QPointF(0, 0));

    // The first reset left the base at 0; without a new value the last check would pass whatever
    // the second reset did.
    state->setAlbumPanBase({0.2, 0.1});
    buy::resetAlbumCoverPlacement(*state);
    EXPECT_EQ(cover().zoom, 1);
    EXPECT_EQ(cover().imageID, state->album().coverImageID);
    EXPECT_TRUE(cover().blackAndWhite);
    EXPECT_EQ(state->albumPanBase(), QPointF(0, 0));
}

TEST_F(AlbumCoverEditingTest, DropRuleTakesOnlyUuidText) {
    const AlbumDesign before = state->album();
    for (const QString& text :
         {QStringLiteral("photo.jpg"), QStringLiteral(""), QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}")}) {
        // Text in braces is refused too, although QUuid itself can read that form.
        EXPECT_FALSE(buy::setAlbumCover(*state, text)) << text.toStdString();
        EXPECT_EQ(state->album(), before);
    }
    AlbumDesign album = state->album();
    // Off beforehand, so the last check shows that an accepted drop turns the photo cover on.
    album.usePhotoCover = false;
    state->setAlbum(album);
    const QUuid id = QUuid::createUuid();
    EXPECT_TRUE(buy::setAlbumCover(*state, json::uuidText(id).toLower()));
    EXPECT_EQ(state->album().coverImageID, id) << "stored even though no photo has it";
    EXPECT_TRUE(state->album().usePhotoCover);
}

}  // namespace
}  // namespace corvane::test
