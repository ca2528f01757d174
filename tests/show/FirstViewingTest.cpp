// A new installation's first viewing: the store seeds the starter content the product ships into an empty
// data folder, a shoot of sixty photos comes in, and with every setting as it came the Show screen plays the
// photos to the starter song under Auto timing.
#include "ShowFixture.h"

#include "show/screen/ShowScreen.h"
#include "show/screen/ShowView.h"
#include "show/slideshow/SlideshowController.h"
#include "store/FolioDocument.h"
#include "ui/Button.h"

#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

class FirstViewingTest : public ShowTest {
protected:
    FirstViewingTest() { firstRun = true; }
};

TEST_F(FirstViewingTest, sixtyPhotosPlayToTheStarterSongWithTheSettingsAsTheyCame) {
    const AppSettings& settings = store().catalogue().settings();
    ASSERT_EQ(settings.musicTracks.size(), 1u);
    EXPECT_EQ(settings.musicTracks[0].filename, QStringLiteral("Snapshot in Time.mp3"));
    ASSERT_TRUE(settings.autoSlideshow);
    importAndWait({jpegFolder(QStringLiteral("shoot"), 60)});
    ASSERT_EQ(store().photoLibrary().shuffledItems().size(), 60u);

    const slideshow::AutoPlan plan = screen().autoPlan();
    ASSERT_EQ(plan.kind, slideshow::AutoPlan::Kind::ready);
    EXPECT_EQ(plan.song.filename, QStringLiteral("Snapshot in Time.mp3"));
    EXPECT_GE(plan.perSlide, settings.autoMinPerSlide);
    EXPECT_FALSE(plan.fadesEarly) << "sixty photos fill the song without repeating";

    showPage();
    ui::Button& play = view().playButton();
    ASSERT_TRUE(screen().isPlayEnabled());
    ASSERT_TRUE(play.isEnabled());
    QTest::mouseClick(&play, Qt::LeftButton);
    show::SlideshowController& slideshow = view().slideshow();
    ASSERT_TRUE(slideshow.isRunning());
    EXPECT_TRUE(slideshow.endsAt()) << "a single pass";
    EXPECT_EQ(slideshow.runningItems().size(), 60u);
    screen().stopSlideshow();
    settle();

    // The song has room to spare: the same shoot still fits when the intro slides play over it rather than
    // over an intro song of their own.
    store().catalogue().editSettings([](AppSettings& s) { s.welcomeMusicPath.reset(); });
    EXPECT_EQ(screen().autoPlan().kind, slideshow::AutoPlan::Kind::ready);
    EXPECT_TRUE(play.isEnabled());
}

}  // namespace
}  // namespace corvane::test
