#include "PlanFixtures.h"
#include "slideshow/ShowTiming.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace corvane::test {
namespace {

using slideshow::ShowRequest;
using slideshow::ShowTiming;
using slideshow::timeShow;

class ShowTimingTest : public IsolatedTest {
protected:
    /// S = 5, D = 1, E = 4, one 70 s song listed.
    AppSettings settings() const {
        AppSettings s;
        s.slideDuration = 5;
        s.dissolveDuration = 1;
        s.endFadeDuration = 4;
        s.musicTracks = {song("show.mp3", 70)};
        return s;
    }
    ShowTiming time(const ShowRequest& request, const AppSettings& s) const {
        return timeShow(request, s, m_probe.probe(), scriptedRandom({3, 1, 4, 1, 5, 9, 2, 6}));
    }
    ProbeTable m_probe;
};

TEST_F(ShowTimingTest, fitsASinglePassToItsMusic) {
    struct Row {
        const char* what;
        std::size_t photos;
        double slide;  // S
        double song;   // length of the one listed song
        bool fitted;
        std::size_t listLength;  // photo list after repeats
        double perPhoto;
        bool loop;
    };
    const Row rows[] = {
        // A = 65, n = 65 / 6 → 11: one repeat, 65 / 11 − 1 each.
        {"10 photos, 70 s", 10, 5, 70, true, 11, 65.0 / 11 - 1, false},
        // n = 11 < 20: nobody is dropped; 65 / 20 − 1 = 2.25.
        {"20 photos, 70 s", 20, 5, 70, true, 20, 2.25, false},
        // n = 65 / 8 = 8.125 → 8 with S = 7.
        {"5 photos, S 7", 5, 7, 70, true, 8, 65.0 / 8 - 1, false},
        // A short show clamps at 1 s and a long one at 30 s.
        {"100 photos", 100, 5, 70, true, 100, 1.0, false},
        {"1 photo, long song", 1, 40, 200, true, 5, 30.0, false},
        // 10 s of music is not enough to fit to; the plan's one song loops under 64 s of photos.
        {"10 s of music", 10, 5, 10, false, 10, 5, true},
    };
    for (const Row& row : rows) {
        AppSettings s = settings();
        s.slideDuration = row.slide;
        s.musicTracks = {song("show.mp3", row.song)};
        const ShowTiming timing = time({photos(row.photos)}, s);
        SCOPED_TRACE(row.what);
        EXPECT_EQ(timing.fitted, row.fitted);
        EXPECT_EQ(timing.photos.size(), row.listLength);
        EXPECT_NEAR(timing.timePerPhoto, row.perPhoto, 1e-9);
        EXPECT_EQ(timing.playlist, std::vector<QString>{musicFile("show.mp3")});
        EXPECT_EQ(timing.loopPlaylist, row.loop);
        // The end counts the photos handed over, not the repeats.
        ASSERT_TRUE(timing.endsAfter);
        EXPECT_NEAR(*timing.endsAfter, double(row.photos) * (1 + std::max(row.perPhoto, 0.1)) + 4, 1e-9);
    }
}

TEST_F(ShowTimingTest, autoShowRoundsTheSlideCountUpAndPlaysTheHandedOverSong) {
    AppSettings s = settings();
    s.autoMinPerSlide = 0.8;
    s.autoMaxPerSlide = 3;
    s.musicTracks = {song("pinned.mp3", 200), song("auto.mp3", 60)};
    s.chosenMusicFilename = QStringLiteral("pinned.mp3");
    ShowRequest request{photos(10), 2.0, true, musicFile("auto.mp3"), {}};
    const ShowTiming fitted = time(request, s);
    // A = 55, n = ⌈55 / 4⌉ = 14, each 55 / 14 − 1.
    EXPECT_TRUE(fitted.fitted);
    EXPECT_EQ(fitted.photos.size(), 14u);
    EXPECT_NEAR(fitted.timePerPhoto, 55.0 / 14 - 1, 1e-9);
    EXPECT_EQ(fitted.playlist, std::vector<QString>{musicFile("auto.mp3")});  // handed over beats pinned

    // Without a fit (a repeating show) the pinned song comes first and the time handed over stays.
    request.singlePass = false;
    const ShowTiming looping = time(request, s);
    EXPECT_FALSE(looping.fitted);
    EXPECT_EQ(looping.photos.size(), 10u);
    EXPECT_DOUBLE_EQ(looping.timePerPhoto, 2.0);
    EXPECT_EQ(looping.playlist, std::vector<QString>{musicFile("pinned.mp3")});
    EXPECT_TRUE(looping.loopPlaylist);
    EXPECT_FALSE(looping.endsAfter);
}

TEST_F(ShowTimingTest, manualShowPlaysThePinnedSongElseThePlanElseTheLegacyFile) {
    AppSettings s = settings();
    s.musicTracks = {song("a.mp3", 100), song("b.mp3", 200), song("c.mp3", 300)};
    // 40 photos at 6 s + 4 s end fade = 244 s: the plan's covering song is c.
    EXPECT_EQ(time({photos(40)}, s).playlist, std::vector<QString>{musicFile("c.mp3")});
    s.chosenMusicFilename = QStringLiteral("a.mp3");
    EXPECT_EQ(time({photos(40)}, s).playlist, std::vector<QString>{musicFile("a.mp3")});
    s.chosenMusicFilename.reset();
    s.musicTracks.clear();
    s.musicPath = QStringLiteral("/elsewhere/old/legacy.m4a");  // only its name counts
    m_probe.lengths[musicFile("legacy.m4a")] = 50;
    const ShowTiming legacy = time({photos(10)}, s);
    EXPECT_EQ(legacy.playlist, std::vector<QString>{musicFile("legacy.m4a")});
    EXPECT_TRUE(legacy.fitted);
    s.musicPath.reset();
    const ShowTiming silent = time({photos(10)}, s);
    EXPECT_TRUE(silent.playlist.empty());
    EXPECT_FALSE(silent.fitted);
}

TEST_F(ShowTimingTest, introFitsTheWelcomeSongOrEatsIntoTheShowsMusic) {
    AppSettings s = settings();
    s.welcomeMusicPath = QStringLiteral("/Users/someone/Music/welcome.mp3");
    m_probe.lengths[musicFile("welcome.mp3")] = 30;
    const std::vector<WelcomeSlide> slides{welcomeSlide(WelcomeSlide::Kind::customerName, 3),
                                           welcomeSlide(WelcomeSlide::Kind::notice, 3)};
    // Fitted: 30 − (1 + 1·5) = 24 shared out evenly; the intro then lasts the song, 30 s.
    const ShowTiming withSong = time({photos(10), std::nullopt, true, std::nullopt, slides}, s);
    EXPECT_EQ(withSong.introDurations, (std::vector<double>{12, 12}));
    EXPECT_DOUBLE_EQ(withSong.introTime, 30);
    EXPECT_TRUE(withSong.hasWelcomeMusic);
    EXPECT_EQ(withSong.welcomeSong, musicFile("welcome.mp3"));
    EXPECT_DOUBLE_EQ(withSong.introCounted, 0);
    EXPECT_NEAR(withSong.timePerPhoto, 65.0 / 11 - 1, 1e-9);  // the photos get all of the show's music but 5 s
    EXPECT_NEAR(*withSong.endsAfter, 30 + 10 * (1 + 65.0 / 11 - 1) + 4, 1e-9);

    // A welcome song that does not open: stored durations, and the intro still stays off the show's music.
    m_probe.lengths.remove(musicFile("welcome.mp3"));
    const ShowTiming unreadable = time({photos(10), std::nullopt, true, std::nullopt, slides}, s);
    EXPECT_EQ(unreadable.introDurations, (std::vector<double>{3, 3}));
    EXPECT_DOUBLE_EQ(unreadable.introTime, 12);
    EXPECT_DOUBLE_EQ(unreadable.introCounted, 0);
    // A stored name that is no file name at all is a missing file too.
    s.welcomeMusicPath = QStringLiteral("..");
    const ShowTiming unusable = time({photos(10), std::nullopt, true, std::nullopt, slides}, s);
    EXPECT_TRUE(unusable.hasWelcomeMusic);
    EXPECT_FALSE(unusable.welcomeSong);
    EXPECT_DOUBLE_EQ(unusable.introCounted, 0);

    // No welcome song: the intro plays over the show's music and takes its time from the photos.
    s.welcomeMusicPath.reset();
    const ShowTiming without = time({photos(10), std::nullopt, true, std::nullopt, slides}, s);
    EXPECT_FALSE(without.hasWelcomeMusic);
    EXPECT_DOUBLE_EQ(without.introCounted, 12);
    EXPECT_EQ(without.photos.size(), 9u + 1);  // A = 53, 53 / 6 → 9 < 10: no repeat, nobody dropped
    EXPECT_NEAR(without.timePerPhoto, 53.0 / 10 - 1, 1e-9);
}

TEST_F(ShowTimingTest, endFadeHasAFloorAndAbsurdSettingsStillStart) {
    AppSettings s = settings();
    s.endFadeDuration = 0;
    EXPECT_DOUBLE_EQ(time({photos(3)}, s).endFade, 0.5);
    // F + max(S, 3) = 0: the slide count is no number, so the show is simply not fitted.
    s.dissolveDuration = -3;
    s.slideDuration = 1;
    const ShowTiming absurd = time({photos(3)}, s);
    EXPECT_FALSE(absurd.fitted);
    EXPECT_EQ(absurd.photos.size(), 3u);
}

TEST_F(ShowTimingTest, musicLongerThanAShowCanHoldIsNotFittedTo) {
    struct Row {
        const char* what;
        std::size_t photos;
        double song;  // seconds, as stored for the one pinned song
        bool fitted;
        std::size_t listLength;
    };
    // S = 5, D = 1: a slide takes 6 s of the music, and 5 s are left for the end.
    const Row rows[] = {
        {"repeats up to the most a show holds", 24, 10'000 * 6 + 5, true, 10'000},
        {"one slide more", 24, 10'001 * 6 + 5, false, 24},
        // More photos than the most a show repeats to: they are all kept and share the music.
        {"a Folio larger than the cap", 12'000, 11'000 * 6 + 5, true, 12'000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AppSettings s = settings();
        s.musicTracks = {song("long.mp3", row.song)};
        s.chosenMusicFilename = QStringLiteral("long.mp3");
        const ShowTiming timing = time({photos(row.photos)}, s);
        EXPECT_EQ(timing.fitted, row.fitted);
        EXPECT_EQ(timing.photos.size(), row.listLength);
        EXPECT_EQ(timing.playlist, std::vector<QString>{musicFile("long.mp3")});
        if (!row.fitted) {
            EXPECT_DOUBLE_EQ(timing.timePerPhoto, 5);
        }
    }
}

TEST(FillWithRepeats, neverNextToItselfExceptWhenAppended) {
    const std::vector<ImageItem> one = photos(1);
    const std::vector<ImageItem> three = slideshow::fillWithRepeats(one, 3, scriptedRandom({}));
    ASSERT_EQ(three.size(), 3u);
    for (const ImageItem& photo : three) EXPECT_EQ(photo.id, one[0].id);

    EXPECT_EQ(slideshow::fillWithRepeats(photos(4), 2, scriptedRandom({})).size(), 4u);  // nobody dropped

    // Scripted: pick photo 1. Of [p0 p1 p2 p3], positions 1 and 2 touch p1, so it goes in at 3 (between p2
    // and p3), the only position allowed.
    const std::vector<ImageItem> four = photos(4);
    const std::vector<ImageItem> five = slideshow::fillWithRepeats(four, 5, scriptedRandom({1, 0}));
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[3].id, four[1].id);

    // Any random source: with five photos there is always room inside the list, and no copy touches itself.
    for (unsigned seed = 0; seed < 50; ++seed) {
        std::mt19937 engine(seed);
        const auto random = [&](std::size_t bound) { return std::size_t(engine() % bound); };
        const std::size_t count = seed == 0 ? 10'000 : 12;
        const std::vector<ImageItem> list = slideshow::fillWithRepeats(photos(5), count, random);
        ASSERT_EQ(list.size(), count);
        int touching = 0;
        for (std::size_t i = 1; i < list.size(); ++i) touching += list[i].id == list[i - 1].id;
        EXPECT_EQ(touching, 0) << seed;
    }
}

/// The fill as its rule reads, step by step on the list itself.
std::vector<ImageItem> fillStepByStep(const std::vector<ImageItem>& photos, std::size_t count,
                                      const slideshow::RandomIndex& random) {
    std::vector<ImageItem> list = photos;
    while (!photos.empty() && list.size() < count) {
        const ImageItem& pick = photos[random(photos.size())];
        std::vector<std::size_t> allowed;
        for (std::size_t i = 1; i < list.size(); ++i)
            if (list[i - 1].id != pick.id && list[i].id != pick.id) allowed.push_back(i);
        if (allowed.empty())
            list.push_back(pick);
        else
            list.insert(list.begin() + std::ptrdiff_t(allowed[random(allowed.size())]), pick);
    }
    return list;
}

using Fill =
    std::function<std::vector<ImageItem>(const std::vector<ImageItem>&, std::size_t, const slideshow::RandomIndex&)>;

/// Every list `fill` can make, by file names, with its probability: the fill is run once for every sequence of
/// answers the random source can give, each sequence weighing 1 / the product of the bounds asked.
std::map<std::vector<QString>, double> outcomes(const Fill& fill, const std::vector<ImageItem>& photos,
                                                std::size_t count) {
    std::map<std::vector<QString>, double> found;
    std::vector<std::size_t> answers;
    while (true) {
        std::vector<std::size_t> bounds;
        const auto random = [&](std::size_t bound) {
            const std::size_t answer = bounds.size() < answers.size() ? answers[bounds.size()] : 0;
            bounds.push_back(bound);
            return answer;
        };
        std::vector<QString> names;
        for (const ImageItem& photo : fill(photos, count, random)) names.push_back(photo.filename);
        double weight = 1;
        for (std::size_t bound : bounds) weight /= double(bound);
        found[names] += weight;
        // The next sequence: the last answer that can grow grows, and the answers after it start again.
        answers.resize(bounds.size(), 0);
        std::size_t i = bounds.size();
        while (i > 0 && answers[i - 1] + 1 == bounds[i - 1]) --i;
        if (i == 0) return found;
        ++answers[i - 1];
        answers.resize(i);
    }
}

TEST(FillWithRepeats, everyListComesAsOftenAsTheRuleStepByStepMakesIt) {
    std::vector<ImageItem> withCopy = photos(3);
    withCopy[2].id = withCopy[0].id;  // the same photo twice in the running order
    const struct Row {
        const char* what;
        std::vector<ImageItem> photos;
        std::size_t count;
    } rows[] = {
        {"one photo", photos(1), 4},
        {"two photos", photos(2), 6},
        {"three photos", photos(3), 8},
        {"four photos", photos(4), 9},
        {"a photo twice", std::move(withCopy), 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto expected = outcomes(fillStepByStep, row.photos, row.count);
        const auto actual = outcomes(slideshow::fillWithRepeats, row.photos, row.count);
        ASSERT_EQ(actual.size(), expected.size());
        double total = 0;
        for (const auto& [list, probability] : expected) {
            ASSERT_TRUE(actual.contains(list));
            EXPECT_NEAR(actual.at(list), probability, 1e-12);
            total += probability;
        }
        EXPECT_NEAR(total, 1, 1e-9);
    }
}

}  // namespace
}  // namespace corvane::test
