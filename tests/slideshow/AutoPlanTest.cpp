/*
 * Checks how an automatic show picks a song and a time per photo, and how long a manually timed
 * show is estimated to run. Each planning case builds settings, hands them to makeAutoPlan with a
 * photo count, the intro slides and a probe backed by a table of file lengths, then compares the
 * returned plan. Lengths stored with the listed songs come first; the probe matters just where no
 * listed song is usable. The estimate takes no probe and works from the settings and slides alone.
 */
#include "PlanFixtures.h"
#include "slideshow/AutoPlan.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using slideshow::AutoPlan;
using Kind = AutoPlan::Kind;

class AutoPlanTest : public IsolatedTest {
protected:
    /// f = 1, lo = 3, hi = 12.
    static AppSettings settings(std::vector<MusicTrack> songs) {
        AppSettings s;
        s.dissolveDuration = 1;
        s.autoMinPerSlide = 3;
        s.autoMaxPerSlide = 12;
        s.musicTracks = std::move(songs);
        return s;
    }
    // A new fixture is built for each test, so table entries and the call count start afresh every
    // time.
    ProbeTable m_probe;
};

TEST_F(AutoPlanTest, picksTheSongAndTheTimePerPhoto) {
    const std::vector<WelcomeSlide> intro{welcomeSlide(WelcomeSlide::Kind::notice, 4)};
    struct Row {
        const char* what;
        std::size_t photos;
        std::vector<MusicTrack> songs;
        std::optional<QString> chosen;
        double lo, hi;
        bool withIntro;
        bool welcomeSong;
        Kind kind;
        const char* song;
        double perSlide;
        bool fadesEarly;
    };
    // With 20 photos and no intro, 60 s of music gives 55 / 20 − 1 = 1.75 s per photo, 85 s gives
    // 3, 185 s gives 8, 265 s gives 12 and 400 s gives 18.75. Both limits are inclusive. A song
    // below lo cannot carry the show; one above hi is held at hi and fades early. Where hi is
    // below lo, lo serves as both limits.
    const Row rows[] = {
        // p(d) = ((d − 5) − T) / n − f
        {"fits", 20, {song("185", 185)}, {}, 3, 12, false, false, Kind::ready, "185", 8, false},
        {"no photos", 0, {song("185", 185)}, {}, 3, 12, false, false, Kind::noMusic, "", 0, false},
        {"shortest fitting",
         20,
         {song("400", 400), song("185", 185), song("125", 125)},
         {},
         3,
         12,
         false,
         false,
         Kind::ready,
         "125",
         5,
         false},
        {"equal lengths: first",
         20,
         {song("first", 185), song("second", 185)},
         {},
         3,
         12,
         false,
         false,
         Kind::ready,
         "first",
         8,
         false},
        {"exactly lo", 20, {song("85", 85)}, {}, 3, 12, false, false, Kind::ready, "85", 3, false},
        {"exactly hi", 20, {song("265", 265)}, {}, 3, 12, false, false, Kind::ready, "265", 12, false},
        {"only longer: hi, repeats",
         20,
         {song("500", 500), song("400", 400)},
         {},
         3,
         12,
         false,
         false,
         Kind::ready,
         "400",
         12,
         true},
        {"all too short", 20, {song("60", 60)}, {}, 3, 12, false, false, Kind::tooLong, "", 0, false},
        {"chosen too short though another fits",
         20,
         {song("185", 185), song("60", 60)},
         "60",
         3,
         12,
         false,
         false,
         Kind::tooLong,
         "",
         0,
         false},
        {"chosen longer than needed",
         20,
         {song("185", 185), song("500", 500)},
         "500",
         3,
         12,
         false,
         false,
         Kind::ready,
         "500",
         12,
         true},
        {"chosen 0.1 s still the one",
         20,
         {song("185", 185), song("tiny", 0.1)},
         "tiny",
         3,
         12,
         false,
         false,
         Kind::tooLong,
         "",
         0,
         false},
        {"hi below lo", 20, {song("185", 185), song("85", 85)}, {}, 3, 2, false, false, Kind::ready, "85", 3, false},
        {"hi below lo, longer plays at lo",
         20,
         {song("185", 185)},
         {},
         3,
         2,
         false,
         false,
         Kind::ready,
         "185",
         3,
         true},
        // The intro adds 4 + 2 + 1 + 1 = 8 s: (185 − 5 − 8) / 20 − 1 = 7.6.
        {"intro over the show's music", 20, {song("185", 185)}, {}, 3, 12, true, false, Kind::ready, "185", 7.6, false},
        {"intro over its own song", 20, {song("185", 185)}, {}, 3, 12, true, true, Kind::ready, "185", 8, false},
        {"no songs", 20, {}, {}, 3, 12, false, false, Kind::noMusic, "", 0, false},
    };
    for (const Row& row : rows) {
        // Settings are rebuilt for each row, so a chosen song or welcome song does not carry over
        // to the next.
        AppSettings s = settings(row.songs);
        // A chosen song is the only candidate: with 60 chosen, the plan is tooLong even though 185
        // would fit. An empty choice leaves the pick to the planner.
        s.chosenMusicFilename = row.chosen;
        s.autoMinPerSlide = row.lo;
        s.autoMaxPerSlide = row.hi;
        // A welcome song takes the intro off the show's music, so T is 0 and the photos get 8 s
        // again instead of 7.6.
        if (row.welcomeSong) s.welcomeMusicPath = QStringLiteral("welcome.mp3");
        const AutoPlan plan = slideshow::makeAutoPlan(
            row.photos, s, row.withIntro ? intro : std::vector<WelcomeSlide>{}, m_probe.probe());
        SCOPED_TRACE(row.what);
        EXPECT_EQ(plan.kind, row.kind);
        // The song, time and fade columns are mere fillers in rows that expect no ready plan, so
        // they are not compared.
        if (row.kind != Kind::ready) continue;
        EXPECT_EQ(plan.song.filename, QString::fromUtf8(row.song));
        // Compared with a tolerance because a result such as 7.6 has no exact binary form.
        EXPECT_NEAR(plan.perSlide, row.perSlide, 1e-9);
        EXPECT_EQ(plan.fadesEarly, row.fadesEarly);
    }
    // The count covers all the rows, since they share one probe table.
    EXPECT_EQ(*m_probe.calls, 0);  // listed songs are planned by their stored lengths
}

TEST_F(AutoPlanTest, measuresTheFallbackFileWhenNoListedSongIsUsable) {
    // Every listed song is too short: the first one's file is opened and its measured length used.
    AppSettings s = settings({song("first.mp3", 0.05), song("second.mp3", 0.1)});
    // 185 s measured gives (185 − 5) / 20 − 1 = 8; the stored 0.05 s could not produce that.
    m_probe.lengths[musicFile("first.mp3")] = 185;
    AutoPlan plan = slideshow::makeAutoPlan(20, s, {}, m_probe.probe());
    ASSERT_EQ(plan.kind, Kind::ready);
    EXPECT_EQ(plan.song.filename, QStringLiteral("first.mp3"));
    EXPECT_DOUBLE_EQ(plan.perSlide, 8);

    // No list at all: the older single song, by its name in the music folder.
    s.musicTracks.clear();
    s.musicPath = QStringLiteral("/Volumes/Old/legacy.m4a");
    // The length is entered under the music folder, so looking up the stored /Volumes/Old path
    // would find no entry.
    m_probe.lengths[musicFile("legacy.m4a")] = 185;
    plan = slideshow::makeAutoPlan(20, s, {}, m_probe.probe());
    ASSERT_EQ(plan.kind, Kind::ready);
    EXPECT_EQ(plan.song.filename, QStringLiteral("legacy.m4a"));

    // A fallback file that does not open is no music.
    s.musicPath = QStringLiteral("missing.m4a");
    EXPECT_EQ(slideshow::makeAutoPlan(20, s, {}, m_probe.probe()).kind, Kind::noMusic);
}

TEST(ShowLengthEstimate, manualTimingWithTheIntroSlidesThatPlay) {
    AppSettings s;
    s.slideDuration = 5;
    s.dissolveDuration = 2;
    const std::vector<WelcomeSlide> intro{welcomeSlide(WelcomeSlide::Kind::image, 3),
                                          welcomeSlide(WelcomeSlide::Kind::notice, 4)};
    struct Row {
        std::size_t photos;
        double slide;
        bool withIntro;
        double seconds;
    };
    // Every photo or intro slide costs its hold plus the 2 s dissolve, and an intro adds 1 s more.
    // Ten photos take 10 × 7 = 70 s; the intro adds 5 + 6 + 1 = 12 s, which is all that remains
    // with no photos.
    const Row rows[] = {
        {10, 5, false, 70},
        {10, 5, true, 70 + (3 + 2) + (4 + 2) + 1},
        {10, 0, false, 10 * (0.1 + 2)},  // a hold of at least 0.1 s
        {0, 5, true, 12},
    };
    for (const Row& row : rows) {
        s.slideDuration = row.slide;
        // Unlike in the automatic plan, a welcome song changes nothing here: the intro takes up
        // show time whatever music it plays over.
        s.welcomeMusicPath = QStringLiteral("ignored.mp3");
        EXPECT_DOUBLE_EQ(
            slideshow::showLengthEstimate(row.photos, s, row.withIntro ? intro : std::vector<WelcomeSlide>{}),
            row.seconds);
    }
}

}  // namespace
}  // namespace corvane::test
