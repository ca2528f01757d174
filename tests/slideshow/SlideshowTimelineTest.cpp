#include "FakeSlideImages.h"
#include "PlanFixtures.h"
#include "slideshow/SlideshowTimeline.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane::test {
namespace {

using slideshow::IntroSlide;
using slideshow::IntroSlideContent;
using slideshow::ManualShowClock;
using slideshow::SlideshowTimeline;

struct Event {
    double time;
    QString what;  // "progress 3", "intro", "finished"
    bool operator==(const Event&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Event& e) { return out << e.time << " " << e.what.toStdString(); }

class TimelineTest : public ::testing::Test {
protected:
    std::unique_ptr<SlideshowTimeline> make(std::size_t photoCount, double fade, double slide, bool singlePass,
                                            std::vector<IntroSlide> intro = {}) {
        std::vector<ImageItem> items = photos(photoCount);
        for (ImageItem& item : items) item.displayPath = QStringLiteral("/cache/") + item.filename;
        auto timeline = std::make_unique<SlideshowTimeline>(
            SlideshowTimeline::Input{items, fade, slide, singlePass, 4.0, std::move(intro)}, m_clock, m_images);
        timeline->onProgress = [this](int index, bool inIntro) {
            m_events.push_back(
                {round(m_clock.now()), inIntro ? QStringLiteral("intro") : QStringLiteral("progress %1").arg(index)});
        };
        timeline->onFinished = [this] { m_events.push_back({round(m_clock.now()), QStringLiteral("finished")}); };
        return timeline;
    }
    static double round(double t) { return std::round(t * 1000) / 1000; }
    static IntroSlide slide(IntroSlideContent content, double duration) {
        return IntroSlide{QUuid::createUuid(), content, duration};
    }

    ManualShowClock m_clock;
    FakeSlideImages m_images{m_clock};
    std::vector<Event> m_events;
};

TEST_F(TimelineTest, twoSlideIntroThenThePhotos) {
    auto timeline =
        make(3, 1.0, 4.0, true, {slide(IntroSlideContent::greeting("Ada"), 3), slide(IntroSlideContent::notice(), 0)});
    timeline->start();
    struct Row {
        double time;
        double introOpacity;
        double cover;
        const char* slide;  // which slide the intro layer holds
    };
    const Row rows[] = {
        {0.0, 0, 1, "name"},   {0.5, 0.5, 1, "name"}, {1.0, 1, 1, "name"},     {4.0, 1, 1, "name"},
        {4.5, 0.5, 1, "name"}, {5.0, 0, 1, "notice"}, {6.0, 1, 1, "notice"},   {6.1, 1, 1, "notice"},
        {7.1, 0, 1, "notice"}, {8.1, 0, 1, "notice"}, {8.6, 0, 0.5, "notice"}, {9.1, 0, 0, "notice"},
    };
    for (const Row& row : rows) {
        m_clock.advanceTo(row.time);
        const slideshow::SlideshowFrame frame = timeline->frameAt(row.time);
        SCOPED_TRACE(row.time);
        EXPECT_NEAR(frame.introOpacity, row.introOpacity, 1e-6);
        EXPECT_NEAR(frame.introCover, row.cover, 1e-6);
        ASSERT_TRUE(frame.intro);
        EXPECT_EQ(frame.intro->kind == IntroSlideContent::Kind::name ? "name" : "notice", std::string(row.slide));
        EXPECT_DOUBLE_EQ(frame.currentOpacity, 1);  // the first photo waits, opaque, under the intro layer
    }
    m_clock.advanceTo(30);
    // The intro lasts S(2) + 1 + f = 9.1 s; the photos then come at L0 + k·P with P = 5.
    EXPECT_EQ(m_events,
              (std::vector<Event>{
                  {0, "intro"}, {8.1, "progress 0"}, {14.1, "progress 1"}, {19.1, "progress 2"}, {24.1, "finished"}}));
    EXPECT_DOUBLE_EQ(timeline->frameAt(28.1).endOpacity, 1);
}

TEST_F(TimelineTest, photosWithoutIntroOnceOrLooping) {
    auto once = make(2, 1.0, 4.0, true);
    once->start();
    EXPECT_DOUBLE_EQ(once->frameAt(0).introCover, 0);  // nothing covers a show without intro
    EXPECT_NEAR(once->frameAt(0.5).currentOpacity, 0.5, 1e-6);
    m_clock.advanceTo(20);
    EXPECT_EQ(m_events, (std::vector<Event>{{0, "progress 0"}, {5, "progress 1"}, {10, "finished"}}));

    // During a cross-fade the old photo lies fully opaque beneath the new one; the fade starts 20 ms late so
    // that the new photo is drawn once, transparent, first.
    const slideshow::SlideshowFrame fading = once->frameAt(5.02 + 0.5);
    EXPECT_EQ(fading.previousImage, m_images.imageFor("/cache/p0.jpg"));
    EXPECT_EQ(fading.currentImage, m_images.imageFor("/cache/p1.jpg"));
    EXPECT_NEAR(fading.currentOpacity, 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(once->frameAt(5.01).currentOpacity, 0);

    m_events.clear();
    auto looping = make(3, 1.0, 1.5, false);
    looping->start();
    m_clock.advanceTo(m_clock.now() + 12.6);
    QStringList indices;
    for (const Event& e : m_events) indices << e.what.section(' ', 1);
    EXPECT_EQ(indices, (QStringList{"0", "1", "2", "0", "1", "2"}));  // every 2.5 s, no finish
}

TEST_F(TimelineTest, aSlowLoadIsCaughtUpWithoutDrift) {
    m_images.loadTime["/cache/p2.jpg"] = 3.0;  // inside its period
    m_images.loadTime["/cache/p4.jpg"] = 7.0;  // longer than a period
    auto timeline = make(7, 1.0, 4.0, true);
    timeline->start();
    m_clock.advanceTo(60);
    EXPECT_EQ(m_events, (std::vector<Event>{{0, "progress 0"},
                                            {5, "progress 1"},
                                            {13, "progress 2"},
                                            {15, "progress 3"},  // back on the beat
                                            {27, "progress 4"},
                                            {27, "progress 5"},  // its deadline, 25, is past: no wait
                                            {30, "progress 6"},
                                            {35, "finished"}}));
    EXPECT_EQ(m_images.prefetches.first(), "/cache/p1.jpg");
}

TEST_F(TimelineTest, cancelStopsEverything) {
    // In the intro, and in the middle of a cross-fade with a load outstanding.
    for (double at : {2.5, 11.0}) {
        m_events.clear();
        m_images.loadTime["/cache/p2.jpg"] = 3.0;
        auto timeline =
            make(3, 1.0, 4.0, true,
                 at < 5 ? std::vector<IntroSlide>{slide(IntroSlideContent::notice(), 1)} : std::vector<IntroSlide>{});
        const double begin = m_clock.now();
        timeline->start();
        m_clock.advanceTo(begin + at);
        const std::size_t seen = m_events.size();
        const slideshow::SlideshowFrame before = timeline->frameAt(begin + 100);
        timeline->cancel();
        m_clock.advanceTo(begin + 100);
        EXPECT_EQ(m_events.size(), seen) << at;
        EXPECT_EQ(m_clock.pendingCount(), 0u) << at;
        const slideshow::SlideshowFrame after = timeline->frameAt(begin + 100);
        EXPECT_EQ(after.currentImage, before.currentImage) << at;
        EXPECT_EQ(after.endOpacity, 0) << at;
    }
}

TEST_F(TimelineTest, edgeShows) {
    // No photos: nothing ever happens, intro or not.
    auto empty = make(0, 1.0, 4.0, true, {slide(IntroSlideContent::notice(), 1)});
    empty->start();
    m_clock.advanceTo(30);
    EXPECT_TRUE(m_events.empty());
    EXPECT_FALSE(empty->frameAt(30).intro);

    // One photo in a single pass: it stays its hold from the start of its fade-in, then the show ends.
    auto one = make(1, 1.0, 4.0, true);
    const double begin = m_clock.now();
    one->start();
    m_clock.advanceTo(begin + 10);
    EXPECT_EQ(m_events, (std::vector<Event>{{30, "progress 0"}, {34, "finished"}}));

    // One photo looping: it fades in and stays.
    m_events.clear();
    auto stays = make(1, 1.0, 4.0, false);
    stays->start();
    m_clock.advanceTo(m_clock.now() + 60);
    EXPECT_EQ(m_events.size(), 1u);

    // No dissolve: changes are cuts, the period is the hold alone (with its 0.1 s floor).
    m_events.clear();
    auto cuts = make(2, 0.0, 0.0, true);
    const double start = m_clock.now();
    cuts->start();
    EXPECT_DOUBLE_EQ(cuts->frameAt(start).currentOpacity, 1);
    m_clock.advanceTo(start + 1);
    ASSERT_EQ(m_events.size(), 3u);
    EXPECT_NEAR(m_events[1].time - start, 0.1, 1e-6);
    EXPECT_NEAR(m_events[2].time - start, 0.2, 1e-6);
}

TEST_F(TimelineTest, introPicturesAndBlackAndWhite) {
    m_images.unreadable = {"/branding/gone.png"};
    auto timeline = make(2, 1.0, 4.0, true,
                         {slide(IntroSlideContent::image("/branding/logo.png"), 1),
                          slide(IntroSlideContent::image("/branding/gone.png"), 1)});
    timeline->start();
    slideshow::SlideshowFrame frame = timeline->frameAt(0.5);
    EXPECT_EQ(frame.introPicture, m_images.imageFor("/branding/logo.png"));
    EXPECT_TRUE(frame.introDidLoad);
    m_clock.advanceTo(4.2);  // the second slide: its file gives nothing, so the notice is drawn
    frame = timeline->frameAt(4.5);
    EXPECT_TRUE(frame.introPicture.isNull());
    EXPECT_TRUE(frame.introDidLoad);
}

}  // namespace
}  // namespace corvane::test
