// The texts and rules of the Show screen's panels that need no store: labels, formats, stepper bounds,
// proposed file names.
#include "show/panels/AutoPlanRow.h"
#include "show/panels/IngestOnboardingSheet.h"
#include "show/panels/IntroSlideChoice.h"
#include "show/panels/NowPlaying.h"
#include "show/panels/SaveViewingAsFolio.h"
#include "show/panels/SlideshowSettingsModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::show;

namespace {

// Each call makes a new slide with its own id, and a copy keeps the id of the slide it was made
// from. The tests rely on this to find a slide again in the settings.
WelcomeSlide slide(WelcomeSlide::Kind kind, const char* name = "") {
    WelcomeSlide s;
    s.kind = kind;
    s.name = QString::fromUtf8(name);
    return s;
}

}  // namespace

TEST(IntroSlideLabelTest, namesKindsAndImagePositions) {
    AppSettings settings;
    // `first` and `second` have the same kind and no name, so only the id can tell them apart.
    const WelcomeSlide first = slide(WelcomeSlide::Kind::image);
    const WelcomeSlide named = slide(WelcomeSlide::Kind::notice, "Phones away");
    const WelcomeSlide second = slide(WelcomeSlide::Kind::image);
    settings.welcomeSlides = {first, slide(WelcomeSlide::Kind::customerName), named, second};
    EXPECT_EQ(introSlideLabel(first, settings), "Image 1");
    // Only image slides are counted: this one is fourth in the list but the second image.
    EXPECT_EQ(introSlideLabel(second, settings), "Image 2");
    EXPECT_EQ(introSlideLabel(settings.welcomeSlides[1], settings), "Name");
    // A name given to the slide wins over the text for its kind.
    EXPECT_EQ(introSlideLabel(named, settings), "Phones away");
    EXPECT_EQ(introSlideLabel(slide(WelcomeSlide::Kind::notice), settings), "No-photo");
    // A slide not among the settings' own counts as the first image.
    EXPECT_EQ(introSlideLabel(slide(WelcomeSlide::Kind::image), settings), "Image 1");

    // With a single image in the settings there is nothing to tell apart, so the number is
    // dropped.
    settings.welcomeSlides = {first, slide(WelcomeSlide::Kind::notice)};
    EXPECT_EQ(introSlideLabel(first, settings), "Image");
}

TEST(IntroSlideChoiceTest, switchedOffSlidesLeaveTheNextShowOnlyAndSurviveTheSwitch) {
    AppSettings settings;
    settings.welcomeSlides = {slide(WelcomeSlide::Kind::image), slide(WelcomeSlide::Kind::notice),
                              slide(WelcomeSlide::Kind::customerName)};
    IntroSlideChoice choice;
    // The settings' main switch comes first: while it is off the list is empty, whatever the
    // choice holds.
    EXPECT_TRUE(choice.enabledIntroSlides(settings).empty()) << "intro slides are off in the settings";

    settings.showWelcomeSlides = true;
    int changes = 0;
    QObject::connect(&choice, &IntroSlideChoice::changed, [&] { ++changes; });
    // The choice is kept by slide id in this object. The settings are only passed in for reading.
    choice.setEnabled(settings.welcomeSlides[1].id, false);
    choice.setEnabled(settings.welcomeSlides[1].id, false);
    EXPECT_EQ(changes, 1) << "switching off twice is one change";
    const auto slides = choice.enabledIntroSlides(settings);
    ASSERT_EQ(slides.size(), 2u);
    // The remaining slides keep the order of the settings, with the middle one left out.
    EXPECT_EQ(slides[0].id, settings.welcomeSlides[0].id);
    EXPECT_EQ(slides[1].id, settings.welcomeSlides[2].id);
    EXPECT_EQ(settings.welcomeSlides.size(), 3u) << "the stored slides keep every slide";

    choice.setEnabled(settings.welcomeSlides[1].id, true);
    EXPECT_EQ(choice.enabledIntroSlides(settings).size(), 3u);
    EXPECT_EQ(changes, 2);
}

TEST(AutoPlanTextTest, eachPlanInWords) {
    MusicTrack song;
    song.filename = QStringLiteral("First Dance.m4a");
    using Kind = slideshow::AutoPlan::Kind;
    // One row per outcome: a song that fits, one that fits with some photos repeated, too many
    // photos, and no music. The seconds are cut to one decimal, so 2.24 reads 2.2s. U+2068 and
    // U+2069 isolate the file name, so a right-to-left name can't reorder the text around it.
    struct Row {
        slideshow::AutoPlan plan;
        const char* title;
        const char* detail;
        bool warning;
    } rows[] = {
        {{Kind::ready, song, 8.0, false},
         "Auto \u00B7 8.0s per slide",
         "\u266A \u2068First Dance.m4a\u2069 \u00B7 fills the song",
         false},
        {{Kind::ready, song, 2.24, true},
         "Auto \u00B7 2.2s per slide",
         "\u266A \u2068First Dance.m4a\u2069 \u00B7 fills the song (a few photos repeat)",
         false},
        {{Kind::tooLong}, "Too many photos for your songs \u2014 add a longer song", "", true},
        {{Kind::noMusic}, "Add music for Auto", "", false},
    };
    for (const Row& row : rows) {
        const AutoPlanText text = autoPlanText(row.plan);
        EXPECT_EQ(text.title, QString::fromUtf8(row.title));
        EXPECT_EQ(text.detail, QString::fromUtf8(row.detail));
        EXPECT_EQ(text.warning, row.warning) << row.title;
    }
    EXPECT_EQ(autoPlanText({Kind::noMusic}).symbol, "music.note");
    EXPECT_EQ(autoPlanText({Kind::tooLong}).symbol, "exclamationmark.triangle");
}

TEST(StepperRangeTest, stopsAtItsEndsAndMovesInWholeSteps) {
    // A step is 0.5 s between 1 and 20 s for slides, and 0.1 s between 0.2 and 6 s for the
    // dissolve. The result is held to the range, even from a value outside it: 1.2 - 0.5 = 0.7
    // becomes 1.0, 25 - 0.5 = 24.5 becomes 20.0, and 5.95 + 0.1 becomes 6.0.
    struct Row {
        StepperRange range;
        double value;
        int direction;
        double expected;
    } rows[] = {
        {kSlideDurationRange, 5.0, +1, 5.5}, {kSlideDurationRange, 5.0, -1, 4.5}, {kSlideDurationRange, 20.0, +1, 20.0},
        {kSlideDurationRange, 1.0, -1, 1.0}, {kSlideDurationRange, 1.2, -1, 1.0}, {kSlideDurationRange, 25.0, -1, 20.0},
        {kDissolveRange, 0.2, -1, 0.2},      {kDissolveRange, 6.0, +1, 6.0},      {kDissolveRange, 0.2, +1, 0.3},
        {kDissolveRange, 5.95, +1, 6.0},
    };
    for (const Row& row : rows)
        EXPECT_DOUBLE_EQ(row.range.stepped(row.value, row.direction), row.expected)
            << row.value << " " << row.direction;
    // At an end only the way back is open. The popover's buttons are greyed out at the same
    // values.
    EXPECT_FALSE(kSlideDurationRange.canStep(20.0, +1));
    EXPECT_TRUE(kSlideDurationRange.canStep(20.0, -1));
    EXPECT_FALSE(kDissolveRange.canStep(0.2, -1));

    // Tenths added up many times stay on tenths: the label never shows a drifted value.
    double dissolve = 0.2;
    // From 0.2 to 6.0 is 5.8 s, or 58 steps of a tenth. Plain addition of 0.1 gathers rounding
    // errors on the way.
    for (int i = 0; i < 58; ++i) dissolve = kDissolveRange.stepped(dissolve, +1);
    // Compares exactly, where EXPECT_DOUBLE_EQ would let a small drift pass.
    EXPECT_EQ(dissolve, 6.0);
    EXPECT_EQ(secondsText(kDissolveRange.stepped(0.2, +1), QStringLiteral(" dissolve")), "0.3s dissolve");
}

TEST(NowPlayingTest, elapsedTimeIsTruncatedAndNeverHasHours) {
    // Fractions are dropped, so 59.9 s is still 0:59, and minutes run on past 59. Negative, NaN
    // and infinite input gives 0:00; the last two must be caught before a conversion to a whole
    // number, which C++ leaves undefined for them.
    const std::pair<double, const char*> rows[] = {
        {0, "0:00"},
        {59.9, "0:59"},
        {61, "1:01"},
        {75 * 60, "75:00"},
        {-3, "0:00"},
        {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (const auto& [seconds, text] : rows) EXPECT_EQ(formatElapsed(seconds), text) << seconds;
}

TEST(NowPlayingTest, titleFollowsTheIntroAndThePhotoUp) {
    NowPlayingState state;
    state.runningItems.resize(12);
    // The number in the title is index + 1, held to the count from above but not from below: 40
    // gives 12 of 12, while -1 gives 0. An item exists only for an index inside the list. The
    // intro changes the title alone: its row still has an item, and leaving the photo out is up to
    // the panel.
    struct Row {
        bool inIntro;
        std::size_t count;
        int index;
        const char* title;
        bool hasItem;
    } rows[] = {
        {true, 12, 0, "Welcome sequence", true},  {false, 12, 0, "Photo 1 of 12", true},
        {false, 12, 11, "Photo 12 of 12", true},  {false, 12, 12, "Photo 12 of 12", false},
        {false, 12, 40, "Photo 12 of 12", false}, {false, 12, -1, "Photo 0 of 12", false},
        {false, 0, 0, "Slideshow", false},
    };
    for (const Row& row : rows) {
        state.inIntro = row.inIntro;
        state.runningItems.resize(row.count);
        state.currentIndex = row.index;
        EXPECT_EQ(nowPlayingTitle(state), row.title) << row.index;
        EXPECT_EQ(nowPlayingCurrentItem(state).has_value(), row.hasItem) << row.index;
    }
}

TEST(NowPlayingTest, timeLabelReadsAtWholeSecondTicks) {
    const QDateTime start = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    NowPlayingState state;
    EXPECT_FALSE(nowPlayingTimeText(state, start).has_value()) << "no label before the show has a start";

    state.startedAt = start;
    EXPECT_EQ(nowPlayingTimeText(state, start.addMSecs(59'900)), "0:59");
    EXPECT_EQ(nowPlayingTimeText(state, start.addSecs(61)), "1:01");
    // A clock that reads earlier than the start counts as no time gone by.
    EXPECT_EQ(nowPlayingTimeText(state, start.addSecs(-5)), "0:00");
    EXPECT_EQ(millisecondsToNextTick(state, start.addMSecs(59'900)), 100);
    // Exactly on a tick the wait is a full second and not 0, so a timer set from it doesn't fire
    // again at once for the same second.
    EXPECT_EQ(millisecondsToNextTick(state, start.addSecs(3)), 1000);

    state.endsAt = start.addSecs(90);
    EXPECT_EQ(nowPlayingTimeText(state, start), "1:30 left");
    // Read at the tick of 10 s, not at 10.6 s: the time left counts down once a second.
    EXPECT_EQ(nowPlayingTimeText(state, start.addMSecs(10'600)), "1:20 left");
    // 200 s is 110 s past the end at 90 s, and the time left stops at zero.
    EXPECT_EQ(nowPlayingTimeText(state, start.addSecs(200)), "0:00 left") << "past the planned end";
}

TEST(SaveViewingTest, proposedFileNameIsTheClientsNameMadeSafe) {
    // A slash becomes a space, control and direction characters are dropped, and the ends are
    // trimmed; if nothing is left the name is Untitled. A leading dot becomes the look-alike
    // U+2024, so the file isn't hidden. The literal with U+202E is split because the "e" after it
    // would be read as part of the hex escape.
    const std::pair<const char*, const char*> rows[] = {
        {"Anna Smith", "Anna Smith.cvf"},
        {"  Anna Smith \t", "Anna Smith.cvf"},
        {"", "Untitled.cvf"},
        {"   ", "Untitled.cvf"},
        {"\n\r\n", "Untitled.cvf"},
        {"Smith/Jones", "Smith Jones.cvf"},
        {"../../etc/passwd", "\xe2\x80\xa4. .. etc passwd.cvf"},
        {".NET Studio", "\xe2\x80\xa4NET Studio.cvf"},
        {"Eve\xe2\x80\xae"
         "evc.live",
         "Eveevc.live.cvf"},
        {"Waffle\x01 & S\xc3\xb6hne\v", "Waffle & S\xc3\xb6hne.cvf"},
        {"/", "Untitled.cvf"},
        {" / Anna ", "Anna.cvf"},
    };
    for (const auto& [name, proposed] : rows)
        EXPECT_EQ(proposedFolioFileName(QString::fromUtf8(name)), QString::fromUtf8(proposed)) << name;
    // Joined from pieces because fromUtf8 on a C string would stop at the null character.
    EXPECT_EQ(proposedFolioFileName(QStringLiteral("An") + QChar(u'\0') + QStringLiteral("na")), "Anna.cvf");
}

TEST(IngestOnboardingTest, countLineAndSaveRule) {
    // Only exactly one takes the singular; zero is plural.
    EXPECT_EQ(importedCountText(1), "1 photo imported");
    EXPECT_EQ(importedCountText(0), "0 photos imported");
    EXPECT_EQ(importedCountText(240), "240 photos imported");
    // Spaces and tabs alone don't count as a name, but a line break does. The proposed file name
    // for line breaks alone falls back to Untitled, as the test above shows.
    const std::pair<const char*, bool> names[] = {
        {"", false}, {"  \t ", false}, {"Anna", true}, {" Anna ", true}, {"\n", true},
    };
    for (const auto& [name, allowed] : names) EXPECT_EQ(canSaveFolio(QString::fromUtf8(name)), allowed) << name;
}
