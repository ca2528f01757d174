#include "PlanFixtures.h"
#include "slideshow/MusicPlan.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::test {
namespace {

using slideshow::musicPlanSummary;
using slideshow::planMusic;

QStringList names(const std::vector<MusicTrack>& plan) {
    QStringList list;
    for (const MusicTrack& track : plan) list << track.filename;
    return list;
}

TEST(MusicPlan, planCoversTheTargetWithFewSongs) {
    const std::vector<MusicTrack> songs{song("a", 100), song("b", 200), song("c", 300)};
    MusicTrack twin = song("c2", 300);
    twin.id = songs[2].id;
    struct Row {
        std::vector<MusicTrack> songs;
        double target;
        QStringList plan;
    };
    const Row rows[] = {
        {songs, 250, {"c"}},                           // the shortest song that covers 250
        {songs, 550, {"c", "b", "a"}},                 // longest, then longest left, then the one covering 50
        {songs, 600, {"c", "b", "a"}},                 // short: every song once, never repeated
        {songs, 0.5, {"c"}},                           // no real target: the longest alone
        {songs, std::nan(""), {"c"}},                  //
        {{song("x", 0.1), song("y", 0.05)}, 100, {}},  // too short to be planned
        {{song("x", 0.1), song("a", 100)}, 500, {"a"}},
        {{song("a", 200), song("b", 200)}, 150, {"a"}},  // equal lengths: the first
        {{songs[2], twin, songs[1]}, 550, {"c", "b"}},   // a song sharing the id leaves the pool with it
        {{}, 100, {}},
    };
    for (const Row& row : rows) EXPECT_EQ(names(planMusic(row.songs, row.target)), row.plan) << row.target;
}

TEST(MusicPlan, summaryLine) {
    const std::vector<MusicTrack> one{song("a", 180)};
    struct Row {
        std::vector<MusicTrack> songs;
        double target;
        const char* text;
    };
    const Row rows[] = {
        {one, 170, "1 song · covers the 2:50 show"},
        {one, 240, "1 song · 1:00 short — songs repeat to fill"},
        {one, 180.4, "1 song · covers the 3:00 show"},  // within the half-second tolerance
        {one, 0.5, "1 song"},
        {{song("a", 100), song("b", 200)}, 290, "2 songs · covers the 4:50 show"},
        {{}, 100, "No songs added"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(musicPlanSummary(row.songs, row.target), QString::fromUtf8(row.text)) << row.target;
}

class MusicDuration : public IsolatedTest {};

TEST_F(MusicDuration, storedLengthsBeforeOpeningFiles) {
    AppSettings settings;
    settings.musicTracks = {song("listed.mp3", 120)};
    ProbeTable probe;
    probe.lengths = {{musicFile("listed.mp3"), 999}, {musicFile("other.m4a"), 30}};
    const double total = slideshow::musicDuration(
        {musicFile("listed.mp3"), musicFile("other.m4a"), musicFile("gone.wav")}, settings, probe.probe());
    EXPECT_DOUBLE_EQ(total, 150);  // the listed song is not opened; the missing file counts 0
    EXPECT_EQ(*probe.calls, 2);
}

}  // namespace
}  // namespace corvane::test
