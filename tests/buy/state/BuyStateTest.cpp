/*
 * Checks BuyState's starting values, its tie to the preferences, its change signals and its
 * delayed update. The tests drive the state through its setters and editDesign, then read the
 * outcome from getters, prefs() or signal spies. The delayed update depends on the fixture's
 * clock, which moves only when a test advances it.
 */
#include "BuyStateFixture.h"

#include "buy/state/DesignSlots.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using buy::BuyState;

TEST_F(BuyStateTest, FreshStateHoldsTheInitialValuesAndDefaultPreferences) {
    EXPECT_EQ(state->design().category, ProductCategory::framed);
    EXPECT_EQ(state->design().framedKind, ProductKind::single);
    EXPECT_EQ(state->design().single.aspect, FrameAspect::portrait45);
    EXPECT_EQ(state->design().single.imageInches, 16);
    EXPECT_EQ(state->design().single.mountInches, 2);
    EXPECT_FALSE(state->design().single.frameID);
    EXPECT_EQ(state->design().singleCustom, state->design().collage);
    EXPECT_EQ(state->design().artPanel.mountInches, 0);
    EXPECT_EQ(state->design().artPanel.gapInches, 0.25);
    EXPECT_EQ(state->design().canvasDesign.widthInches, 20);
    EXPECT_EQ(state->session().photoFilter(), Decision::yes);
    EXPECT_EQ(state->savedPhotosWidth(), 220);
    EXPECT_EQ(state->buyPhotoThumb(), 72);
    EXPECT_EQ(state->savedComparePaneWidth(), 210);
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("off"));
    EXPECT_TRUE(state->tagsExpanded());
    EXPECT_FALSE(state->album3D());
    EXPECT_FALSE(state->framed3D());
    // Comparing the whole snapshot also covers the fields not named above.
    EXPECT_EQ(state->design(), BuyDesignSnapshot{});
}

TEST_F(BuyStateTest, PreferencesAreWrittenAtOnceAndFollowedWhenChangedElsewhere) {
    state->setSavedPhotosWidth(300);
    state->setCustomerDisplayModeRaw(QStringLiteral("pinned"));
    EXPECT_EQ(prefs().doubleValue(QStringLiteral("vmv.filmstripWidth")), 300);
    // A second state over the same preferences reads the value back, so the write cannot have
    // stayed in the first state's memory.
    EXPECT_EQ(makeState()->customerDisplayModeRaw(), QStringLiteral("pinned"));

    // The Choose screen shares the strip's keys.
    QSignalSpy thumb(state.get(), &BuyState::buyPhotoThumbChanged);
    prefs().setValue(QStringLiteral("vmv.filmstripThumb"), 96.0);
    EXPECT_EQ(state->buyPhotoThumb(), 96);
    EXPECT_EQ(thumb.count(), 1);
    // Removing the key must bring back the default "off" rather than keep the "pinned" set above.
    prefs().remove(QStringLiteral("vmv.buyCustomerDisplayMode"));
    EXPECT_EQ(state->customerDisplayModeRaw(), QStringLiteral("off"));
}

TEST_F(BuyStateTest, SignalsFireOncePerRealChange) {
    QSignalSpy design(state.get(), &BuyState::designChanged);
    QSignalSpy cell(state.get(), &BuyState::selectedCellChanged);
    CollageDesign c = state->design().collage;
    // Writing back an equal collage, or selecting cell 0 when it is already selected, is no change
    // and must stay silent.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = c; });
    state->setSelectedCell(0);
    EXPECT_EQ(design.count() + cell.count(), 0);

    c.gapInches = 1;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = c; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    // One signal for the gap and one for the category; the equal write above adds none.
    EXPECT_EQ(design.count(), 2);

    QSignalSpy room(&state->session(), &BuySession::selectedRoomChanged);
    RoomScene first;
    state->session().setSelectedRoom(first);
    state->session().setSelectedRoom(std::nullopt);
    ASSERT_EQ(room.count(), 2);
    // The signal's argument is the value before the change: no room for the first emission, the
    // room just left for the second.
    EXPECT_FALSE(room[0][0].value<std::optional<RoomScene>>());
    EXPECT_EQ(room[1][0].value<std::optional<RoomScene>>(), first);
}

TEST_F(BuyStateTest, AutomaticUpdateRunsOnceAfterTheLastChange) {
    int runs = 0;
    state->scheduleAutoUpdate([&] { ++runs; });
    clock.advance(400);
    state->scheduleAutoUpdate([&] { runs += 10; });
    clock.advance(400);
    // 800 have passed in all, but only 400 since the second call, which restarted the wait. At 900
    // the wait of 500 is over, and the result is 10, not 11, because the second action replaced
    // the first.
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(state->autoUpdatePending());
    clock.advance(100);
    EXPECT_EQ(runs, 10);
    EXPECT_FALSE(state->autoUpdatePending());
}

}  // namespace
}  // namespace corvane::test
