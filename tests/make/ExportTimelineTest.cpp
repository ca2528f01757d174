#include "make/export/ExportError.h"
#include "make/export/ExportTimeline.h"
#include "make/export/SoundtrackPlan.h"

#include <gtest/gtest.h>

namespace corvane::make {
namespace {

std::vector<double> lengths(const ExportTimeline& timeline) {
    std::vector<double> out;
    for (const Seg& s : timeline.segments) out.push_back(s.dur);
    return out;
}

TEST(ExportTimeline, segmentsOfAShow) {
    // Without intro images the first photo fades in at 0 and the intro length is 0, not F.
    const ExportTimeline plain = buildSegments(0, {}, 2, 2, 5, 4);
    EXPECT_EQ(lengths(plain), (std::vector<double>{2, 5, 2, 5, 4}));
    EXPECT_EQ(plain.introLength, 0);
    EXPECT_EQ(plain.segments[2].layers, (std::vector<LDesc>{{Source::photo(0), 1, 1}, {Source::photo(1), 0, 1}}));
    EXPECT_EQ(plain.segments[4].layers, (std::vector<LDesc>{{Source::photo(1), 1, 0}}));

    // One intro slide held d: fade in, hold, fade out, a black second, then the first photo fades in.
    const ExportTimeline intro = buildSegments(1, {3}, 1, 2, 5, 4);
    EXPECT_EQ(lengths(intro), (std::vector<double>{2, 3, 2, 1, 2, 5, 4}));
    EXPECT_EQ(intro.introLength, 3 + 3 * 2 + 1.0);
    EXPECT_TRUE(intro.segments[3].layers.empty());
    EXPECT_EQ(intro.segments[0].layers, (std::vector<LDesc>{{Source::intro(0), 0, 1}}));
    EXPECT_EQ(intro.totalLength(), 3 + 3 * 2 + 1.0 + 5 + 4);

    EXPECT_TRUE(intro.segments[1].isStill());
    EXPECT_TRUE(intro.segments[3].isStill());
    EXPECT_FALSE(intro.segments[2].isStill());
}

TEST(ExportTimeline, framesAndTheWalkThroughTheSegments) {
    struct Row {
        double seconds;
        int frames;
    };
    for (const Row row : {Row{10.0, 300}, Row{10.02, 301}, Row{0.01, 1}, Row{0, 1}})
        EXPECT_EQ(totalFrameCount(row.seconds), row.frames) << row.seconds;

    const std::vector<Seg> segments{{1, {}}, {0, {}}, {2, {}}};
    SegmentCursor cursor(segments);
    EXPECT_EQ(cursor.seek(0), 0u);
    EXPECT_DOUBLE_EQ(cursor.progress(0.5), 0.5);
    // A segment of no length is passed over; a time past the end stays in the last segment.
    EXPECT_EQ(cursor.seek(1.0), 2u);
    EXPECT_DOUBLE_EQ(cursor.progress(2.0), 0.5);
    EXPECT_EQ(cursor.seek(99), 2u);
    EXPECT_DOUBLE_EQ(cursor.progress(99), 1.0);
}

TEST(SoundtrackPlan, songsLaidEndToEndOverTheirWindow) {
    const auto ticks = [](double s) { return musicTicks(s); };
    // A 180 s show over one 70 s song: three times, the third cut after 40 s.
    EXPECT_EQ(laySongs({70}, 0, 180),
              (std::vector<AudioPiece>{{0, 0, ticks(70)}, {0, ticks(70), ticks(70)}, {0, ticks(140), ticks(40)}}));
    // An unusable song is skipped and the next one tried.
    EXPECT_EQ(laySongs({0, 5}, 12, 8), (std::vector<AudioPiece>{{1, ticks(12), ticks(5)}, {1, ticks(17), ticks(3)}}));
    EXPECT_TRUE(laySongs({5}, 0, 0.05).empty());
    EXPECT_TRUE(laySongs({}, 0, 10).empty());
    EXPECT_TRUE(laySongs({0, -1}, 0, 10).empty());
    // At most 500 tries: songs of 0.03 s never fill a minute.
    EXPECT_EQ(laySongs({0.03}, 0, 60).size(), 500u);

    // The intro song under the intro, the songs from its end; without an intro song the songs start at 0.
    const auto clips = planSoundtrack({"a.m4a"}, {100}, "intro.m4a", 5, 12, 100);
    EXPECT_EQ(clips, (std::vector<AudioClip>{{"intro.m4a", 0, ticks(5)},
                                             {"intro.m4a", ticks(5), ticks(5)},
                                             {"intro.m4a", ticks(10), ticks(2)},
                                             {"a.m4a", ticks(12), ticks(88)}}));
    EXPECT_EQ(planSoundtrack({"a.m4a"}, {100}, {}, 0, 12, 100), (std::vector<AudioClip>{{"a.m4a", 0, ticks(100)}}));
    EXPECT_EQ(planSoundtrack({"a.m4a"}, {100}, "intro.m4a", 5, 0.5, 100),
              (std::vector<AudioClip>{{"a.m4a", 0, ticks(100)}}));
}

TEST(SoundtrackPlan, musicFadesOutOverTheEnd) {
    const MusicFade fade = MusicFade::forMovie(180, 4);
    EXPECT_EQ(fade.start, 176);
    EXPECT_EQ(fade.length, 4);
    EXPECT_EQ(fade.volumeAt(176), 1);
    EXPECT_DOUBLE_EQ(fade.volumeAt(178), 0.5);
    EXPECT_EQ(fade.volumeAt(180), 0);
    EXPECT_EQ(MusicFade::forMovie(180, 0.5).length, 1.5);
    const MusicFade tooShort = MusicFade::forMovie(1.0, 0.2);
    EXPECT_EQ(tooShort.start, 0);
    EXPECT_NEAR(tooShort.volumeAt(1.0), 1 - 1 / 1.5, 1e-12);
}

TEST(ExportError, descriptions) {
    EXPECT_EQ(ExportError::writer("input rejected").description(), "Couldn't start the video writer: input rejected");
    EXPECT_EQ(ExportError::exportFailed("status 4").description(), "The export failed: status 4");
    EXPECT_EQ(ExportError::noPhotos().description(), "There are no photos to export.");
    EXPECT_EQ(ExportError::cancelled().description(), "Export cancelled.");
}

}  // namespace
}  // namespace corvane::make
