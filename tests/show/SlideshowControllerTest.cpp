// The slideshow controller on the customer screen, with the test's clock, audio and pictures: the welcome song
// under the intro and the switch to the show's songs as the intro ends, the end of a single pass, Escape, the
// loss of the screen, and the published state the Show screen follows.
#include "../display/DisplayFixture.h"
#include "../render/GoldenImage.h"
#include "../render/RenderFixtures.h"
#include "FakeAudio.h"
#include "FakeSlideImages.h"
#include "PlanFixtures.h"

#include "platform/KeyMonitor.h"
#include "render/display/CustomerWindow.h"
#include "render/display/WatermarkOverlay.h"
#include "show/slideshow/SlideshowController.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using show::SlideshowController;
using slideshow::ManualShowClock;

class SlideshowControllerTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The probe reads the table when asked, so a test may list song lengths after the set-up.
        const auto probe = [this](const QString& path) { return m_probe.lengths.value(path, 0); };
        m_controller = std::make_unique<SlideshowController>(SlideshowController::Services{
            m_audio, m_clock, m_images, platform::Preferences::standard(), probe, scriptedRandom({})});
    }
    void TearDown() override {
        m_controller.reset();
        DisplayTest::TearDown();
    }

    /// S = 4, D = 2, E = 3, one 200 s song listed.
    static AppSettings settings() {
        AppSettings s;
        s.slideDuration = 4;
        s.dissolveDuration = 2;
        s.endFadeDuration = 3;
        s.musicVolume = 0.8;
        s.musicTracks = {song("show.mp3", 200)};
        return s;
    }
    SlideshowController::StartRequest request(std::size_t photoCount, const AppSettings& s) {
        SlideshowController::StartRequest r;
        r.photos = photos(photoCount);
        for (ImageItem& photo : r.photos) photo.displayPath = QStringLiteral("/cache/") + photo.filename;
        r.settings = s;
        r.screen = customerScreen();
        r.singlePass = !s.loopSlideshow;
        r.customerName = QStringLiteral("Ada");
        return r;
    }
    void advanceTo(double time) {
        m_clock.advanceTo(time);
        QCoreApplication::processEvents();
    }
    void pressEscapeOnMainWindow() { QTest::keyClick(mainWindow().windowHandle(), Qt::Key_Escape); }
    void expectIdle() {
        EXPECT_FALSE(m_controller->isRunning());
        EXPECT_FALSE(m_controller->startedAt());
        EXPECT_TRUE(m_controller->runningItems().empty());
        EXPECT_EQ(m_controller->currentIndex(), 0);
        EXPECT_FALSE(m_controller->inIntro());
        EXPECT_FALSE(m_controller->endsAt());
        EXPECT_EQ(m_controller->window(), nullptr);
        EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 0);
        EXPECT_TRUE(m_audio.playing().empty() || !m_controller->audio().hasPlayer());
    }

    ManualShowClock m_clock;
    FakeAudioBackend m_audio;
    FakeSlideImages m_images{m_clock};
    ProbeTable m_probe;
    std::unique_ptr<SlideshowController> m_controller;
};

TEST_F(SlideshowControllerTest, anEmptyRunningOrderStartsNothing) {
    m_controller->start(request(0, settings()));
    expectIdle();
    EXPECT_TRUE(m_audio.tracks.empty());
}

TEST_F(SlideshowControllerTest, welcomeSongUnderTheIntroThenTheShowsSongs) {
    AppSettings s = settings();
    s.showWelcomeSlides = true;
    s.welcomeSlides = {welcomeSlide(WelcomeSlide::Kind::customerName, 3), welcomeSlide(WelcomeSlide::Kind::notice, 3)};
    s.welcomeMusicPath = QStringLiteral("/Users/someone/Music/welcome.mp3");
    m_probe.lengths[musicFile("welcome.mp3")] = 30;
    QSignalSpy running(m_controller.get(), &SlideshowController::isRunningChanged);
    m_controller->start(request(10, s));

    ASSERT_TRUE(m_controller->isRunning());
    EXPECT_EQ(running.count(), 1);
    EXPECT_TRUE(m_controller->inIntro());
    EXPECT_EQ(m_controller->runningItems().size(), 10u);
    ASSERT_TRUE(m_controller->window());
    EXPECT_EQ(m_controller->window()->windowHandle()->screen(), customerScreen().screen);
    EXPECT_EQ(m_controller->window()->role(), display::CustomerWindowRole::slideshow);
    // The intro fits the 30 s song; the photos get the 200 s song less 5 s: n = 195 / 6 → 33 slides of
    // 195 / 33 − 2 s, but only the 10 photos handed over count towards the end.
    const double perPhoto = 195.0 / 33 - 2;
    ASSERT_TRUE(m_controller->endsAt());
    EXPECT_EQ(*m_controller->endsAt(),
              m_controller->startedAt()->addMSecs(qint64(std::llround((30 + 10 * (2 + perPhoto) + 3) * 1000))));

    // The welcome song loops from the start; 28 s later (the intro's 30 s less a 2 s fade) the show's song
    // fades in as it fades out.
    const auto welcome = m_audio.last(musicFile("welcome.mp3"));
    ASSERT_TRUE(welcome);
    EXPECT_TRUE(welcome->loopsForever);
    EXPECT_DOUBLE_EQ(welcome->volume, 0.8);
    advanceTo(27.9);
    EXPECT_FALSE(m_audio.last(musicFile("show.mp3")));
    advanceTo(28);
    const auto show = m_audio.last(musicFile("show.mp3"));
    ASSERT_TRUE(show);
    EXPECT_FALSE(show->loopsForever);  // fitted: played once
    advanceTo(30);
    EXPECT_DOUBLE_EQ(show->volume, 0.8);
    EXPECT_DOUBLE_EQ(welcome->volume, 0);

    // The intro ends as its layer fades: 2 slides of 12 s, each with two 2 s fades, and 1 s of black.
    EXPECT_FALSE(m_controller->inIntro());
    advanceTo(30 + perPhoto + 2 + 0.1);
    EXPECT_EQ(m_controller->currentIndex(), 1);
}

TEST_F(SlideshowControllerTest, theEndOfASinglePassFadesTheMusicAndThenCloses) {
    AppSettings s = settings();
    s.musicTracks.clear();
    s.musicPath = QStringLiteral("old.mp3");  // 9 s: too short to fit to, so it loops
    m_probe.lengths[musicFile("old.mp3")] = 9;
    m_controller->start(request(2, s));
    const auto track = m_audio.last(musicFile("old.mp3"));
    ASSERT_TRUE(track);
    EXPECT_TRUE(track->loopsForever);
    EXPECT_FALSE(m_controller->inIntro());

    // Two photos of 2 + 4 s: the pass ends at 12 s.
    advanceTo(11.9);
    EXPECT_DOUBLE_EQ(track->volume, 0.8);
    advanceTo(12);
    advanceTo(13.5);
    EXPECT_NEAR(track->volume, 0.4, 0.03);
    EXPECT_TRUE(m_controller->isRunning()) << "still finishing";
    advanceTo(14.9);
    EXPECT_TRUE(m_controller->isRunning());
    advanceTo(15);
    settle();
    expectIdle();
    EXPECT_TRUE(track->stopped);
}

TEST_F(SlideshowControllerTest, escapeFromThePhotographersWindowStopsTheShowAndGoesNoFurther) {
    m_controller->start(request(3, settings()));
    ASSERT_TRUE(m_controller->isRunning());
    const auto song = m_audio.last(musicFile("show.mp3"));
    ASSERT_TRUE(song && song->playing);
    // The customer window never takes the focus: typing stays with the photographer.
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());

    pressEscapeOnMainWindow();
    settle();
    expectIdle();
    EXPECT_TRUE(song->stopped) << "the music stops at once";

    // Escape reaches the window again once the show is over.
    pressEscapeOnMainWindow();
    EXPECT_FALSE(m_controller->isRunning());
}

TEST_F(SlideshowControllerTest, losingTheCustomerScreenStopsTheShow) {
    m_controller->start(request(3, settings()));
    ASSERT_TRUE(m_controller->isRunning());
    unplugCustomer();
    settle();
    expectIdle();
    advanceTo(100);
    EXPECT_FALSE(m_controller->isRunning());
}

TEST_F(SlideshowControllerTest, stopDuringTheIntroCancelsTheSongSwitch) {
    AppSettings s = settings();
    s.welcomeMusicPath = QStringLiteral("welcome.mp3");
    m_probe.lengths[musicFile("welcome.mp3")] = 30;
    SlideshowController::StartRequest r = request(3, s);
    r.welcomeSlides = std::vector<WelcomeSlide>{welcomeSlide(WelcomeSlide::Kind::notice, 5)};
    m_controller->start(r);
    ASSERT_TRUE(m_controller->inIntro());
    advanceTo(10);
    m_controller->stop();
    settle();
    expectIdle();
    advanceTo(60);
    EXPECT_FALSE(m_audio.last(musicFile("show.mp3"))) << "no late cross-fade into a stopped show";
    EXPECT_TRUE(m_audio.playing().empty());

    // Play again after a stop starts a new show; Play while one runs is ignored.
    m_controller->start(request(3, settings()));
    ASSERT_TRUE(m_controller->isRunning());
    const auto window = m_controller->window();
    m_controller->start(request(5, settings()));
    EXPECT_EQ(m_controller->window(), window);
    EXPECT_EQ(m_controller->runningItems().size(), 3u);
}

TEST_F(SlideshowControllerTest, aRepeatingShowHasNoEndAndLoopsItsMusic) {
    AppSettings s = settings();
    s.loopSlideshow = true;
    m_controller->start(request(3, s));
    ASSERT_TRUE(m_controller->isRunning());
    EXPECT_FALSE(m_controller->endsAt());
    const auto song = m_audio.last(musicFile("show.mp3"));
    ASSERT_TRUE(song);
    EXPECT_TRUE(song->loopsForever);
    advanceTo(600);
    EXPECT_TRUE(m_controller->isRunning());
    EXPECT_EQ(m_controller->runningItems().size(), 3u);
}

TEST_F(SlideshowControllerTest, thePlayerMidCrossFadeIntoABlackAndWhitePhotoUnderTheWatermark) {
    AppSettings s = settings();
    s.musicTracks.clear();
    s.bwContrast = 1.1;
    s.companyName = QStringLiteral("Harbour Light Studio");
    platform::Preferences::standard().setValue(QLatin1String(display::watermarkPreferenceKey), true);
    SlideshowController::StartRequest r = request(2, s);
    r.photos[1].blackAndWhite = true;
    m_images.pictures[r.photos[0].displayPath] = landscapePhoto(480);
    m_images.pictures[r.photos[1].displayPath] = portraitPhoto(480);
    m_controller->start(r);
    // Photo 1 comes in at 6 s; its 2 s cross-fade starts 20 ms later.
    advanceTo(6 + 0.02 + 1);
    ASSERT_TRUE(m_controller->window());
    const QImage shot = m_controller->window()
                            ->grab()
                            .toImage()
                            .scaled(480, 270, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("slideshow-player-crossfade"), shot, withText));
}

}  // namespace
}  // namespace corvane::test
