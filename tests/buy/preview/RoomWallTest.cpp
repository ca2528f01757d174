// The room view: entering, changing and leaving rooms with each wall remembered, where the live design first
// hangs, the drags of the live and the pinned designs, pinning saved designs by dropping them, opening a
// pinned design, the room controls, and the scene the customer display is given.
#include "buy/display/BuyDisplayFixture.h"

#include "buy/preview/RoomControls.h"
#include "buy/preview/RoomWall.h"
#include "model/IdHash.h"
#include "platform/DataFolders.h"
#include "render/display/PresentationRoomView.h"
#include "store/StudioCatalogue.h"

#include <QDir>
#include <QFile>
#include <QLayout>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class BuyRoomWallTest : public test::BuyDisplayTest {
protected:
    void SetUp() override {
        BuyDisplayTest::SetUp();
        fillSingle(setPhotos(1)[0]);
        state->setPreviewSize({1000, 600});
    }
};

TEST_F(BuyRoomWallTest, EachRoomKeepsItsWallAndTheButtonGoesBackToTheLastRoom) {
    // A 2000 × 1000 photo in 1000 × 600 is drawn 1000 × 500, 50 from the top: the line at 0.7 is 600 × 0.5
    // − (50 + 350) = −100 from the centre.
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40, 0.3);
    const RoomScene hall = addRoom(QStringLiteral("Hall"), 30);
    store->catalogue().editSettings([](AppSettings& s) {
        RoomScene uncalibrated;
        uncalibrated.name = QStringLiteral("Attic");
        s.roomScenes.push_back(uncalibrated);
    });
    EXPECT_EQ(buy::calibratedRooms(store->catalogue().settings()).size(), 2u);
    const auto a = addDesign(QStringLiteral("Framed"), {16, 20}, Qt::red);
    const auto b = addDesign(QStringLiteral("Canvas"), {0, 0}, Qt::blue);  // no size: hung 20 × 16
    const auto c = addDesign(QStringLiteral("Print"), {12, 18}, Qt::green);

    // The button opens the picker while no room was shown before.
    buy::roomButtonAction(*state);
    EXPECT_TRUE(state->session().showRoomPicker());
    buy::selectRoom(*state, lounge);
    EXPECT_EQ(state->session().roomOffset(), QSizeF(0, -100)) << "on the calibration line, centred across";
    EXPECT_TRUE(buy::pinDesignOnWall(*state, a.id, {600, 300}, {1000, 600}));
    EXPECT_TRUE(buy::pinDesignOnWall(*state, b.id, {500, 100}, {1000, 600}));
    EXPECT_TRUE(buy::pinDesignOnWall(*state, a.id, {700, 400}, {1000, 600}));
    EXPECT_FALSE(buy::pinDesignOnWall(*state, QUuid::createUuid(), {0, 0}, {1000, 600}));
    EXPECT_TRUE(buy::pinDesignOnWall(*state, c.id, {300, 300}, {1000, 600}));
    ASSERT_EQ(state->session().roomPinned().size(), 3u) << "dropped again, the same design moves";
    EXPECT_EQ(state->session().roomPinned()[0].offset, QSizeF(200, 100));
    EXPECT_EQ(QSizeF(state->session().roomPinned()[1].wInches, state->session().roomPinned()[1].hInches),
              QSizeF(20, 16));

    // The live design moves; a pinned design moves past 3 points and not at 3.
    const QSizeF base = state->session().roomOffset();
    buy::wallDragChanged(*state, base, {30, 10});
    buy::wallDragChanged(*state, base, {50, 20});
    buy::wallDragEnded(*state, {50, 20}, 1);
    EXPECT_EQ(state->session().roomOffset(), QSizeF(50, -80));
    EXPECT_EQ(state->session().roomDragSettled(), 1);
    const buy::PinDrag pinDrag{b.id, {3, 1}};
    EXPECT_EQ(buy::pinnedDesignOffset(state->session().roomPinned()[1], pinDrag), QSizeF(3, -199));
    EXPECT_EQ(buy::pinnedDesignOffset(state->session().roomPinned()[0], pinDrag),
              state->session().roomPinned()[0].offset);
    buy::pinDragEnded(*state, b.id, {3, 1}, 1);
    EXPECT_EQ(state->session().roomPinned()[1].offset, QSizeF(0, -200));
    buy::pinDragEnded(*state, b.id, {3.5, 0}, 1);
    EXPECT_EQ(state->session().roomPinned()[1].offset, QSizeF(3.5, -200));
    state->session().setRoomLiveHidden(true);

    // Another room starts empty; back in the first, its wall is as it was and the live design is back.
    buy::selectRoom(*state, hall);
    EXPECT_TRUE(state->session().roomPinned().empty());
    EXPECT_EQ(state->session().roomOffset(), QSizeF(0, 0)) << "no calibration line";
    EXPECT_FALSE(state->session().roomLiveHidden());
    buy::selectRoom(*state, lounge);
    ASSERT_EQ(state->session().roomPinned().size(), 2u) << "a design whose size is unknown does not come back";
    EXPECT_EQ(state->session().roomPinned()[1].id, c.id);
    EXPECT_EQ(state->session().roomOffset(), QSizeF(50, -80));

    // Leaving empties the wall; the button goes straight back.
    buy::exitRoom(*state);
    EXPECT_TRUE(state->session().roomPinned().empty());
    buy::roomButtonAction(*state);
    EXPECT_EQ(state->session().selectedRoom()->id, lounge.id);

    // A double-click on a pinned design opens it in the designer; back in the room it hangs live, not pinned.
    buy::pinDragEnded(*state, a.id, {0, 0}, 2);
    EXPECT_FALSE(state->session().selectedRoom());
    EXPECT_EQ(state->currentDesignID(), a.id);
    EXPECT_EQ(state->session().compareSelection(), IdSet{a.id});
    buy::roomButtonAction(*state);
    ASSERT_EQ(state->session().roomPinned().size(), 1u);
    EXPECT_EQ(state->session().roomPinned()[0].id, c.id);

    // A double-click on the wall that barely moves leaves the room view.
    buy::wallDragEnded(*state, {2, 2}, 2);
    EXPECT_FALSE(state->session().selectedRoom());
}

TEST_F(BuyRoomWallTest, TheCustomerDisplayGetsTheSceneInFractionsOfThePreview) {
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40);
    const auto a = addDesign(QStringLiteral("Framed"), {16, 20}, Qt::red);
    buy::selectRoom(*state, lounge);
    buy::pinDesignOnWall(*state, a.id, {250, 300}, {1000, 600});
    state->session().setRoomOffset({100, -60});

    auto content = buy::roomDisplayContent(*state, QImage(10, 10, QImage::Format_RGB32));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->roomPixelsPerInch, 40);
    EXPECT_FALSE(content->room.isNull());
    ASSERT_TRUE(content->product);
    EXPECT_EQ(content->product->offsetFraction, QSizeF(0.1, -0.1));
    ASSERT_EQ(content->pinned.size(), 1u);
    EXPECT_EQ(content->pinned[0].offsetFraction, QSizeF(-0.25, 0));
    EXPECT_EQ(content->pinned[0].inches, QSizeF(16, 20));

    // Taken off the wall, or without content, the live design is not shown; a preview not measured yet
    // gives no pinned designs.
    state->session().setRoomLiveHidden(true);
    EXPECT_FALSE(buy::roomDisplayContent(*state, {})->product);
    state->session().setRoomLiveHidden(false);
    fillSingle(QUuid());
    FramedDesign single = state->design().single;
    single.placement.imageID.reset();
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_FALSE(buy::roomDisplayContent(*state, {})->product);
    state->setPreviewSize({0, 0});
    EXPECT_TRUE(buy::roomDisplayContent(*state, {})->pinned.empty());

    // Album, print box and digital have no wall; nor has a room that lost its calibration.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    EXPECT_FALSE(buy::roomDisplayContent(*state, {}));
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
    RoomScene lost = lounge;
    lost.pixelsPerInch.reset();
    state->session().setSelectedRoom(lost);
    EXPECT_FALSE(buy::roomDisplayContent(*state, {}));
}

TEST_F(BuyRoomWallTest, TheRoomControlsFollowTheRoomShown) {
    auto* button = new buy::RoomButton(*state);
    auto* banner = new buy::RoomBanner(*state);
    mainWindow().layout()->addWidget(button);
    mainWindow().layout()->addWidget(banner);
    EXPECT_TRUE(button->isHidden()) << "no calibrated room";
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40);
    addRoom(QStringLiteral("Hall"), 30);
    EXPECT_FALSE(button->isHidden());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Room view — show product in a room at scale"));
    EXPECT_TRUE(banner->isHidden());

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(button->picker(), nullptr);
    auto* picker = button->picker()->findChild<buy::RoomPicker*>();
    ASSERT_NE(picker, nullptr);
    const auto rows = picker->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->text(), QStringLiteral("No room"));
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_EQ(state->session().selectedRoom()->id, lounge.id);
    EXPECT_FALSE(state->session().showRoomPicker());

    EXPECT_EQ(button->symbol(), QStringLiteral("house.fill"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Exit room view"));
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->menuButton()->text(), QStringLiteral("Lounge"));
    const auto entries = banner->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isChecked());
    entries[1]->trigger();
    EXPECT_EQ(state->session().selectedRoom()->name, QStringLiteral("Hall"));
    QTest::mouseClick(banner->exitButton(), Qt::LeftButton);
    EXPECT_FALSE(state->session().selectedRoom());
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Back into the last room — change rooms from the room's name banner"));
}

TEST_F(BuyRoomWallTest, ThePickerTakesTheRoomPhotosFromTheImageCacheReadingEachOnce) {
    auto* button = new buy::RoomButton(*state);
    mainWindow().layout()->addWidget(button);
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40);
    const RoomScene attic = addRoom(QStringLiteral("Attic"), 30);
    QFile notAPicture(QDir(platform::DataFolders::roomsFolder()).filePath(attic.filename));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly | QIODevice::Truncate));
    notAPicture.write("not a picture\n");
    notAPicture.close();
    const auto openPicker = [&]() -> buy::RoomPicker* {
        QTest::mouseClick(button, Qt::LeftButton);
        return button->picker() ? button->picker()->findChild<buy::RoomPicker*>() : nullptr;
    };

    buy::RoomPicker* picker = openPicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->rows().size(), 3);
    EXPECT_FALSE(picker->showsPhoto(1)) << "the photo is read on the cache's pool, not while the picker opens";
    images.waitForLoads();
    QCoreApplication::processEvents();
    EXPECT_TRUE(picker->showsPhoto(1));
    EXPECT_FALSE(picker->showsPhoto(2)) << "a file that is no picture leaves its row without one";

    state->session().setShowRoomPicker(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(button->picker(), nullptr);
    ASSERT_TRUE(QFile::remove(QDir(platform::DataFolders::roomsFolder()).filePath(lounge.filename)));
    picker = openPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->showsPhoto(1)) << "each photo is read once; the picker opens with it at once";
}

}  // namespace
